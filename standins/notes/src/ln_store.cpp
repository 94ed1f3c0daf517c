// Database files: JSON, read whole, and replaced whole at every save.
//
// {"id": "16 hex digits", "nextId": 8, "dataLastModified": "...",
//  "forms": [{"name": "Person", "alias": "Person|Business Card"}],
//  "folders": [{"id": 2, "name": "($Inbox)", "entries": [4]}],
//  "unread": {"CN=User/O=Org": [4]},
//  "notes": [{"id": 4, "unid": "32 hex digits", "parent": "", "deleted": false,
//             "created": "...", "modified": "...",
//             "items": [{"name": "Form", "type": "text", "flags": 4, "values": ["Memo"]}]}]}
// A date-time is "YYYY-MM-DD HH:MM:SS.hh zone dst" with "*" for a wildcard date or time.

#include <windows.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "base/bounded_text.h"
#include "base/calendar.h"
#include "base/lazy.h"
#include "base/replace_file.h"
#include "ln_internal.h"

namespace lnstandin {
namespace {

using nlohmann::json;

// Turns a Store into JSON and back, and keeps one shared copy of each opened database. openStore
// reads the file, replays the journal over it and registers the result; later opens of that path
// get the same object. Changes go out through save, which replaces the file, or saveNote, which
// may append one journal line instead. Notes are looked up through indexes that are checked at
// each use and rebuilt when they miss. Any exception while reading means a damaged database, and
// nothing of it is kept.
struct TypeName {
  LNITEMTYPE type;
  const char* name;
};

// Read in both directions, by typeName and typeFromName. The names are part of the file format, so
// changing one makes existing files unreadable.
constexpr TypeName kTypeNames[] = {
    {LNITEMTYPE_TEXT, "text"},           {LNITEMTYPE_NUMBERS, "numbers"},
    {LNITEMTYPE_DATETIMES, "datetimes"}, {LNITEMTYPE_DATETIMERANGES, "ranges"},
    {LNITEMTYPE_RICHTEXT, "richtext"},   {LNITEMTYPE_ERRORITEM, "error"},
};

// Thrown by the readers below on any damage; openStore turns it into a status.
struct Damaged {};

std::string typeName(LNITEMTYPE type) {
  for (const auto& row : kTypeNames)
    if (row.type == type) return row.name;
  return "text";
}

LNITEMTYPE typeFromName(const std::string& name) {
  for (const auto& row : kTypeNames)
    if (name == row.name) return row.type;
  throw Damaged{};
}

std::string datetimeText(const LNDatetime& value) {
  int month, day, year, hour, minute, second, hundredths;
  value.GetDate(&month, &day, &year);
  value.GetTime(&hour, &minute, &second, &hundredths);
  // The numbers are printed only for a half that is set. A full value looks like "2024-03-05
  // 14:07:09.50 -1 1", one without a date like "* 14:07:09.50 -1 1".
  const std::string date = value.HasDate() ? tess::formatString("%04d-%02d-%02d", year, month, day) : "*";
  const std::string time =
      value.HasTime() ? tess::formatString("%02d:%02d:%02d.%02d", hour, minute, second, hundredths) : "*";
  return tess::formatString("%s %s %d %d", date.c_str(), time.c_str(), value.GetTimeZone(), value.GetIsDST());
}

// The whole of `text` as a number, else damage.
int number(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so the end is compared as well: "12x"
  // is damage, and so is a number too large for int.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) throw Damaged{};
  return value;
}

// The `count` parts of `text` between `separator`s, else damage.
std::vector<std::string_view> parts(std::string_view text, char separator, std::size_t count) {
  std::vector<std::string_view> out;
  // Empty parts count, so two blanks in a row give one part too many and are damage.
  for (std::size_t at = 0;;) {
    const std::size_t next = text.find(separator, at);
    out.push_back(text.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
    if (next == std::string_view::npos) break;
    at = next + 1;
  }
  if (out.size() != count) throw Damaged{};
  return out;
}

LNDatetime datetimeFrom(const json& j) {
  if (!j.is_string()) throw Damaged{};
  // The fields below are views into this string, so it must live to the end of the function.
  const std::string text = j.get<std::string>();
  const auto fields = parts(text, ' ', 4);
  LNDatetime value;
  if (fields[0] != "*") {
    const auto date = parts(fields[0], '-', 3);
    const int year = number(date[0]), month = number(date[1]), day = number(date[2]);
    if (!tess::isValidDate({year, month, day})) throw Damaged{};
    value.SetDate(month, day, year);
  }
  if (fields[1] != "*") {
    const auto time = parts(fields[1], ':', 3);
    const auto seconds = parts(time[2], '.', 2);
    const int hour = number(time[0]), minute = number(time[1]), second = number(seconds[0]);
    const int hundredths = number(seconds[1]);
    // Hundredths are checked by hand, as the time check is given only hour, minute and second.
    if (!tess::isValidTime({hour, minute, second}) || hundredths < 0 || hundredths > 99) throw Damaged{};
    value.SetTime(hour, minute, second, hundredths);
  }
  value.SetTimeZone(number(fields[2]), number(fields[3]));
  return value;
}

// Text runs parted by single paragraph breaks: what the "text" form of a body reads back as.
bool isPlain(const LNRichText& text) { return LNRichText(text.GetText().str()) == text; }

json itemJson(const LNItem& item) {
  json j{{"name", item.GetName().str()}, {"type", typeName(item.GetType())}, {"flags", item.GetFlags()}};
  switch (item.GetType()) {
    case LNITEMTYPE_NUMBERS:
      j["values"] = item.numbers();
      break;
    case LNITEMTYPE_DATETIMES:
      j["values"] = json::array();
      for (const auto& v : item.datetimes()) j["values"].push_back(datetimeText(v));
      break;
    case LNITEMTYPE_DATETIMERANGES:
      j["values"] = json::array();
      // Each range is an array of exactly two strings, which itemFrom insists on.
      for (const auto& r : item.ranges()) j["values"].push_back({datetimeText(r.begin), datetimeText(r.end)});
      break;
    case LNITEMTYPE_RICHTEXT:
      // The short "text" form is used only if it reads back as the same objects. Two adjacent
      // texts "a" and "b" would return as one "ab", and a hotspot as mere text, so such bodies are
      // written object by object.
      if (isPlain(item.richObjects())) {
        j["text"] = item.richText();
      } else {
        j["objects"] = json::array();
        for (const auto& o : item.richObjects().objects())
          j["objects"].push_back({{"type", o.type}, {"text", o.text}, {"signature", o.signature}});
      }
      if (!item.attachments().empty()) j["attachments"] = item.attachments();
      break;
    case LNITEMTYPE_ERRORITEM:
      break;
    // Matches typeName, which calls a type outside the table "text".
    default:
      j["values"] = item.texts();
      break;
  }
  return j;
}

template <typename T>
T required(const json& j, const char* key) {
  // A missing key throws Damaged, while a value of the wrong type makes get throw the JSON
  // library's own exception; callers must be ready for both.
  if (!j.is_object() || !j.contains(key)) throw Damaged{};
  return j.at(key).get<T>();
}

LNItem itemFrom(const json& j) {
  const auto name = required<std::string>(j, "name");
  const auto type = typeFromName(required<std::string>(j, "type"));
  const auto flags = static_cast<LNITEMFLAGS>(j.value("flags", 0));
  // An item without "values" reads as one with an empty list, not as damage.
  const json values = j.value("values", json::array());
  switch (type) {
    case LNITEMTYPE_NUMBERS:
      return LNItem::Numbers(name, values.get<std::vector<double>>(), flags);
    case LNITEMTYPE_DATETIMES: {
      std::vector<LNDatetime> v;
      for (const auto& e : values) v.push_back(datetimeFrom(e));
      return LNItem::Datetimes(name, std::move(v), flags);
    }
    case LNITEMTYPE_DATETIMERANGES: {
      std::vector<LNDatetimeRange> v;
      for (const auto& e : values) {
        if (!e.is_array() || e.size() != 2) throw Damaged{};
        v.push_back({datetimeFrom(e[0]), datetimeFrom(e[1])});
      }
      return LNItem::Ranges(name, std::move(v), flags);
    }
    case LNITEMTYPE_RICHTEXT: {
      auto attachments = j.value("attachments", std::vector<std::string>{});
      // The presence of "objects" tells the two rich text forms apart; without it "text" is
      // required.
      if (!j.contains("objects"))
        return LNItem::RichText(name, required<std::string>(j, "text"), attachments);
      std::vector<LNRTObject> objects;
      for (const auto& o : j["objects"])
        objects.push_back({required<int>(o, "type"), o.value("text", ""),
                           static_cast<std::uint16_t>(o.value("signature", 0))});
      return LNItem::RichText(name, LNRichText(std::move(objects)), attachments);
    }
    case LNITEMTYPE_ERRORITEM:
      return LNItem::Error(name);
    default:
      return LNItem::Text(name, values.get<std::vector<std::string>>(), flags);
  }
}

json noteJson(const StoredNote& n) {
  json items = json::array();
  for (const auto& item : n.items) items.push_back(itemJson(item));
  return {{"id", n.id},
          {"unid", n.unid},
          {"parent", n.parent},
          {"deleted", n.deleted},
          {"created", datetimeText(n.created)},
          {"modified", datetimeText(n.modified)},
          {"items", items}};
}

StoredNote noteFrom(const json& n) {
  StoredNote note;
  note.id = required<NOTEID>(n, "id");
  note.unid = required<std::string>(n, "unid");
  // Only the length is checked, against the four groups of eight digits that newUniversalId
  // writes.
  if (note.unid.size() != 32) throw Damaged{};
  note.parent = n.value("parent", "");
  note.deleted = n.value("deleted", false);
  // The default has neither date nor time, so an absent field becomes a wildcard.
  note.created = datetimeFrom(n.value("created", json("* * 0 0")));
  note.modified = datetimeFrom(n.value("modified", json("* * 0 0")));
  for (const auto& item : n.value("items", json::array())) note.items.push_back(itemFrom(item));
  return note;
}

// The indexes and journalLines are not written: find rebuilds the former, and the latter describes
// the journal, which a whole save removes.
json storeJson(const Store& s) {
  json notes = json::array();
  for (const auto& n : s.notes) notes.push_back(noteJson(n));
  json folders = json::array();
  for (const auto& f : s.folders)
    folders.push_back({{"id", f.id}, {"name", f.name}, {"deleted", f.deleted}, {"entries", f.entries}});
  json forms = json::array();
  for (const auto& f : s.forms) forms.push_back({{"name", f.name}, {"alias", f.alias}});
  // Both halves are padded to eight digits, because readStore splits the id at position 8.
  return {{"id", tess::formatString("%08X%08X", s.idHigh, s.idLow)},
          {"nextId", s.nextId},
          {"lastStamp", s.lastStamp},
          {"dataLastModified", datetimeText(s.dataLastModified)},
          {"forms", forms},
          {"folders", folders},
          {"unread", s.unread},
          {"notes", notes}};
}

void readStore(const json& j, Store& s) {
  const auto id = required<std::string>(j, "id");
  // The digits are checked first because stoul alone would accept leading blanks, a sign or "0x".
  if (id.size() != 16 || id.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos) throw Damaged{};
  s.idHigh = static_cast<std::uint32_t>(std::stoul(id.substr(0, 8), nullptr, 16));
  s.idLow = static_cast<std::uint32_t>(std::stoul(id.substr(8), nullptr, 16));
  s.nextId = j.value("nextId", 4u);
  s.lastStamp = j.value("lastStamp", 0LL);
  if (j.contains("dataLastModified")) s.dataLastModified = datetimeFrom(j["dataLastModified"]);
  for (const auto& f : j.value("forms", json::array()))
    s.forms.push_back({required<std::string>(f, "name"), f.value("alias", "")});
  for (const auto& f : j.value("folders", json::array()))
    s.folders.push_back({required<NOTEID>(f, "id"), required<std::string>(f, "name"),
                         f.value("deleted", false), f.value("entries", std::vector<NOTEID>{})});
  s.unread = j.value("unread", std::map<std::string, std::vector<NOTEID>>{});
  for (const auto& n : j.value("notes", json::array())) {
    StoredNote note = noteFrom(n);
    // Keeps new ids clear of the notes read: with "nextId" 8 and a note 12, nextId becomes 16.
    s.nextId = std::max(s.nextId, note.id + 4);
    s.notes.push_back(std::move(note));
  }
}

// The journal: one line per saved note, appended by saveNote and folded into the file by the
// next whole save. A line is applied only when it is newer than the file's copy of its note, so
// a journal that outlived a whole save changes nothing; a torn last line ends the replay.
std::string journalPath(const std::string& path) { return path + ".journal"; }

void replayJournal(Store& s) {
  // Without a journal the stream fails to open, the first getline fails and the store stays as the
  // file gave it.
  std::ifstream in(journalPath(s.path), std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    StoredNote note;
    try {
      const json j = json::parse(line);
      // The line is read completely into a local note before the store is changed, so a line that
      // fails leaves no half-applied note. Lines after it are not read.
      note = noteFrom(j.at("note"));
      s.lastStamp = std::max(s.lastStamp, j.value("lastStamp", 0LL));
    } catch (...) {
      break;
    }
    s.nextId = std::max(s.nextId, note.id + 4);
    // Moves dataLastModified forward only; a note without a date cannot move it, and a store
    // without one takes the first dated note's.
    if (note.modified.HasDate() &&
        (!s.dataLastModified.HasDate() || note.modified.Instant() > s.dataLastModified.Instant()))
      s.dataLastModified = note.modified;
    // This pointer leads into s.notes, so it must not be used after the push_back below. At equal
    // times the copy already held wins.
    StoredNote* existing = s.find(note.id);
    if (!existing)
      s.notes.push_back(std::move(note));
    else if (note.modified.Instant() > existing->modified.Instant())
      *existing = std::move(note);
    // Lines that changed nothing count too, since the number stands for the journal's length,
    // which saveNote limits and forgetStores tests.
    ++s.journalLines;
  }
}

// Weak pointers, so this map finds stores but does not keep them alive; the pinned list does.
tess::Lazy<std::map<std::string, std::weak_ptr<Store>>> g_loaded;

std::map<std::string, std::weak_ptr<Store>>& loaded() { return g_loaded.get(); }

// Makes one entry of different spellings of a path: "C:/Data/Mail.nsf" and "c:\data\mail.nsf"
// share a key. Two separate copies of one file would overwrite each other's saves.
std::string key(const std::string& path) {
  std::string k = path;
  std::transform(k.begin(), k.end(), k.begin(),
                 [](unsigned char c) { return c == '/' ? '\\' : std::tolower(c); });
  return k;
}

// Keeps each loaded store alive until the sessions end, so that every handle sees one copy.
tess::Lazy<std::vector<std::shared_ptr<Store>>> g_pinned;

std::vector<std::shared_ptr<Store>>& pinned() { return g_pinned.get(); }

}  // namespace

std::shared_ptr<Store> openStore(const std::string& path, LNSTATUS* status) {
  *status = LNNOERROR;
  // A loaded store is returned without looking at the disk. The lookup leaves an empty entry for a
  // new path, whose lock gives null, so a failed open can be tried again.
  if (auto existing = loaded()[key(path)].lock()) return existing;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *status = LNERR_DATABASE_MISSING;
    return nullptr;
  }
  auto store = std::make_shared<Store>();
  store->path = path;
  try {
    // The file comes first, because the journal is judged by the times of the notes already read.
    readStore(json::parse(in), *store);
    replayJournal(*store);
  } catch (...) {
    // A damaged file is never replaced: nothing of it is loaded, so nothing can be saved over it.
    *status = LNERR_DATABASE_DAMAGED;
    return nullptr;
  }
  // Registered only after both reads succeeded, so a half-read store is never handed out.
  loaded()[key(path)] = store;
  pinned().push_back(store);
  return store;
}

std::shared_ptr<Store> openOrCreateStore(const std::string& path, LNSTATUS* status) {
  // Creates only where nothing exists; a damaged file goes on to openStore, which reports it and
  // does not write over it.
  if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
    std::error_code ignored;  // a folder that cannot be made shows as the failed save below
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    // This object only writes the first file; openStore at the end reads it back and shares the
    // registered one.
    auto store = std::make_shared<Store>();
    store->path = path;
    store->idHigh = static_cast<std::uint32_t>(nowHundredths() >> 32);
    store->idLow = static_cast<std::uint32_t>(nowHundredths());
    // Saving also deletes a journal left beside a file that is gone, which openStore would
    // otherwise replay into the new database.
    if (!store->save()) {
      *status = LNERR_CANNOT_WRITE;
      return nullptr;
    }
  }
  return openStore(path, status);
}

// A failed save is not reported here, but it leaves the journal in place, so the next open replays
// it.
void forgetStores() {
  // The sessions end: each journal is folded into its file.
  for (const auto& store : pinned())
    if (store->journalLines > 0) store->save();
  // A handle may still hold its store after this, but the next openStore reads the file into a new
  // object, and the two no longer share changes.
  loaded().clear();
  pinned().clear();
}

bool Store::save() const {
  // A true result means failure. The journal must then stay, as it may hold notes the file lacks.
  if (tess::replaceFileWhole(path, storeJson(*this).dump(1))) return false;
  // Deleted only once the new file is in place. If the process ends between the two steps, the
  // replay finds no line newer than the file.
  DeleteFileA(journalPath(path).c_str());
  journalLines = 0;
  return true;
}

// The note must already be in notes, because the whole save writes that list and not the argument.
bool Store::saveNote(const StoredNote& note) const {
  // A small database is rewritten whole at every change, so that its file always reads as it
  // stands; a large one journals its changes and is rewritten when the journal has grown as
  // long as the database, so that a change costs no more than its note on the average.
  constexpr std::size_t kJournalFrom = 200;
  // With 199 notes each change rewrites the file. With a steady 500, the first 500 changes append
  // a line each and the 501st rewrites.
  if (notes.size() < kJournalFrom || static_cast<std::size_t>(journalLines) >= notes.size()) return save();
  std::ofstream out(journalPath(path), std::ios::binary | std::ios::app);
  // dump without an indent escapes line breaks in texts, so a note stays on the one line
  // replayJournal reads. Only the note and lastStamp go in; changes to folders, forms or unread
  // lists need save.
  out << json{{"note", noteJson(note)}, {"lastStamp", lastStamp}}.dump() << '\n';
  // Flushed before the test, so that a write error shows now and not when the stream closes.
  out.flush();
  if (!out) return false;
  ++journalLines;
  return true;
}

// Ignores case and returns the first match. The pointer leads into items and lasts only until that
// list changes.
const LNItem* StoredNote::find(const std::string& name) const {
  for (const auto& item : items)
    if (tess::equalsNoCase(item.GetName().str(), name)) return &item;
  return nullptr;
}

namespace {

// Changes only a to z, so the index keys do not depend on the locale.
std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

}  // namespace

void Store::reindex() {
  byId.clear();
  byUnid.clear();
  for (std::size_t i = 0; i < notes.size(); ++i) {
    // emplace keeps the first entry, so of two notes with the same id the earlier one is found.
    byId.emplace(notes[i].id, i);
    byUnid.emplace(upper(notes[i].unid), i);
  }
}

// The pointer leads into notes and can dangle once a note is added or removed. An id that does not
// exist costs one full reindex before null is returned.
StoredNote* Store::find(NOTEID id) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    const auto it = byId.find(id);
    // The index may be out of date after notes were moved or removed, so a hit counts only if the
    // note at that position really has the id.
    if (it != byId.end() && it->second < notes.size() && notes[it->second].id == id)
      return &notes[it->second];
    // The note saved last is the one most often looked for before the index knows it.
    if (!notes.empty() && notes.back().id == id) {
      byId[id] = notes.size() - 1;
      byUnid[upper(notes.back().unid)] = notes.size() - 1;
      return &notes.back();
    }
    if (attempt == 0) reindex();
  }
  return nullptr;
}

// Works like the search by id, but both sides are compared in upper case and the last note gets no
// shortcut.
StoredNote* Store::find(const std::string& unid) {
  const std::string key = upper(unid);
  for (int attempt = 0; attempt < 2; ++attempt) {
    const auto it = byUnid.find(key);
    if (it != byUnid.end() && it->second < notes.size() && upper(notes[it->second].unid) == key)
      return &notes[it->second];
    if (attempt == 0) reindex();
  }
  return nullptr;
}

// Folders are searched one by one without an index, here and by name below; one marked deleted is
// found as well.
Folder* Store::folder(NOTEID id) {
  for (auto& f : folders)
    if (f.id == id) return &f;
  return nullptr;
}

Folder* Store::folder(const std::string& name) {
  for (auto& f : folders)
    if (tess::equalsNoCase(f.name, name)) return &f;
  return nullptr;
}

// Ids rise in steps of 4, the same step the readers add above the highest note id.
NOTEID Store::allocateId() {
  const NOTEID id = nextId;
  nextId += 4;
  return id;
}

// Mixing in the id separates notes made in the same hundredth: with now >> 32 at 40, ids 4 and 8
// give third groups 0000002C and 00000020.
std::string Store::newUniversalId(NOTEID id) const {
  const auto now = static_cast<unsigned long long>(nowHundredths());
  return tess::formatString("%08X%08X%08X%08X", idHigh, idLow, static_cast<unsigned>(now >> 32) ^ id,
                            static_cast<unsigned>(now));
}

LNDatetime Store::stamp() {
  // Each stamp is later than the last, even if the clock stands still or goes back: after 1000, a
  // clock at 990 gives 1001. replayJournal relies on this to tell a newer copy of a note, and
  // lastStamp is saved so that it holds after a restart.
  lastStamp = std::max(nowHundredths(), lastStamp + 1);
  return LNDatetime::FromInstant(lastStamp, sessionZone(), sessionDst());
}

}  // namespace lnstandin
