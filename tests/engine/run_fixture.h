// Whole runs of jxsync.dll: the emulated phone behind the real connector and data access
// servers, and a PC application behind its plug-in. The engine, its record store, its message
// module and the plug-in are copied into a folder of the test's own, with a tables.vrb that maps
// the PC's contacts to the phone's; the engine keeps JXDATA there.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "contracts/jxsync.h"
#include "entries.h"
#include "phone/connector/com_fixture.h"
#include "phone_model.h"
#include "reconcile.h"
#include "sdk/repeat/repeat_rule.h"

namespace tess::test {

using Fields = jxsync::Fields;

// The PC side of the scenarios: any application whose plug-in the engine drives.
class PcStore {
 public:
  virtual ~PcStore() = default;
  virtual std::string add(const Fields& fields) = 0;
  virtual void change(const std::string& id, const Fields& fields) = 0;
  virtual void remove(const std::string& id) = 0;
  virtual std::map<std::string, Fields> records() = 0;
  // What the application holds, as text that changes with any write the plug-in makes.
  virtual std::string snapshot() = 0;

  // Appointments: one on `day` (a day number), repeating by `rule` when there is one. Nothing
  // when the application holds no such rule.
  virtual std::optional<std::string> addAppointment(const std::string& subject, std::int32_t day,
                                                    const sdk::Recurrence* rule) = 0;
  virtual void changeRule(const std::string& id, const sdk::Recurrence& rule) = 0;
  virtual void removeAppointment(const std::string& id) = 0;
  // The days of the appointments with this subject.
  virtual std::multiset<std::int32_t> appointmentDays(const std::string& subject) = 0;

  // The subjects of the to-dos (section type 4) or appointments (0), and a new one for the first.
  virtual std::multiset<std::string> subjects(int sectionType) = 0;
  virtual void renameFirst(int sectionType, const std::string& subject) = 0;
};

// The double's own switches.
class DoubleSwitches {
 public:
  virtual ~DoubleSwitches() = default;
  virtual void failReading(bool fail) = 0;
  virtual void refuseWrites(const std::string& id) = 0;  // empty: accept every write
};

// The PC side is the plug-in double, or with `organizer` set the built jxxorg32.dll over the
// Organizer file library stand-in, with the field lists of both in tables.vrb and the map that
// the table database derives between them.
class EngineRun : public ComTest {
 public:
  bool organizer = false;
  // Called with the loaded engine once its session is open, before it synchronises.
  std::function<void(HMODULE engine)> beforeTranslate;
  bool notes = false;  // the built jxx_LNts.fil over the Notes stand-in's address book
  // Handed to the engine before each run when set.
  ::jxsync::ProgressCallbackFn progress = nullptr;
  // The date range words of every entry of the next runs.
  std::uint16_t range[3] = {0, 0, 0};
  // The PC file of the next runs, when not the usual one (the double and Organizer only).
  std::string dataFile;

  void SetUp() override;
  void TearDown() override;

  // One synchronisation of contacts; the engine's result.
  int synchronise(bool import = false);
  // One synchronisation of the given phone sections (engine record types) with the PC's file.
  int synchronise(const std::vector<std::int16_t>& sections);
  void forgetHistory();
  // Both stores empty and no history, as before a first run.
  void resetStores();

  std::uint32_t phoneAdd(const std::map<std::uint8_t, std::string>& fields);
  std::uint32_t phoneAdd(int recordClass, const std::map<std::uint8_t, phone::FieldValue>& fields);
  void phoneChange(std::uint32_t id, std::uint8_t field, const std::string& text);
  void phoneChange(int recordClass, std::uint32_t id, std::uint8_t field, const phone::FieldValue& value);
  void phoneRemove(std::uint32_t id, int recordClass = phone::kContacts);
  std::size_t phoneCount();
  // An appointment on the phone on `day`, repeating daily up to `stopDay` when it is given.
  std::uint32_t phoneAppointment(const std::string& subject, std::int32_t day,
                                 std::optional<std::int32_t> stopDay = std::nullopt);
  // The phone's appointments with this subject: day and repeat type of each.
  std::multiset<std::pair<std::int32_t, int>> phoneAppointments(const std::string& subject);

  std::string engineDir_;
  std::string phoneStore_;
  std::unique_ptr<PcStore> pc_;
  DoubleSwitches* double_ = nullptr;  // the double's switches, null for Organizer

 private:
  int run(std::vector<jxsync::Entry> entries);
  std::optional<RegisteredClass> data_, manager_, connect_;
};

}  // namespace tess::test
