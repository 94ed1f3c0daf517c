// Where a translator keeps its files: the configuration folder (optionally the translator's
// .CFG folder), the data folder, the engine's history file and the configuration file.

#include <string>

#include "base/bounded_text.h"
#include "sdk/translator/cjx_xlate.h"

namespace {

constexpr char kConfigFolderSuffix[] = ".CFG";
constexpr char kDefaultDataFolder[] = "JXDATA";
constexpr char kHistoryFile[] = "jxsync.psf";

void endWithBackslash(std::string& path) {
  if (!path.empty() && path.back() != '\\') path += '\\';
}

// `name` as the folder `base` holds it on disk (its case), or as given.
std::string nameOnDisk(const std::string& base, const std::string& name) {
  WIN32_FIND_DATAA found{};
  HANDLE search = ::FindFirstFileA((base + name).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return name;
  ::FindClose(search);
  return found.cFileName;
}

int store(const std::string& path, char* buffer, int size) {
  if (!buffer || size <= 0 || path.size() >= static_cast<std::size_t>(size)) return 0;
  tess::copyText(std::span<char>(buffer, static_cast<std::size_t>(size)), path);
  return 1;
}

}  // namespace

int CJXXlate::GetConfigDir(char* buffer, int size) const {
  const JXEnvContext* ctx = Context();
  if (!ctx) return 0;
  std::string base(ctx->optionDirOn == 1 ? tess::fixedText(ctx->optionDir) : tess::fixedText(ctx->engineDir));
  endWithBackslash(base);
  if (ctx->tablesInConfigDir) {
    const std::string name(tess::fixedText(ctx->translatorName));
    if (base.size() + name.size() + sizeof kConfigFolderSuffix >= static_cast<std::size_t>(size)) return 0;
    base += nameOnDisk(base, name + kConfigFolderSuffix) + '\\';
  }
  return store(base, buffer, size);
}

int CJXXlate::GetDataDir(char* buffer, int size) const {
  const JXEnvContext* ctx = Context();
  if (!ctx) return 0;
  std::string base(tess::fixedText(ctx->optionDir));
  endWithBackslash(base);
  const std::string name(tess::fixedText(ctx->translatorName));
  base += name.empty() ? std::string(kDefaultDataFolder) : nameOnDisk(base, name);
  endWithBackslash(base);
  return store(base, buffer, size);
}

void CJXXlate::GetHistoryFile(char* path, std::int32_t* applicationId, std::int32_t* category) const {
  const JXEnvContext* ctx = Context();
  if (!ctx) return;
  if (path) {
    char folder[MAX_PATH] = {};
    GetConfigDir(folder, sizeof folder);
    std::string file = std::string(tess::fixedText(folder)) + kHistoryFile;
    tess::copyText(std::span<char>(path, MAX_PATH), file);
  }
  bool first = ctx->transferMode == kJxTransferExport10 || ctx->transferMode == kJxTransferImport40;
  if (ctx->filterSide) first = !first;
  if (applicationId) *applicationId = first ? ctx->firstAppId : ctx->secondAppId;
  if (category) *category = first ? ctx->firstSectionId : ctx->secondSectionId;
}

CJXXConfig& CJXXlate::GetConfig() {
  char folder[MAX_PATH] = {};
  if (!GetConfigDir(folder, sizeof folder)) tess::copyText(folder, GetEnginePath());
  config_.SetPath(folder, GetApplicationName());
  return config_;
}

CJXXProfAcc& CJXXlate::GetProfileAccess() const {
  CJXXProfAcc& access = CJXXProfAcc::Instance();
  const JXEnvContext* ctx = Context();
  access.Bind(ctx ? static_cast<const CJXXProfile*>(ctx->profile) : nullptr);
  return access;
}
