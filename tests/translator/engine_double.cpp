// The engine's translator-interface library as the translator tests need it: the engine's
// records of one side with their outcomes, every call written down, and any ordinal made to
// fail. The state lives in the test program (world.h).
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "contracts/jx_context.h"
#include "world.h"

namespace {

using Word = std::intptr_t;
using tess::test::world;

constexpr int kSanitisePhase = 32;

tess::test::WorldEngine& engine() { return world().engine; }

// Looks the ordinal up in the failures a test has set. The entry stays in place, so the call fails
// again each time, and an entry holding status 0 still ends the call early with 0. Without an
// entry the status is left as it was.
bool failing(int ordinal, JXStatus* status) {
  const auto found = engine().failures.find(ordinal);
  if (found == engine().failures.end()) return false;
  *status = found->second;
  engine().log("failed " + std::to_string(ordinal));
  return true;
}

// A field of the record layout that a record does not carry reads as empty.
const std::string* current(const char* name) {
  // Static, because callers get a pointer to it that has to outlive this call.
  static const std::string empty;
  auto& e = engine();
  if (!name) return nullptr;
  // After InitRecord, reads come from the record being put together, so a field just put can be
  // read back before the record is stored.
  if (e.assembling) {
    const auto found = e.pending.find(name);
    return found == e.pending.end() ? &empty : &found->second;
  }
  // Above the first record (-1) and past the last there is nothing to read; the callers turn the
  // null result into kJxCannotGetPutField.
  if (e.cursor < 0 || e.cursor >= static_cast<int>(e.records.size())) return nullptr;
  const auto& fields = e.records[static_cast<std::size_t>(e.cursor)].fields;
  const auto found = fields.find(name);
  return found == fields.end() ? &empty : &found->second;
}

// Hands out a pointer into the stored text instead of a copy, so it holds only until that field or
// record changes. A negative limit means no limit. Truncation shortens only the length: "Dentist"
// with limit 4 gives length 4, while the pointer still leads to all seven letters.
JXStatus getField(const char* name, std::int32_t* length, const char** value, std::int32_t limit) {
  const std::string* found = current(name);
  if (!found) return kJxCannotGetPutField;
  *value = found->c_str();
  *length = static_cast<std::int32_t>(found->size());
  if (limit >= 0 && *length > limit) {
    *length = limit;
    return kJxValueTruncated;
  }
  return kJxOk;
}

// Collects the field in pending; the list of records does not change until PutRecord. The value is
// taken by its length, so binary values keep their zero bytes. A negative length counts as 0, and
// a second put of the same name replaces the first.
JXStatus putField(const char* name, const char* value, Word length) {
  if (!name) return kJxCannotGetPutField;
  engine().pending[name] =
      std::string(value ? value : "", static_cast<std::size_t>(std::max<Word>(length, 0)));
  return kJxOk;
}

// Moves to a record by its zero-based number and leaves assembling. A number out of range,
// negative or too large, parks the cursor just past the last record: with two records position(2)
// sets 2, and a further step tries 3 and lands on 2 again.
JXStatus position(int cursor) {
  auto& e = engine();
  e.assembling = false;
  if (cursor < 0 || cursor >= static_cast<int>(e.records.size())) {
    e.cursor = static_cast<int>(e.records.size());
    return kJxEngineNoMoreRecords;
  }
  e.cursor = cursor;
  return kJxOk;
}

// Answers the calls the translator is not expected to make. The log line tells which one came, and
// the status is -1.
JXStatus refuse(const char* name) {
  engine().log(std::string("unexpected ") + name);
  return -1;
}

}  // namespace

extern "C" {

// The failure check comes before the log and any change of state, here and in the calls below that
// have one, so a failed call leaves nothing but its "failed" line. Pointers arrive as Word and are
// cast back; a null id is logged as "-".
JXStatus __stdcall StandinJXTIFAcceptOutcome(JXEnvContext*, Word uid) {
  if (JXStatus failed = 0; failing(1, &failed)) return failed;
  engine().log("Accept " + std::to_string(engine().cursor) + " " +
               (uid ? reinterpret_cast<const char*>(uid) : "-"));
  return kJxOk;
}
JXStatus __stdcall StandinJXTIFCloneRecord(JXEnvContext*) { return refuse("CloneRecord"); }
JXStatus __stdcall StandinJXTIFClose(JXEnvContext*) {
  if (JXStatus failed = 0; failing(3, &failed)) return failed;
  engine().log("Close");
  return kJxOk;
}
JXStatus __stdcall StandinJXTIFCloseFileInitially(JXEnvContext*) { return refuse("CloseFileInitially"); }
JXStatus __stdcall StandinJXTIFCreate(JXEnvContext*, Word, Word count) {
  if (JXStatus failed = 0; failing(5, &failed)) return failed;
  engine().log("Create " + std::to_string(count));
  return kJxOk;
}
JXStatus __stdcall StandinJXTIFDefFieldEx(JXEnvContext*, Word, Word, Word, Word, Word, Word, Word) {
  return refuse("DefFieldEx");
}
JXStatus __stdcall StandinJXTIFDefFieldN(JXEnvContext*, Word number, Word) {
  if (JXStatus failed = 0; failing(7, &failed)) return failed;
  engine().log("DefField " + std::to_string(number));
  return kJxOk;
}
JXStatus __stdcall StandinJXTIFEndLoad(JXEnvContext*) {
  if (JXStatus failed = 0; failing(8, &failed)) return failed;
  engine().log("EndLoad");
  return kJxOk;
}
JXStatus __stdcall StandinJXTIFExportEnd(JXEnvContext*) {
  if (JXStatus failed = 0; failing(9, &failed)) return failed;
  engine().log("ExportEnd");
  return kJxOk;
}
JXStatus __stdcall StandinJXTIFExportInit(JXEnvContext*) {
  if (JXStatus failed = 0; failing(10, &failed)) return failed;
  engine().log("ExportInit");
  return kJxOk;
}
JXStatus __stdcall StandinJXTIFFanItem(JXEnvContext*, Word fan) {
  if (JXStatus failed = 0; failing(11, &failed)) return failed;
  engine().log("FanItem " + std::to_string(engine().cursor) + " " + std::to_string(fan));
  return kJxOk;
}
JXStatus __stdcall StandinJXTIFFeatureSet(JXEnvContext*, Word a, Word b) {
  if (JXStatus failed = 0; failing(12, &failed)) return failed;
  engine().log("FeatureSet " + std::to_string(a) + " " + std::to_string(b));
  return kJxOk;
}
// A name that is not listed in changed answers 1, so a test lists just the fields that should
// answer otherwise. A null name is looked up as the empty name.
JXStatus __stdcall StandinJXTIFFieldChanged(JXEnvContext*, Word name) {
  if (JXStatus failed = 0; failing(13, &failed)) return failed;
  const auto found = engine().changed.find(name ? reinterpret_cast<const char*>(name) : "");
  return found == engine().changed.end() ? 1 : found->second;
}
JXStatus __stdcall StandinJXTIFGetAndCopyField(JXEnvContext*, Word name, Word, Word size, Word buffer) {
  if (JXStatus failed = 0; failing(14, &failed)) return failed;
  const std::string* found = current(reinterpret_cast<const char*>(name));
  auto* length = reinterpret_cast<std::int32_t*>(size);
  if (!found) return kJxCannotGetPutField;
  // The size goes both ways: on entry the room in the buffer with the closing zero, on return the
  // bytes copied without it. With room 5, "Dentist" is copied as "Dent", the size becomes 4 and
  // the status is kJxValueTruncated.
  const std::int32_t room = *length;
  // Without this check a room of 0 would make room - 1 negative, which turns into a huge unsigned
  // count for the copy.
  if (room <= 0) return kJxValueTruncated;
  const auto copied = std::min<std::size_t>(found->size(), static_cast<std::size_t>(room - 1));
  std::memcpy(reinterpret_cast<char*>(buffer), found->data(), copied);
  reinterpret_cast<char*>(buffer)[copied] = '\0';
  *length = static_cast<std::int32_t>(copied);
  return copied < found->size() ? kJxValueTruncated : kJxOk;
}
JXStatus __stdcall StandinJXTIFGetField(JXEnvContext*, Word name, Word, Word length, Word value) {
  if (JXStatus failed = 0; failing(15, &failed)) return failed;
  return getField(reinterpret_cast<const char*>(name), reinterpret_cast<std::int32_t*>(length),
                  reinterpret_cast<const char**>(value), -1);
}
JXStatus __stdcall StandinJXTIFGetFieldAttributes(JXEnvContext*, Word, Word, Word, Word) {
  return refuse("GetFieldAttributes");
}
JXStatus __stdcall StandinJXTIFGetFieldName(JXEnvContext*, Word, Word) { return refuse("GetFieldName"); }
JXStatus __stdcall StandinJXTIFGetOutcome(JXEnvContext*, Word mask) {
  if (JXStatus failed = 0; failing(18, &failed)) return failed;
  auto& e = engine();
  const bool in = e.cursor >= 0 && e.cursor < static_cast<int>(e.records.size());
  *reinterpret_cast<std::uint32_t*>(mask) = in ? e.records[static_cast<std::size_t>(e.cursor)].outcome : 0;
  return kJxOk;
}
JXStatus __stdcall StandinJXTIFGotoRecord(JXEnvContext*, Word number) {
  if (JXStatus failed = 0; failing(19, &failed)) return failed;
  return position(static_cast<int>(number));
}
JXStatus __stdcall StandinJXTIFHowManyField(JXEnvContext*, Word) { return refuse("HowManyField"); }
JXStatus __stdcall StandinJXTIFHowManyRecords(JXEnvContext*, Word count) {
  if (JXStatus failed = 0; failing(21, &failed)) return failed;
  *reinterpret_cast<std::int32_t*>(count) = static_cast<std::int32_t>(engine().records.size());
  return kJxOk;
}
JXStatus __stdcall StandinJXTIFImportEnd(JXEnvContext*) {
  if (JXStatus failed = 0; failing(22, &failed)) return failed;
  engine().log("ImportEnd");
  return kJxOk;
}
JXStatus __stdcall StandinJXTIFImportInit(JXEnvContext*) {
  if (JXStatus failed = 0; failing(23, &failed)) return failed;
  engine().log("ImportInit");
  return kJxOk;
}
JXStatus __stdcall StandinJXTIFInit(JXEnvContext*, Word, Word) { return refuse("Init"); }
// Fields left over from a record that was never put are dropped here, and from now on reads see
// pending instead of the record at the cursor.
JXStatus __stdcall StandinJXTIFInitRecord(JXEnvContext*) {
  if (JXStatus failed = 0; failing(25, &failed)) return failed;
  engine().pending.clear();
  engine().assembling = true;
  return kJxOk;
}
// The return value is the answer itself, 1 or 0; a failure set by a test comes back through the
// same value.
JXStatus __stdcall StandinJXTIFItemIsRecurring(JXEnvContext*) {
  if (JXStatus failed = 0; failing(26, &failed)) return failed;
  auto& e = engine();
  const bool in = e.cursor >= 0 && e.cursor < static_cast<int>(e.records.size());
  return in && e.records[static_cast<std::size_t>(e.cursor)].recurring ? 1 : 0;
}
JXStatus __stdcall StandinJXTIFNewEpoch(Word, const char*, Word, Word) { return kJxOk; }
JXStatus __stdcall StandinJXTIFNextRecord(JXEnvContext*) {
  if (JXStatus failed = 0; failing(28, &failed)) return failed;
  return position(engine().cursor + 1);
}
JXStatus __stdcall StandinJXTIFPriorityToDisplay(JXEnvContext*, Word, Word, Word) {
  return refuse("Priority");
}
JXStatus __stdcall StandinJXTIFPutField(JXEnvContext*, Word name, Word value, Word length) {
  if (JXStatus failed = 0; failing(30, &failed)) return failed;
  return putField(reinterpret_cast<const char*>(name), reinterpret_cast<const char*>(value), length);
}
JXStatus __stdcall StandinJXTIFPutFieldEx(JXEnvContext*, Word name, Word value, Word length, Word, Word) {
  if (JXStatus failed = 0; failing(31, &failed)) return failed;
  return putField(reinterpret_cast<const char*>(name), reinterpret_cast<const char*>(value), length);
}
// While sanitising, a record goes back in place of the one read; otherwise it is added.
JXStatus __stdcall StandinJXTIFPutRecord(JXEnvContext*) {
  if (JXStatus failed = 0; failing(32, &failed)) return failed;
  auto& e = engine();
  const bool inPlace =
      e.phase == kSanitisePhase && e.cursor >= 0 && e.cursor < static_cast<int>(e.records.size());
  if (inPlace) {
    // Replaces the whole set of fields, so a field that was not put again disappears, while the
    // record's outcome and recurring mark stay.
    e.records[static_cast<std::size_t>(e.cursor)].fields = e.pending;
  } else {
    // The new record takes the outcome the test set in putOutcome. The cursor does not move; if it
    // was parked past the end, it now stands on the added record.
    e.records.push_back({e.pending, e.putOutcome});
  }
  e.log(inPlace ? "Sanitised" : "PutRecord");
  e.pending.clear();
  e.assembling = false;
  // Success here is kJxEngineRecordStored, not kJxOk, so a caller has to expect that status for a
  // stored record.
  return kJxEngineRecordStored;
}
JXStatus __stdcall StandinJXTIFReadNextRecord(JXEnvContext*) {
  if (JXStatus failed = 0; failing(33, &failed)) return failed;
  // Moves on as NextRecord does, but pending is cleared as well, even when there is no further
  // record.
  const JXStatus status = position(engine().cursor + 1);
  engine().pending.clear();
  return status;
}
JXStatus __stdcall StandinJXTIFReadRecord(JXEnvContext*) {
  if (JXStatus failed = 0; failing(34, &failed)) return failed;
  // Reads at the cursor without moving on. Above the first record, where the cursor is -1, the
  // maximum turns that into record 0.
  return position(std::max(engine().cursor, 0));
}
JXStatus __stdcall StandinJXTIFReadRecordNum(JXEnvContext*, Word) { return refuse("ReadRecordNum"); }
JXStatus __stdcall StandinJXTIFRecordNum(JXEnvContext*, Word number) {
  *reinterpret_cast<std::int32_t*>(number) = engine().cursor;
  return kJxOk;
}
JXStatus __stdcall StandinJXTIFRejectOutcome(JXEnvContext*, Word code) {
  if (JXStatus failed = 0; failing(37, &failed)) return failed;
  engine().log("Reject " + std::to_string(engine().cursor) + " " + std::to_string(code));
  return kJxOk;
}
JXStatus __stdcall StandinJXTIFRemoveRecord(JXEnvContext*, Word) { return refuse("RemoveRecord"); }
JXStatus __stdcall StandinJXTIFReopenFile(JXEnvContext*) { return refuse("ReopenFile"); }
JXStatus __stdcall StandinJXTIFSetPositionAboveTopRecord(JXEnvContext*) {
  if (JXStatus failed = 0; failing(40, &failed)) return failed;
  // With -1 the next step forward lands on record 0.
  engine().cursor = -1;
  engine().assembling = false;
  return kJxOk;
}
JXStatus __stdcall StandinJXTIFSetReconcile(JXEnvContext*, Word value) {
  if (JXStatus failed = 0; failing(41, &failed)) return failed;
  engine().log("SetReconcile " + std::to_string(value));
  return kJxOk;
}
// The phase stays in force until the next call and decides whether PutRecord may replace a record.
// A failure set for ordinal 42 leaves the former phase in place.
JXStatus __stdcall StandinJXTIFStartNextPhase(JXEnvContext*, Word phase) {
  if (JXStatus failed = 0; failing(42, &failed)) return failed;
  engine().phase = static_cast<int>(phase);
  engine().log("Phase " + std::to_string(phase));
  return kJxOk;
}
JXStatus __stdcall StandinJXTIFSyncFinishUpAndClose(JXEnvContext*) { return refuse("SyncFinishUpAndClose"); }
JXStatus __stdcall StandinJXTIFSyncInit(JXEnvContext*, Word, Word) { return refuse("SyncInit"); }
JXStatus __stdcall StandinJXTIFWipeOutHistory(JXEnvContext*) { return refuse("WipeOutHistory"); }
JXStatus __stdcall StandinJXTIFPutSpecialRecord(JXEnvContext*, Word, Word, Word) {
  return refuse("PutSpecial");
}
JXStatus __stdcall StandinJXTIFFindNextRecord(JXEnvContext*, Word, Word, Word) { return refuse("FindNext"); }
JXStatus __stdcall StandinJXTIFFormatRepeatPattern(JXEnvContext*, Word, Word, Word) {
  return refuse("Format");
}
// The incoming size is read as the limit before getField writes the real length to the same place,
// so the caller has to set it before each call. GetField passes -1 and ignores what the length
// held.
JXStatus __stdcall StandinJXTIFGetField2(JXEnvContext*, Word name, Word, Word, Word, Word length,
                                         Word value) {
  if (JXStatus failed = 0; failing(49, &failed)) return failed;
  auto* size = reinterpret_cast<std::int32_t*>(length);
  return getField(reinterpret_cast<const char*>(name), size, reinterpret_cast<const char**>(value), *size);
}
// Accepts the message without writing it down, so the translator's own messages do not mix with
// the recorded calls.
JXStatus __stdcall StandinJXTIFLog(JXEnvContext*, Word, Word, Word) { return kJxOk; }
JXStatus __stdcall StandinJXTIFSkipRecordSet(JXEnvContext*, Word, Word) { return refuse("SkipRecordSet"); }
JXStatus __stdcall StandinJXTIFSyncFinishUpAndCloseButDontCommitNewHistoryFile(JXEnvContext*, Word) {
  return refuse("SyncFinishUpAndCloseButDontCommit");
}
JXStatus __stdcall StandinJXTIFPutTweakedRecord(JXEnvContext*) { return refuse("PutTweaked"); }
JXStatus __stdcall StandinJXTIFPrepareToTweakRecord(JXEnvContext*) { return refuse("PrepareToTweak"); }

}  // extern "C"
