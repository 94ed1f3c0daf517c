// The Lotus Notes C++ programming interface, as far as the Notes translator uses it: sessions,
// databases, documents and their items, date-times, selection formulas, folders and unread lists.
//
// Databases are JSON files in the data directory of the session's Notes.ini, replaced atomically
// on every change. Every call returns an LNSTATUS; with LNSetThrowAllErrors(TRUE) a failing call
// throws its status instead. LNStandinFailCall makes a chosen later call fail, for tests; a test
// outside the plug-in that links the library reaches the same switches through ln_call_gate.h.
#pragma once

// First, so that every user sees the same names: windows.h renames some of them (GetObject,
// GetUserName) by macro, and the library and its callers must agree.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using LNSTATUS = unsigned long;
using LNBOOL = int;
using NOTEID = std::uint32_t;
using LNITEMTYPE = std::uint32_t;
using LNITEMFLAGS = std::uint16_t;
using LNINT = long;

// Statuses the translator tells apart; any other nonzero value is simply a failure.
inline constexpr LNSTATUS LNNOERROR = 0;
inline constexpr LNSTATUS LNERR_INVALID_ARGUMENT = 88;
inline constexpr LNSTATUS LNERR_DATABASE_MISSING = 259;
inline constexpr LNSTATUS LNERR_NOTE_DELETED = 549;
inline constexpr LNSTATUS LNERR_DATABASE_DAMAGED = 553;
inline constexpr LNSTATUS LNERR_NO_UNREAD_LIST = 572;
inline constexpr LNSTATUS LNERR_ACCESS_DENIED = 582;
inline constexpr LNSTATUS LNERR_NOTE_NOT_FOUND = 1028;
inline constexpr LNSTATUS LNERR_FORMULA = 1281;
inline constexpr LNSTATUS LNERR_NO_SUCH_ITEM = 546;
inline constexpr LNSTATUS LNERR_ITEM_TYPE = 547;
inline constexpr LNSTATUS LNERR_NOT_OPEN = 1537;
inline constexpr LNSTATUS LNERR_NO_SESSION = 1538;
inline constexpr LNSTATUS LNERR_NOTES_INI = 1539;
inline constexpr LNSTATUS LNERR_CANNOT_WRITE = 1540;
inline constexpr LNSTATUS LNERR_FOLDER_MISSING = 1541;

// Item types and flags.
inline constexpr LNITEMTYPE LNITEMTYPE_RICHTEXT = 1;
inline constexpr LNITEMTYPE LNITEMTYPE_ERRORITEM = 256;
inline constexpr LNITEMTYPE LNITEMTYPE_NUMBERS = 0x301;
inline constexpr LNITEMTYPE LNITEMTYPE_DATETIMES = 0x401;
inline constexpr LNITEMTYPE LNITEMTYPE_TEXT = 0x501;
inline constexpr LNITEMTYPE LNITEMTYPE_DATETIMERANGES = 0x80000401;
inline constexpr LNITEMFLAGS LNITEMFLAGS_SIGN = 0x1;
inline constexpr LNITEMFLAGS LNITEMFLAGS_SUMMARY = 0x4;
inline constexpr LNITEMFLAGS LNITEMFLAGS_AUTHORS = 0x20;
inline constexpr LNITEMFLAGS LNITEMFLAGS_NAMES = 0x40;
inline constexpr LNITEMFLAGS LNITEMFLAGS_PROTECTED = 0x200;
// CreateItem option: replace an item of the same name.
inline constexpr LNINT LNITEMOPTION_DELETE_APPEND = 0x10000;

void LNSetThrowAllErrors(LNBOOL on);
LNBOOL LNGetThrowAllErrors();
// The text of a status, cut to fit `size` bytes with its NUL; returns the length written.
int LNGetErrorMessageText(LNSTATUS status, char* text, int size);

// Makes the `nth` call of the interface from now on (1 = the next one) fail with `status`;
// 0 disarms. Returns the number of calls made since the last arming, for stepping through N.
void LNStandinFailCall(int nth, LNSTATUS status);
int LNStandinCallCount();

class LNString {
 public:
  LNString() = default;
  LNString(const char* text) : text_(text ? text : "") {}
  LNString(std::string text) : text_(std::move(text)) {}
  const char* GetTextPtr() const { return text_.c_str(); }
  operator const char*() const { return text_.c_str(); }
  LNINT GetByteLength() const { return static_cast<LNINT>(text_.size()); }
  LNBOOL IsNull() const { return text_.empty(); }
  const std::string& str() const { return text_; }
  friend bool operator==(const LNString&, const LNString&) = default;

 private:
  std::string text_;
};

// A date and time with its zone, either part of which may be a wildcard. The zone follows the
// Notes convention: hours west of Greenwich (so UTC+1 is -1), and a daylight-saving flag.
class LNDatetime {
 public:
  LNDatetime() = default;

  LNSTATUS SetDate(int month, int day, int year);
  LNSTATUS SetTime(int hour, int minute, int second, int hundredths);
  void SetDateWildcard() { hasDate_ = false; }
  void SetTimeWildcard() { hasTime_ = false; }
  LNBOOL HasDate() const { return hasDate_; }
  LNBOOL HasTime() const { return hasTime_; }
  // The wildcard of both parts: matches any time in GetModifiedNotes.
  LNBOOL IsWildcard() const { return !hasDate_ && !hasTime_; }

  void GetDate(int* month, int* day, int* year) const;
  void GetTime(int* hour, int* minute, int* second, int* hundredths) const;
  int GetTimeZone() const { return zone_; }
  LNBOOL GetIsDST() const { return dst_; }
  void SetTimeZone(int zone, LNBOOL dst) { zone_ = zone, dst_ = dst; }
  // Moves the value into another zone, keeping the instant it names.
  LNSTATUS AdjustTimeZone(int zone, LNBOOL dst);

  // Text as "MM/DD/YYYY HH:MM:SS" (either part alone when the other is a wildcard), and back.
  LNString GetText() const;
  static LNSTATUS FromText(const LNString& text, LNDatetime* out);
  // Hundredths of a second since 1970-01-01 UTC; both parts must be set.
  long long Instant() const;
  static LNDatetime FromInstant(long long hundredths, int zone, LNBOOL dst);

  friend bool operator==(const LNDatetime&, const LNDatetime&) = default;

 private:
  bool hasDate_ = false, hasTime_ = false;
  int year_ = 0, month_ = 0, day_ = 0;
  int hour_ = 0, minute_ = 0, second_ = 0, hundredths_ = 0;
  int zone_ = 0;
  LNBOOL dst_ = 0;
};

struct LNDatetimeRange {
  LNDatetime begin, end;
  friend bool operator==(const LNDatetimeRange&, const LNDatetimeRange&) = default;
};

// Objects of rich text that an in-place edit meets.
inline constexpr int LNRTTYPE_COMPOSITE_DATA = 3;
inline constexpr int LNRTTYPE_PARAGRAPH = 2;
inline constexpr int LNRTTYPE_TEXT = 6;
inline constexpr int LNRTTYPE_HOTSPOT = 23;
// An object the in-place edit of a body keeps its place by.
inline constexpr int LNRTTYPE_MARKER = 33;

// One object of rich text: a text run, a paragraph break, a hotspot with its text, or a
// composite-data record known by its signature.
struct LNRTObject {
  int type = LNRTTYPE_TEXT;
  std::string text;
  std::uint16_t signature = 0;

  int GetType() const { return type; }
  std::uint16_t GetCDSignature() const { return signature; }
  friend bool operator==(const LNRTObject&, const LNRTObject&) = default;
};
using LNCompositeData = LNRTObject;

// Rich text as a sequence of objects. Plain text becomes text runs parted by paragraph breaks.
class LNRichText {
 public:
  LNRichText() = default;
  explicit LNRichText(std::string_view plain);
  explicit LNRichText(std::vector<LNRTObject> objects) : objects_(std::move(objects)) {}

  // Text runs and hotspot texts, with "\n" for each paragraph break.
  LNString GetText() const;
  LNINT GetObjectCount() const { return static_cast<LNINT>(objects_.size()); }
  // Null past the end.
  const LNRTObject* GetObject(LNINT index) const;
  LNSTATUS DeleteObject(LNINT index);
  // Before `index`; at GetObjectCount() it appends.
  LNSTATUS InsertObject(LNINT index, const LNRTObject& object);
  LNSTATUS InsertText(LNINT index, std::string_view plain);
  void Append(const LNRTObject& object) { objects_.push_back(object); }
  // Joins the paragraph that starts after the break at or after `index` to the one before.
  LNSTATUS MergeParagraph(LNINT index);
  const std::vector<LNRTObject>& objects() const { return objects_; }

  friend bool operator==(const LNRichText&, const LNRichText&) = default;

 private:
  std::vector<LNRTObject> objects_;
};

// An item of a note: a name, a type, flags and the values of that type.
class LNItem {
 public:
  LNItem() = default;
  static LNItem Text(std::string name, std::vector<std::string> entries, LNITEMFLAGS flags = 0);
  static LNItem Numbers(std::string name, std::vector<double> numbers, LNITEMFLAGS flags = 0);
  static LNItem Datetimes(std::string name, std::vector<LNDatetime> values, LNITEMFLAGS flags = 0);
  static LNItem Ranges(std::string name, std::vector<LNDatetimeRange> ranges, LNITEMFLAGS flags = 0);
  static LNItem RichText(std::string name, std::string_view text, std::vector<std::string> attachments = {});
  static LNItem RichText(std::string name, LNRichText text, std::vector<std::string> attachments = {});
  static LNItem Error(std::string name);

  const LNString& GetName() const { return name_; }
  LNITEMTYPE GetType() const { return type_; }
  LNITEMFLAGS GetFlags() const { return flags_; }
  LNINT GetEntryCount() const;

  const std::vector<std::string>& texts() const { return texts_; }
  const std::vector<double>& numbers() const { return numbers_; }
  const std::vector<LNDatetime>& datetimes() const { return datetimes_; }
  const std::vector<LNDatetimeRange>& ranges() const { return ranges_; }
  std::string richText() const { return richText_.GetText().str(); }
  const LNRichText& richObjects() const { return richText_; }
  const std::vector<std::string>& attachments() const { return attachments_; }

  friend bool operator==(const LNItem&, const LNItem&) = default;

 private:
  static LNItem make(std::string name, LNITEMTYPE type, LNITEMFLAGS flags);

  LNString name_;
  LNITEMTYPE type_ = LNITEMTYPE_TEXT;
  LNITEMFLAGS flags_ = 0;
  std::vector<std::string> texts_;
  std::vector<double> numbers_;
  std::vector<LNDatetime> datetimes_;
  std::vector<LNDatetimeRange> ranges_;
  LNRichText richText_;
  std::vector<std::string> attachments_;
};

namespace lnstandin {
struct Store;
struct NoteState;
}  // namespace lnstandin

class LNDatabase;
class LNForm;

// A file attached to a note, known here by its name.
class LNAttachment {
 public:
  explicit LNAttachment(std::string name = {}) : name_(std::move(name)) {}
  LNString GetAttachmentName() const { return name_; }

 private:
  LNString name_;
};

// A note of a database. Copies share one note, as the handles of the interface do.
class LNNote {
 public:
  LNNote() = default;
  LNBOOL IsNull() const { return !state_; }

  LNSTATUS Open(LNINT options = 0);
  LNSTATUS Close();
  LNBOOL IsOpen() const;
  // A deletion stub, or a note deleted since it was handed out.
  LNBOOL IsDeleted() const;
  NOTEID GetNoteID() const;
  // The 32 hexadecimal digits of the universal id (file high, file low, note high, note low).
  LNString GetUniversalID() const;
  LNSTATUS GetLastModified(LNDatetime* out) const;
  LNSTATUS GetCreated(LNDatetime* out) const;

  LNBOOL HasItem(const LNString& name) const;
  LNSTATUS GetItem(const LNString& name, LNItem* out) const;
  // Text of an item's first entry ("" for a missing item), for rules that test single values.
  LNString GetItemText(const LNString& name) const;
  LNSTATUS CreateItem(const LNItem& item, LNINT options = 0);
  LNSTATUS DeleteItem(const LNString& name);
  LNSTATUS Save(LNINT options = 0);
  // The files attached to the note's rich text items, in item order.
  LNSTATUS GetAttachments(std::vector<LNAttachment>* out) const;

  // For the interface's own use: a handle on a note of a loaded database.
  explicit LNNote(std::shared_ptr<lnstandin::NoteState> state) : state_(std::move(state)) {}

 protected:
  friend class LNDatabase;
  std::shared_ptr<lnstandin::NoteState> state_;
};

class LNDocument : public LNNote {
 public:
  LNDocument() = default;
  LNDocument(const LNNote& note) : LNNote(note) {}

  LNString GetFormName() const { return GetItemText("Form"); }
  // The form named by the "Form" item, with the aliases its database gives it;
  // LNERR_NO_SUCH_ITEM for a document without one.
  LNSTATUS GetFormNote(LNForm* out) const;
  LNBOOL IsResponse() const;
  LNSTATUS MakeResponse(const LNDocument& parent);
  LNSTATUS GetParentDocument(LNDocument* parent) const;
  // Delivers a copy of this document, with "Recipients", into the database "mail.box" beside
  // the session's databases: that file is the outgoing mail.
  LNSTATUS SendTo(const std::vector<std::string>& recipients, LNBOOL attachForm = 0);
  LNSTATUS Send() { return SendTo(GetItemTextList("SendTo"), 0); }
  LNSTATUS CreateReplyMessage(LNDocument* reply, LNBOOL toAll = 0) const;
  // A new, unsaved document in `target` with this document's items.
  LNSTATUS CopyToDatabase(const LNDatabase& target, LNDocument* copy) const;

 private:
  std::vector<std::string> GetItemTextList(const char* name) const;
};

class LNNoteArray {
 public:
  LNINT GetCount() const { return static_cast<LNINT>(notes_.size()); }
  LNNote operator[](LNINT index) const { return notes_.at(static_cast<size_t>(index)); }
  void Add(const LNNote& note) { notes_.push_back(note); }
  void Append(const LNNoteArray& other) {
    notes_.insert(notes_.end(), other.notes_.begin(), other.notes_.end());
  }
  void RemoveAll() { notes_.clear(); }
  LNBOOL Contains(NOTEID id) const;
  void Remove(NOTEID id);

 private:
  std::vector<LNNote> notes_;
};

// A selection formula: one or more Form="name" terms joined by "|".
class LNFormula {
 public:
  LNFormula() = default;
  explicit LNFormula(const LNString& text) : text_(text) {}
  const LNString& GetText() const { return text_; }
  // Whether the note matches; throws (or returns) LNERR_FORMULA for a formula it cannot read.
  LNSTATUS Evaluate(const LNNote& note, LNBOOL* matches) const;

 private:
  LNString text_;
};

class LNViewFolder {
 public:
  LNSTATUS Open(LNINT options = 0);
  LNSTATUS Close();
  LNString GetName() const;
  NOTEID GetNoteID() const;
  LNBOOL IsDeleted() const;
  LNINT GetEntryCount() const;
  LNSTATUS GetNotes(LNNoteArray* out) const;
  LNSTATUS AddDocument(const LNNote& note);
  LNSTATUS RemoveDocument(const LNNote& note);

 private:
  friend class LNDatabase;
  std::shared_ptr<lnstandin::Store> store_;
  NOTEID id_ = 0;
  bool open_ = false;
};

class LNForm {
 public:
  LNString GetName() const { return name_; }
  // The aliases joined by "|", as the form's design holds them.
  LNString GetAlias() const { return alias_; }
  LNSTATUS Open(LNINT options = 0);

 private:
  friend class LNDatabase;
  friend class LNDocument;
  LNString name_, alias_;
};

class LNDatabase {
 public:
  LNDatabase() = default;
  LNSTATUS Open(LNINT options = 0);
  LNSTATUS Close();
  LNBOOL IsOpen() const;
  LNString GetFilepath() const;
  LNString GetServer() const { return server_; }

  LNSTATUS Search(const LNFormula& selection, LNNoteArray* out);
  // Documents changed since `since` (any time for a wildcard), deletion stubs included.
  LNSTATUS GetModifiedNotes(const LNDatetime& since, LNNoteArray* out);
  LNSTATUS GetNote(NOTEID id, LNNote* out);
  LNSTATUS GetDocument(const LNString& universalId, LNDocument* out);
  LNSTATUS CreateDocument(LNDocument* out, const LNString& form = "");
  // Leaves a deletion stub that GetModifiedNotes reports.
  LNSTATUS DeleteDocument(LNDocument* doc);
  LNSTATUS GetDatabaseID(std::uint32_t* low, std::uint32_t* high) const;
  LNSTATUS GetDataLastModified(LNDatetime* out) const;

  LNSTATUS GetFolders(std::vector<LNViewFolder>* out) const;
  LNSTATUS GetViewFolder(const LNString& name, LNViewFolder* out) const;
  LNSTATUS GetViewFolder(NOTEID id, LNViewFolder* out) const;
  LNSTATUS CreateFolder(const LNString& name, LNViewFolder* out);
  LNSTATUS GetForm(const LNString& name, LNForm* out) const;

  LNSTATUS GetUnreadList(const LNString& user, LNNoteArray* out, LNBOOL update = 0) const;
  LNSTATUS UpdateUnreadList(const LNString& user = "");
  LNSTATUS SetUnreadList(const LNString& user, const LNNoteArray& unread, LNBOOL update = 1);

 private:
  friend class LNNotesSession;
  friend class LNDocument;
  std::string path_;
  LNString server_;
  std::shared_ptr<lnstandin::Store> store_;
};

class LNInternational {
 public:
  int GetTimeZone() const { return zone_; }
  LNBOOL GetIsDST() const { return dst_; }

 private:
  friend class LNNotesSession;
  int zone_ = 0;
  LNBOOL dst_ = 0;
};

class LNNotesSession {
 public:
  LNNotesSession() = default;
  ~LNNotesSession();
  LNNotesSession(const LNNotesSession&) = delete;
  LNNotesSession& operator=(const LNNotesSession&) = delete;

  // Reads the Notes.ini at `iniPath`: [Notes] Directory (the data directory; default the ini's
  // own folder), MailFile (default "mail.nsf"), UserName (a canonical name), TimeZone and DST.
  LNSTATUS Init(int argc, char** argv, const char* iniPath, LNINT apiVersion = 200);
  LNSTATUS Term(LNINT options = 0);
  LNBOOL IsInitialized() const { return initialized_; }

  LNDatetime GetCurrentDatetime() const;
  LNSTATUS GetInternational(LNInternational* out) const;
  LNString GetUserName() const { return userName_; }

  // "Names" and "mail\\user.nsf" alike; ".nsf" is added to a name without an extension. A server
  // name selects the sub-folder "servers\\<server>" of the data directory.
  LNSTATUS GetDatabase(const LNString& path, LNDatabase* out, const LNString& server = "") const;
  LNSTATUS GetMailDatabase(LNDatabase* out) const;

  // "John Smith/Sales/Acme" <-> "CN=John Smith/OU=Sales/O=Acme"; other texts are left alone.
  LNSTATUS CanonicalizeName(const LNString& name, LNString* out) const;
  LNSTATUS AbbreviateName(const LNString& name, LNString* out) const;

 private:
  bool initialized_ = false;
  std::string dataDirectory_;
  std::string mailFile_;
  LNString userName_;
  int zone_ = 0;
  LNBOOL dst_ = 0;
};
