// How the Notes translator grows with the address book: importing, and exporting slowly, 20,000
// contacts may take at most 12 times as long as 2,000, and a fast export with nothing changed
// at most 0.2 of a slow one. The stand-in's loading of its database file is left out.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "base/bounded_text.h"
#include "base/profile_file.h"
#include "notes/notes_xlate.h"
#include "notes/session/notes_session.h"
#include "sdk/driver/jx_driver.h"
#include "sdk/translator/sdk_glue.h"
#include "support/notes_translator_call.h"

CJXXlate* CreateTranslator(CJXXSdkData* owner, std::int32_t, std::int32_t, std::int32_t) {
  return tess::notes::CreateNotesTranslator(owner);
}
const JXCreateFunction JXTranslatorCreate = JXXCreateSdkTranslator;

namespace {

namespace fs = std::filesystem;
constexpr double kGrowthLimit = 12.0;
constexpr double kFastLimit = 0.2;
constexpr std::int32_t kAfterEveryChange = 1500000000;  // 2017, after the notes' modification times

fs::path gRoot;

struct Call : tess::test::NotesTranslatorCall {
  Call(std::int16_t callKind, std::int16_t category) : NotesTranslatorCall(gRoot, callKind, category) {}
};

void writeBook(const std::string& name, int contacts) {
  std::ofstream out(gRoot / "notes" / (name + ".nsf"), std::ios::binary | std::ios::trunc);
  out << R"({"id": "00AB00CD11223344", "forms": [{"name": "Person", "alias": "Person"}], "notes": [)";
  for (int i = 0; i < contacts; ++i) {
    const std::string unid = tess::formatString("00AB00CD112233440000000100%06X", i + 1);
    out << (i ? ",\n" : "") << R"({"id": )" << 4 * (i + 1) << R"(, "unid": ")" << unid
        << R"(", "created": "2001-03-01 09:00:00.00 0 0", "modified": "2001-03-01 09:00:00.00 0 0", "items": [)"
        << R"({"name": "Form", "type": "text", "flags": 4, "values": ["Person"]},)"
        << R"({"name": "FirstName", "type": "text", "flags": 4, "values": ["First )" << i << R"("]},)"
        << R"({"name": "LastName", "type": "text", "flags": 4, "values": ["Last )" << i << R"("]},)"
        << R"({"name": "OfficePhoneNumber", "type": "text", "flags": 4, "values": ["+44 20 7946 0000"]}]})";
  }
  out << "]}";
}

bool beginSession(const std::string& book) {
  tess::notes::EndNotesSession();
  tess::ProfileFile((gRoot / "config" / "JXX_LNTS.CFG").string()).write("Settings", "NamesDatabase", book);
  void* value = nullptr;
  return tess::notes::BeginNotesSession(nullptr, {(gRoot / "config").string(), (gRoot / "data").string()},
                                        &value) == kJxOk;
}

// One export of the address book; the seconds it took, or a negative value on failure.
double exportBook(std::int32_t since, int expected) {
  const auto start = std::chrono::steady_clock::now();
  Call call(kJxCallKindExport, 3);
  std::int32_t count = 0, kind = since ? 1 : 0;
  if (call.xlate->BeginExport(&count, &kind, since) != kJxOk) return -1;
  int read = 0;
  for (;;) {
    std::int32_t recordKind = 0;
    std::string id, name;
    const JXStatus status = call.xlate->ReadNextRecord(&recordKind, id, name);
    if (status == kJxEndOfFile) break;
    if (status != kJxOk) return -1;
    for (const char* field : {"FirstName", "LastName", "OfficePhoneNumber"}) {
      tess::test::NotesField handle(field);
      std::string value;
      if (call.xlate->GetFieldValue(&handle.handle, value) != kJxOk || value.empty()) return -1;
    }
    ++read;
  }
  if (call.xlate->EndExport(kJxOk) != kJxOk || read != expected) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Writes `contacts` new contacts into an empty address book; the seconds it took.
double importBook(const std::string& book, int contacts) {
  std::ofstream(gRoot / "notes" / (book + ".nsf"), std::ios::binary | std::ios::trunc)
      << R"({"id": "00AB00CD11223355", "forms": [{"name": "Person", "alias": "Person"}], "notes": []})";
  if (!beginSession(book)) return -1;
  const auto start = std::chrono::steady_clock::now();
  Call call(kJxCallKindImport, 3);
  if (call.xlate->BeginImport() != kJxOk) return -1;
  for (int i = 0; i < contacts; ++i) {
    char unique[kJxIdTextSize] = {}, record[kJxIdTextSize] = {};
    if (call.xlate->PrepareWrite(kJxWriteAdd, unique, record) != kJxOk) return -1;
    const std::string first = "First " + std::to_string(i), last = "Last " + std::to_string(i);
    for (const auto& [field, value] : {std::pair{"FirstName", first.c_str()},
                                       {"LastName", last.c_str()},
                                       {"OfficePhoneNumber", "+44 20 7946 0000"}}) {
      tess::test::NotesField handle(field);
      if (call.xlate->PutFieldValue(&handle.handle, value) != kJxOk) return -1;
    }
    if (call.xlate->CommitWrite(kJxWriteAdd, unique, record) != kJxOk || !*unique) return -1;
  }
  std::int32_t stamp = 0;
  if (call.xlate->EndImport(kJxOk, &stamp) != kJxOk) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The database is loaded by a first export, so that the timed ones leave its loading out.
double slowExport(const std::string& book, int contacts) {
  if (!beginSession(book) || exportBook(0, contacts) < 0) return -1;
  return exportBook(0, contacts);
}

}  // namespace

int main() {
  gRoot = fs::temp_directory_path() / ("notes_bench_" + std::to_string(GetCurrentProcessId()));
  fs::create_directories(gRoot / "config");
  fs::create_directories(gRoot / "data");
  fs::create_directories(gRoot / "notes");
  {
    std::ofstream ini(gRoot / "notes" / "Notes.ini", std::ios::binary);
    ini << "[Notes]\r\nDirectory=" << (gRoot / "notes").string()
        << "\r\nMailFile=mail\\user.nsf\r\nUserName=CN=Bench\r\n";
  }
  tess::ProfileFile((gRoot / "config" / "JXX_LNTS.CFG").string())
      .write("Settings", "NotesINI", (gRoot / "notes").string());
  writeBook("small", 2000);
  writeBook("large", 20000);

  const double smallImport = importBook("newsmall", 2000);
  const double largeImport = importBook("newlarge", 20000);
  const double small = slowExport("small", 2000);
  const double large = slowExport("large", 20000);
  // The next session finds the same book in the state file, and nothing changed since.
  bool again = beginSession("large");
  if (again) {
    tess::notes::C_LotusNotes_Access load;  // loads the database outside the timing
    again = load.openDatabase("large", nullptr) == kJxOk;
  }
  const double fast = again ? exportBook(kAfterEveryChange, 0) : -1;
  tess::notes::EndNotesSession();
  std::error_code ignored;
  fs::remove_all(gRoot, ignored);
  if (smallImport <= 0 || largeImport < 0 || small <= 0 || large < 0 || fast < 0) {
    std::printf("notes export failed\n");
    return 1;
  }
  const double importGrowth = largeImport / smallImport, growth = large / small, fastShare = fast / large;
  std::printf("notes_import_growth %.2f %.1f\n", importGrowth, kGrowthLimit);
  std::printf("notes_export_growth %.2f %.1f\n", growth, kGrowthLimit);
  std::printf("notes_fast_unchanged %.3f %.1f\n", fastShare, kFastLimit);
  return importGrowth <= kGrowthLimit && growth <= kGrowthLimit && fastShare <= kFastLimit ? 0 : 1;
}
