// A small translator written on the translator classes, over an application held in memory (the
// test program's world): the plug-in that the translator tests drive through its exports.
#include <cstring>
#include <string>

#include "base/bounded_text.h"
#include "contracts/jx_session.h"
#include "sdk/driver/jx_driver.h"
#include "sdk/transfer/transfer_status.h"
#include "sdk/translator/sdk_glue.h"
#include "world.h"

namespace {

using tess::test::AppRecord;
using tess::test::world;
using tess::test::WorldApp;

constexpr char kSubjectField[] = "Subject";
constexpr char kNewIdPrefix[] = "app-";
constexpr int kSkipMessage = 1010;  // a message of the plug-in's own module: "\r\n   SKIP " and the text

WorldApp& app() { return world().app; }

class MemoryTranslator : public CJXXlate {
 public:
  using CJXXlate::CJXXlate;

  JXStatus Open(std::int32_t callKind, std::int32_t category, std::int32_t subtype, char*) override {
    app().log("Open " + std::to_string(callKind) + " " + std::to_string(category) + " " +
              std::to_string(subtype));
    if (app().useRecordIdFile) UseRecordIdFile();
    if (app().noteHandlers) app().boundHandles = BindFieldNames(kHandlers);
    if (app().readInReconcile) Owner()->readInReconcile8 = 1;
    if (app().valueLimit) {
      Owner()->valueStep = app().valueStep;
      Owner()->valueLimit = app().valueLimit;
    }
    if (app().reportPaths) ReportPaths();
    return app().failure("Open");
  }
  JXStatus Close() override {
    app().log("Close");
    if (app().logMessage) LogMessage(kSkipMessage, "Gym", nullptr);
    return app().failure("Close");
  }
  JXStatus BeginExport(std::int32_t* count, std::int32_t* syncKind, std::int32_t since) override {
    app().log("BeginExport " + std::to_string(*syncKind) + " " + std::to_string(since));
    if (!app().password.empty() && app().password != tess::fixedText(Context()->filePassword))
      return kJxBadFilePassword;
    if (app().syncKindAnswer != -99) *syncKind = app().syncKindAnswer;
    *count = static_cast<std::int32_t>(app().records.size());
    cursor_ = 0;
    return app().failure("BeginExport");
  }
  JXStatus EndExport(JXStatus result) override {
    app().log("EndExport " + std::to_string(result));
    return app().failure("EndExport");
  }
  JXStatus BeginImport() override {
    app().log("BeginImport");
    return app().failure("BeginImport");
  }
  JXStatus EndImport(JXStatus result, std::int32_t*) override {
    app().log("EndImport " + std::to_string(result));
    return app().failure("EndImport");
  }
  JXStatus ReadNextRecord(std::int32_t* kind, std::string& id, std::string& name) override {
    if (const JXStatus failed = app().failure("ReadNextRecord")) return failed;
    while (cursor_ < app().records.size() && !app().records[cursor_].listed) ++cursor_;
    if (cursor_ >= app().records.size()) return kJxEndOfFile;
    current_ = cursor_++;
    const AppRecord& record = app().records[current_];
    *kind = record.kind;
    id = record.id;
    const auto subject = record.fields.find(kSubjectField);
    name = subject == record.fields.end() ? "" : subject->second;
    return kJxOk;
  }
  JXStatus EndReadRecord() override {
    if (app().askChanged) app().log("Changed " + std::to_string(FieldChanged(kSubjectField)));
    return app().failure("EndReadRecord");
  }
  JXStatus GotoRecord(std::int32_t* kind, const char* id) override {
    app().log(std::string("Goto ") + id);
    for (std::size_t i = 0; i < app().records.size(); ++i) {
      if (app().records[i].id != id) continue;
      current_ = i;
      *kind = app().records[i].kind;
      return kJxOk;
    }
    return CJXXlate::GotoRecord(kind, id);
  }
  JXStatus GetFieldValue(CJXXField* handle, std::string& text) override {
    if (const JXStatus failed = app().failure(std::string("Get ") + handle->GetName())) return failed;
    if (current_ >= app().records.size()) return kJxOk;
    const auto& fields = app().records[current_].fields;
    const auto found = fields.find(handle->GetName());
    if (found != fields.end()) text = found->second;
    return kJxOk;
  }
  JXStatus GetRepeat(JXRepeatRule* rule) override {
    if (current_ < app().records.size() && app().records[current_].hasRule) {
      const JXRepeatRule& stored = app().records[current_].rule;
      rule->basic = stored.basic;
      return JXRepeatSetExclusions(rule, stored.exclusions, stored.basic.exclusionCount);
    }
    return kJxOk;
  }

  JXStatus PrepareWrite(std::int16_t action, char* uniqueId, char*) override {
    app().log("Prepare " + std::to_string(action) + " " + uniqueId);
    if (app().askChanged) app().log("Changed " + std::to_string(FieldChanged(kSubjectField)));
    pending_ = AppRecord{};
    if (const AppRecord* existing = app().find(uniqueId); existing && action == 4)
      pending_.fields = existing->fields;
    return app().failure("PrepareWrite");
  }
  JXStatus PutFieldValue(CJXXField* handle, const char* value) override {
    if (const JXStatus failed = app().failure(std::string("Put ") + handle->GetName())) return failed;
    pending_.fields[handle->GetName()] = value;
    return kJxOk;
  }
  JXStatus PutRepeat(const JXRepeatRule* rule) override {
    if (!rule || rule->basic.type == 0) return kJxOk;
    pending_.hasRule = true;
    pending_.rule.basic = rule->basic;
    pending_.rule.basic.exclusionCount = 0;
    return kJxOk;
  }
  JXStatus CanStoreRepeat(const JXRepeatRule*) override { return app().storesRepeats ? 1 : 0; }
  JXStatus CommitWrite(std::int16_t action, char* uniqueId, char*) override {
    app().log("Commit " + std::to_string(action) + " " + uniqueId);
    if (const JXStatus failed = app().failure("CommitWrite")) return failed;
    if (action == 4) {
      if (AppRecord* existing = app().find(uniqueId)) {
        existing->fields = pending_.fields;
        return kJxOk;
      }
      return kJxRecordNotFound;
    }
    if (app().cancelAfterCommit) Context()->cancel = 1;
    if (action == 8) return kJxOk;
    const std::string old = uniqueId;
    pending_.id = kNewIdPrefix + std::to_string(app().nextId++);
    app().records.push_back(pending_);
    tess::copyText(std::span<char>(uniqueId, kJxIdTextSize), pending_.id);
    if (action == 0) std::erase_if(app().records, [&](const AppRecord& r) { return r.id == old; });
    return kJxOk;
  }
  JXStatus RemoveRecord(const char* uniqueId, const char*) override {
    app().log(std::string("Remove ") + uniqueId);
    std::erase_if(app().records, [&](const AppRecord& r) { return r.id == uniqueId; });
    return app().failure("RemoveRecord");
  }
  JXStatus RecordAccepted(const char* uniqueId) override {
    app().log(std::string("Accepted ") + uniqueId);
    return kJxOk;
  }
  JXStatus DeleteAll() override {
    app().log("DeleteAll");
    app().records.clear();
    return kJxOk;
  }

  JXStatus BeginSession(void** session) override {
    app().log("BeginSession " + std::to_string(GetSessionValue()));
    *session = reinterpret_cast<void*>(static_cast<std::intptr_t>(0x5E55 + GetSessionValue()));
    return app().failure("BeginSession");
  }
  JXStatus EndSession(void* session) override {
    app().log("EndSession " + std::to_string(reinterpret_cast<std::intptr_t>(session)));
    return app().failure("EndSession");
  }
  JXStatus UpdateFields(CJXXList* input, CJXXList* output) override {
    app().log("UpdateFields " + std::to_string(input->GetCount()) + " " +
              (input->GetCount() ? input->GetAt(0)->GetName() : ""));
    const auto wanted = static_cast<std::int32_t>(app().updateOutput.size());
    if (wanted) {
      if (const JXStatus status = output->SetCount(wanted); status != kJxOk) return status;
      for (std::int32_t i = 0; i < wanted; ++i)
        *output->GetAt(i)->Desc() = app().updateOutput[static_cast<std::size_t>(i)];
    }
    return app().failure("UpdateFields");
  }
  JXStatus WhatFolders(std::intptr_t a, std::intptr_t b, std::intptr_t c, std::intptr_t d) override {
    app().log("WhatFolders " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " +
              std::to_string(d) + " " + std::to_string(Context()->moreFlags));
    return app().failure("WhatFolders");
  }
  JXStatus GetNews(std::int32_t stamp) override {
    app().log("GetNews " + std::to_string(stamp));
    return app().newsAnswer;
  }
  JXStatus FilterError(JXStatus code, char* text1, char*) override {
    app().log("FilterError " + std::to_string(code));
    if (text1) tess::copyText(std::span<char>(text1, kJxErrorTextSize), "filtered " + std::to_string(code));
    return app().filterTo ? app().filterTo : code;
  }

 private:
  void ReportPaths() {
    char folder[MAX_PATH] = {};
    app().log(std::string("ConfigDir ") + (GetConfigDir(folder, sizeof folder) ? folder : "-"));
    app().log(std::string("DataDir ") + (GetDataDir(folder, sizeof folder) ? folder : "-"));
    std::int32_t id = 0, category = 0;
    GetHistoryFile(folder, &id, &category);
    app().log(std::string("History ") + folder + " " + std::to_string(id) + " " + std::to_string(category));
    app().log(std::string("Config ") + GetConfig().Path());
  }

  // The handlers of the Note field: out with a mark, in with the record's subject read from the
  // engine's record.
  JXStatus GetNote(CJXXField* handle, std::string& text) {
    const JXStatus status = GetFieldValue(handle, text);
    text = "[" + text + "]";
    return status;
  }
  JXStatus PutNote(CJXXField*, const char* value) {
    std::string subject;
    if (const JXStatus status = GetField("Subject", subject); status != kJxOk) return status;
    pending_.fields["Note"] = std::string(value) + " (for " + subject + ")";
    return kJxOk;
  }
  JXStatus PutNoteFirst(CJXXField*, const char*) { return kJxCannotComplete; }

  static const JXXHandlerEntry kHandlers[];

  std::size_t cursor_ = 0;
  std::size_t current_ = 0;
  AppRecord pending_;
};

// Note is named twice: the later entry is the one bound.
const JXXHandlerEntry MemoryTranslator::kHandlers[] = {
    {"Note", nullptr, static_cast<JXXPutHandler>(&MemoryTranslator::PutNoteFirst), nullptr},
    {"Missing", nullptr, nullptr, nullptr},
    {"Note", static_cast<JXXGetHandler>(&MemoryTranslator::GetNote),
     static_cast<JXXPutHandler>(&MemoryTranslator::PutNote), nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

CJXXlate* CreateTranslator(CJXXSdkData* owner, std::int32_t callKind, std::int32_t, std::int32_t) {
  app().log("Create " + std::to_string(callKind));
  if (app().failure("Create")) return nullptr;
  return new MemoryTranslator(owner);
}

const JXCreateFunction JXTranslatorCreate = JXXCreateSdkTranslator;
