// The session start and end, the state object that lives between them, and the two server
// exports that keep one Notes session across many synchronisation sessions.
#include "notes/session/notes_session.h"

#include <windows.h>

#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "base/profile_file.h"
#include "notes/session/notes_status.h"
#include "sdk/support/files.h"
#include "sdk/support/option_file.h"

namespace tess::notes {
namespace {

constexpr char kPluginFile[] = "jxx_LNts.fil";
constexpr char kServerSwitch[] = "Calverd.dll";
constexpr int kApiVersion = 200;
constexpr int kEmailRecordLimit = 100;
constexpr char kStandardEmailForms[] =
    "(Memo),(Personal Stationery),(Notice),(Reply),(Phone Message),(NonDelivery Report)(Return Receipt)";

LNNotesSession* gSession = nullptr;
bool gServerHold = false;
bool gSessionBegun = false;
std::unique_ptr<C_LotusNotes_Global> gGlobal;

std::string statusText(LNSTATUS status) {
  char text[512] = {};
  LNGetErrorMessageText(status, text, sizeof text);
  return text;
}

std::string moduleFileName(HMODULE module) {
  std::string name(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameA(module, name.data(), static_cast<DWORD>(name.size()));
    if (length < name.size()) return name.substr(0, length);
    name.resize(name.size() * 2);
  }
}

void endProcessSession() {
  if (!gSession) return;
  try {
    gSession->Term(0);
  } catch (LNSTATUS) {
  }
  delete gSession;
  gSession = nullptr;
}

}  // namespace

HMODULE pluginModuleHandle() {
  if (HMODULE plugin = ::GetModuleHandleA(kPluginFile)) return plugin;
  HMODULE own = nullptr;
  ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&pluginModuleHandle), &own);
  return own;
}

std::string pluginDirectory() {
  const std::string file = moduleFileName(pluginModuleHandle());
  const auto slash = file.find_last_of('\\');
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

C_LotusNotes_Global* notesGlobal() { return gGlobal.get(); }
LNNotesSession* notesSessionPointer() { return gSession; }
bool notesSessionBegun() { return gSessionBegun; }
bool notesServerHold() { return gServerHold; }

void traceIf(int bits, const std::string& line) {
  if (gGlobal && (gGlobal->verbosity & bits)) JXUTTrace0(line.c_str());
}

C_LotusNotes_Global::C_LotusNotes_Global(C_LotusNotes_Xlate* owner, const std::string& notesIni,
                                         const std::string& stateFilePath, bool server)
    : stateFile(stateFilePath), serverMode(server), ownerTranslator(owner) {
  LNSTATUS status = LNNOERROR;
  if (!gSession) {
    auto created = std::make_unique<LNNotesSession>();
    try {
      status = created->Init(0, nullptr, notesIni.c_str(), kApiVersion);
    } catch (LNSTATUS thrown) {
      status = thrown;
    }
    if (status == LNNOERROR) gSession = created.release();
  }
  sessionOk = status == LNNOERROR;
  verbosity = JXOptReadInt("JXWIN", "TranslatorLogVerbosity", 0);
  if (!sessionOk) JXUTTrace0(statusText(status).c_str());
  emailRecordLimit = kEmailRecordLimit;
}

C_LotusNotes_Global::~C_LotusNotes_Global() {
  if (sessionOk && m_MailDB.IsOpen()) {
    LNSTATUS status = LNNOERROR;
    try {
      status = m_MailDB.Close();
    } catch (LNSTATUS thrown) {
      status = thrown;
    }
    if (status != LNNOERROR) JXUTErrS(kSourceGlobal, 115, "m_MailDB.Close", static_cast<JXStatus>(status));
  }
  if (!gServerHold) endProcessSession();
}

LNNotesSession& C_LotusNotes_Global::session() const { return *gSession; }

JXStatus BeginNotesSession(C_LotusNotes_Xlate* owner, const SessionFolders& folders, void** sessionValue) {
  // 1-2: the plug-in's folder, and whether it is installed for a server.
  const HMODULE module = pluginModuleHandle();
  if (sessionValue) *sessionValue = module;
  const std::string pluginDir = pluginDirectory();
  const bool serverMode = JXFileExists((pluginDir + kServerSwitch).c_str()) != 0;

  // 3-4: the configuration folder and the password add-in's parameters.
  const std::string configDir = withBackslash(folders.configDir.value_or(""));
  setNotesConfigDir(configDir);
  const ProfileFile addIn(configDir + "jxx_lnts_pwd.cfg");
  addIn.write("Pwd_Params", "pwdFile",
              serverMode ? pluginDir + "jxoptcfg.cfg" : translatorConfigPath(configDir));
  addIn.write("Pwd_Params", "pwdSect", serverMode ? "Lotus_Notes" : "Settings");

  // 5-8: a fresh private Notes.ini, the settings import, PATH.
  const std::string privateIni = configDir + "Notes.ini";
  JXRemoveDir(configDir.c_str(), "Notes.ini", false);
  const NotesConfig config(translatorConfigPath(configDir));
  C_LotusNotes_Ini::ImportUserSettings(config);
  if (const JXStatus copied = CopyNotesIni(config, privateIni); copied != kJxOk)
    return JXUTErr(kSourcePlugin, 1150, copied, copied);
  PrependPath(pluginDir.empty() ? pluginDir : pluginDir.substr(0, pluginDir.size() - 1));

  // 9-13: the state object and the Notes session.
  if (!folders.dataDir) return JXUTErrS(kSourcePlugin, 1158, "No history dir", kJxCannotComplete);
  const std::string dataDir = withBackslash(*folders.dataDir);
  gGlobal.reset();
  try {
    gGlobal = std::make_unique<C_LotusNotes_Global>(owner, privateIni, dataDir + "jxx_lnts.tlm", serverMode);
  } catch (const std::bad_alloc&) {
    return JXUTErr(kSourcePlugin, 1165, kJxNoMemory, kJxNoMemory);
  }
  if (const JXStatus initialized = C_LotusNotes_Ini::Initialize(config, serverMode); initialized != kJxOk)
    return JXUTErr(kSourcePlugin, 1175, initialized, initialized);
  gGlobal->dataDir = dataDir;
  if (!gGlobal->sessionOk) {
    gGlobal.reset();
    return JXUTErr(kSourcePlugin, 1184, kJxLogonFailed, kJxLogonFailed);
  }

  // 14-15: the default logo, the start time, the email settings.
  gGlobal->SetDefaultLogo(ProfileFile(privateIni).read("Notes", "$DefaultLogo", "").substr(0, 260));
  gGlobal->configDir = configDir;
  gGlobal->sessionStart = gSession->GetCurrentDatetime();
  const ProfileFile settings(configDir + "jxx_lnts.cfg");
  gGlobal->emailRecordLimit = settings.readInt("Settings", "EMAILRECS", gGlobal->emailRecordLimit);
  const std::string dump = settings.read("Settings", "DUMPADDR", "x");
  gGlobal->SetDumpPath(dump);
  if (dump.size() > 1) ::DeleteFileA(dump.c_str());
  gGlobal->SetEmailForms(settings.read("Settings", "EMAILFORMS", "") + kStandardEmailForms);

  gSessionBegun = true;
  return kJxOk;
}

JXStatus EndNotesSession() {
  gGlobal.reset();
  gSessionBegun = false;
  return kJxOk;
}

JXStatus NotesServerStartup() {
  gServerHold = true;
  return kJxOk;
}

JXStatus NotesServerShutdown() {
  JXStatus result = kJxOk;
  if (gSession) {
    try {
      gSession->Term(0);
    } catch (LNSTATUS status) {
      const std::string text = statusText(status);
      std::printf("\nError:  %s", text.c_str());
      result = JXUTErrS(kSourcePlugin, 2274, text.c_str(), static_cast<JXStatus>(status));
    } catch (...) {
      result = -1;
    }
    delete gSession;
    gSession = nullptr;
  }
  gServerHold = false;
  return result;
}

}  // namespace tess::notes
