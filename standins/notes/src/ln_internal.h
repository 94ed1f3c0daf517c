// What the pieces of the interface share: the call gate that counts calls, fails the armed one
// and throws when asked to, and the in-memory form of a database file.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "lncpp.h"

namespace lnstandin {

// Every public call starts here: 0 lets it go on; otherwise the injected failure's status (thrown
// instead when throw-all-errors is on).
LNSTATUS enterCall();
// A failure of the current call: thrown when throw-all-errors is on, else returned.
LNSTATUS fail(LNSTATUS status);

// The clock of all sessions, in hundredths since 1970 UTC, and the zone of new values.
long long nowHundredths();
void setSessionZone(int zone, LNBOOL dst);
int sessionZone();
LNBOOL sessionDst();

struct StoredNote {
  NOTEID id = 0;
  std::string unid;  // 32 hexadecimal digits
  bool deleted = false;
  std::string parent;  // universal id of the parent of a response
  LNDatetime created, modified;
  std::vector<LNItem> items;

  const LNItem* find(const std::string& name) const;
};

struct Folder {
  NOTEID id = 0;
  std::string name;
  bool deleted = false;
  std::vector<NOTEID> entries;
};

struct Form {
  std::string name, alias;
};

struct Store {
  std::string path;
  std::uint32_t idLow = 0, idHigh = 0;  // the database identity
  NOTEID nextId = 4;
  long long lastStamp = 0;  // keeps modification times strictly rising
  LNDatetime dataLastModified;
  std::vector<StoredNote> notes;
  std::vector<Folder> folders;
  std::vector<Form> forms;
  std::map<std::string, std::vector<NOTEID>> unread;  // by user name

  StoredNote* find(NOTEID id);
  StoredNote* find(const std::string& unid);
  // Positions in `notes` by id and by upper-case universal id; checked on every use and
  // rebuilt when stale, so that changes to `notes` need not keep them.
  std::unordered_map<NOTEID, std::size_t> byId;
  std::unordered_map<std::string, std::size_t> byUnid;
  void reindex();
  Folder* folder(NOTEID id);
  Folder* folder(const std::string& name);
  NOTEID allocateId();
  std::string newUniversalId(NOTEID id) const;
  // The next modification time, later than every one before it.
  LNDatetime stamp();
  // Replaces the file whole with the store as it stands; false when that failed.
  bool save() const;
  // Records one saved note: a line appended to the journal beside the file, which loading
  // replays and the next whole save folds in.
  bool saveNote(const StoredNote& note) const;
  mutable int journalLines = 0;
};

// The one loaded copy of a file per process; null with `status` set when it cannot be read.
std::shared_ptr<Store> openStore(const std::string& path, LNSTATUS* status);
// Creates an empty database file (for "mail.box"), or opens the one there.
std::shared_ptr<Store> openOrCreateStore(const std::string& path, LNSTATUS* status);
void forgetStores();

struct NoteState {
  std::shared_ptr<Store> store;
  NOTEID id = 0;  // 0 until a new note is first saved
  std::string unid;
  bool open = false;
  bool fresh = false;  // created, never saved
  std::string parent;
  std::vector<LNItem> items;  // the working copy while open
};

std::shared_ptr<NoteState> noteState(const std::shared_ptr<Store>& store, const StoredNote& note);

}  // namespace lnstandin
