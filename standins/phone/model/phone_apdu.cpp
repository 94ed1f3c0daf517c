// Reading the client's requests and writing the phone's answers, byte by byte.
//
//   request  00 | id<<6 op | class<<2 | attach 20, detach 00, get attribute, action tag | params
//   reply    00 | 40 op    | class<<2 | reply code | params
//   event    00 | 07       | class<<2 | event tag  | params
// Numbers are big-endian. A field travels as 65 len { field ID, then tagged values: 37 type,
// 38 byte, 39 16-bit, 3A 32-bit, 3B boolean, 67 len {first, second, year16}, 68 len {three
// bytes}, 3C count text, 3D count bytes }.
#include "phone_apdu.h"

#include <optional>

#include "base/byte_reader.h"
#include "base/byte_writer.h"

namespace phone {
namespace {

enum Op : std::uint8_t { kAttach = 0, kDetach = 1, kAction = 4, kGet = 6, kEvent = 7 };
constexpr std::uint8_t kSynchro = 31;
constexpr std::uint8_t kSyncAbortedTag = 0x82;
constexpr std::uint8_t kAlarmTag = 0x80;

// Wire tags.
enum Tag : std::uint8_t {
  // Decimal here, hex in the notes above: tField 101 is 65, tType 55 is 37, tDate 103 is 67.
  tListIds = 10,
  tListName = 11,
  tListItem = 13,
  tField = 101,
  tRecordIds = 102,
  tDate = 103,
  tTime = 104,
  tChange = 105,
  tChanges = 106,
  tFieldIds = 107,
  tType = 55,
  tByte = 56,
  tNumber16 = 57,
  tNumber32 = 58,
  tBoolean = 59,
  tText = 60,
  tBytes = 61,
  tUserId = 131,
  tSyncMode = 133,
  tBeginStamp = 134,
};

// The class sits above two low bits, so class 31 goes out as 7C hex; the operation gets 40 hex to
// mark a reply, turning action 4 into 44.
ApduBytes reply(std::uint8_t op, std::uint8_t cls, std::uint8_t code) {
  return {0x00, static_cast<std::uint8_t>(0x40 | op), static_cast<std::uint8_t>(cls << 2), code};
}

// Writes the four header bytes when made, so callers append only the parameters before take().
class Event {
 public:
  Event(std::uint8_t cls, std::uint8_t tag) {
    out_.bytes(ApduBytes{0x00, kEvent, static_cast<std::uint8_t>(cls << 2), tag});
  }
  tess::ByteWriter& out() { return out_; }
  ApduBytes take() { return out_.take(); }

 private:
  tess::ByteWriter out_;
};

// Expects the tag to have been read already. value_or(0) only keeps the arithmetic going after a
// short read; the failed() check at the end decides whether a value is returned. An unknown tag
// gives none, as its width is not known.
std::optional<FieldValue> readValue(std::uint8_t tag, tess::ByteReader& in) {
  FieldValue v;
  switch (tag) {
    case tByte:
      v.kind = FieldValue::kByte, v.number = in.u8().value_or(0);
      break;
    case tNumber16:
      v.kind = FieldValue::kNumber16, v.number = in.u16be().value_or(0);
      break;
    case tNumber32:
      v.kind = FieldValue::kNumber32, v.number = in.u32be().value_or(0);
      break;
    case tBoolean:
      v.kind = FieldValue::kBoolean, v.number = in.u8().value_or(0);
      break;
    case tDate: {
      if (in.u8() != 4) return std::nullopt;
      const auto first = in.u8(), second = in.u8();
      const auto year = in.u16be();
      v.kind = FieldValue::kDate;
      // Packs the date with the first byte lowest: 5, 12 and year 2001 (07D1) become 07D10C05.
      // writeField unpacks it the same way.
      v.number = first.value_or(0) | (second.value_or(0) << 8) |
                 (static_cast<std::uint32_t>(year.value_or(0)) << 16);
      break;
    }
    case tTime: {
      if (in.u8() != 3) return std::nullopt;
      const auto b = in.bytes(3);
      if (!b) return std::nullopt;
      v.kind = FieldValue::kTime;
      v.number = (*b)[0] | ((*b)[1] << 8) | ((*b)[2] << 16);
      break;
    }
    case tText:
    case tBytes: {
      const auto count = in.u8();
      const auto data = count ? in.text(*count) : std::nullopt;
      if (!data) return std::nullopt;
      v.kind = tag == tText ? FieldValue::kText : FieldValue::kBytes;
      v.data = std::string(*data);
      break;
    }
    default:
      return std::nullopt;
  }
  if (in.failed()) return std::nullopt;
  return v;
}

// A field structure: its ID and its value, when one is present.
struct WireField {
  std::uint8_t id = 0;
  std::optional<FieldValue> value;
};

std::optional<WireField> readField(tess::ByteReader& in) {
  if (in.u8() != tField) return std::nullopt;
  const auto length = in.u8();
  const auto body = length ? in.bytes(*length) : std::nullopt;
  if (!body) return std::nullopt;
  // The field's bytes get a reader of their own, so a value cannot run on into what follows the
  // field, and the outer reader already stands behind it.
  tess::ByteReader f(*body);
  WireField field;
  const auto id = f.u8();
  if (!id) return std::nullopt;
  field.id = *id;
  // The type tag may stand before or after the value, so it is kept aside and attached after the
  // loop. Without a value it is dropped.
  std::optional<std::uint8_t> type;
  while (!f.atEnd()) {
    const auto tag = *f.u8();
    if (tag == tType) {
      type = f.u8();
      continue;
    }
    auto value = readValue(tag, f);
    if (!value) return std::nullopt;
    // The first value wins; later ones must still parse, or the whole field is refused.
    if (!field.value) field.value = std::move(value);
  }
  if (field.value) field.value->dataType = type;
  return field;
}

void writeField(tess::ByteWriter& out, std::uint8_t id, const FieldValue& v) {
  // Built apart because the length goes out ahead of the body. Field 7 holding byte 5 with no type
  // becomes 65 03 07 38 05.
  tess::ByteWriter body;
  body.u8(id);
  if (v.dataType) body.u8(tType), body.u8(*v.dataType);
  switch (v.kind) {
    case FieldValue::kByte:
      body.u8(tByte), body.u8(static_cast<std::uint8_t>(v.number));
      break;
    case FieldValue::kNumber16:
      body.u8(tNumber16), body.u16be(static_cast<std::uint16_t>(v.number));
      break;
    case FieldValue::kNumber32:
      body.u8(tNumber32), body.u32be(v.number);
      break;
    case FieldValue::kBoolean:
      body.u8(tBoolean), body.u8(static_cast<std::uint8_t>(v.number));
      break;
    case FieldValue::kDate:
      body.u8(tDate), body.u8(4), body.u8(static_cast<std::uint8_t>(v.number)),
          body.u8(static_cast<std::uint8_t>(v.number >> 8)),
          body.u16be(static_cast<std::uint16_t>(v.number >> 16));
      break;
    case FieldValue::kTime:
      body.u8(tTime), body.u8(3), body.u8(static_cast<std::uint8_t>(v.number)),
          body.u8(static_cast<std::uint8_t>(v.number >> 8)),
          body.u8(static_cast<std::uint8_t>(v.number >> 16));
      break;
    case FieldValue::kText:
    case FieldValue::kBytes:
      body.u8(v.kind == FieldValue::kText ? tText : tBytes),
          body.u8(static_cast<std::uint8_t>(v.data.size())), body.text(v.data);
      break;
  }
  out.u8(tField);
  out.u8(static_cast<std::uint8_t>(body.size()));
  out.bytes(body.bytes());
}

// Optional tagged numbers at the end of a request: tag, then a number of the tag's width.
std::optional<std::uint32_t> findTagged(tess::ByteReader in, std::uint8_t wanted, int width) {
  while (!in.atEnd()) {
    const auto tag = *in.u8();
    // The width must be known even for tags being passed over: one byte for the sync mode, four
    // for any other. A cut-off number ends the search with nothing.
    const int w = tag == tSyncMode ? 1 : 4;
    const auto v = w == 1 ? std::optional<std::uint32_t>(in.u8()) : in.u32be();
    if (!v || in.failed()) return std::nullopt;
    if (tag == wanted && w == width) return v;
  }
  return std::nullopt;
}

// Carries out one action. The handlers queue events in out_ and return a reply code, which run()
// turns into the reply. It serves a single request, since run() moves the answers out.
class Exchange {
 public:
  Exchange(PhoneModel& model, std::uint8_t cls, std::uint8_t tag, tess::ByteReader params)
      : model_(model), cls_(cls), tag_(tag), in_(params) {}

  std::vector<ApduBytes> run() {
    const std::uint8_t code = cls_ == kSynchro ? synchro() : record();
    // The code is known only after the handler has run and perhaps queued events, so the reply is
    // put in front of them.
    out_.insert(out_.begin(), reply(kAction, cls_, code));
    if (code != kReplyOk) out_.resize(1);  // no event follows a refused action
    return std::move(out_);
  }

 private:
  Event event(std::uint8_t tag) { return Event(cls_, tag); }
  void send(Event& e) { out_.push_back(e.take()); }
  PhoneReply refused() { return kReplyFailed; }

  std::uint8_t synchro() {
    switch (tag_) {
      case 128: {
        const auto dbId = in_.u32be();
        return dbId ? model_.openSync(*dbId) : refused();
      }
      case 129: {
        // Declarators are evaluated left to right, so the section byte is read before the import
        // byte.
        const auto section = in_.u8(), import = in_.u8();
        if (!section || !import) return refused();
        // Both optional numbers are searched from the same position, so their order does not
        // matter; an absent one reaches the model as empty.
        const auto modeAsked = findTagged(in_, tSyncMode, 1);
        const auto stamp = findTagged(in_, tBeginStamp, 4);
        std::optional<std::uint8_t> mode;
        const auto result = model_.beginSynchro(
            *section, *import != 0,
            modeAsked ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(*modeAsked)) : std::nullopt,
            stamp, &mode);
        if (result != kReplyOk) return result;
        auto e = event(128);
        e.out().u8(0);
        if (mode) e.out().u8(tSyncMode), e.out().u8(*mode);
        send(e);
        return kReplyOk;
      }
      case 130: {
        const auto section = in_.u8();
        const auto stamp = in_.u32be();
        return section && stamp ? model_.endSynchro(*section, *stamp) : refused();
      }
      case 131:
        return model_.abortSync();
      case 132:
        return model_.closeSync(findTagged(in_, tUserId, 4));
    }
    return refused();
  }

  std::uint8_t record() {
    // Lists, the memory query and opening a session carry no session number. The other tags begin
    // with one, and its class must equal the class in the header.
    if (tag_ >= 11 && tag_ <= 13) return list();
    if (tag_ == 44) {
      const auto info = model_.memory();
      auto e = event(38);
      e.out().u32be(info.used), e.out().u32be(info.wasted), e.out().u32be(info.avail);
      send(e);
      return kReplyOk;
    }
    if (tag_ == 34) {
      const auto synchro = in_.u8(), reset = in_.u8();
      // Reset is read second, so when it is present synchro is too.
      if (!reset) return refused();
      std::uint8_t session = 0;
      const auto result =
          model_.openSession(static_cast<RecordClass>(cls_), *synchro != 0, *reset != 0, &session);
      if (result != kReplyOk) return result;
      auto e = event(35);
      e.out().u8(session);
      send(e);
      return kReplyOk;
    }
    const auto session = in_.u8();
    if (!session || model_.classOfSession(*session) != static_cast<RecordClass>(cls_)) return refused();
    return recordSession(*session);
  }

  std::uint8_t recordSession(std::uint8_t session) {
    switch (tag_) {
      case 31: {
        const auto id = in_.u32be();
        const auto fieldId = in_.u8();
        FieldValue value;
        if (!fieldId) return refused();
        const auto result = model_.fieldValue(session, *id, *fieldId, &value);
        if (result != kReplyOk) return result;
        auto e = event(31);
        e.out().u32be(*id);
        writeField(e.out(), *fieldId, value);
        e.out().u8(0);
        send(e);
        return kReplyOk;
      }
      case 32: {
        std::uint32_t id = 0;
        bool compact = false;
        const auto result = model_.commit(session, &id, &compact);
        if (result != kReplyOk) return result;
        auto e = event(32);
        e.out().u32be(id), e.out().u8(compact ? 1 : 0);
        send(e);
        return kReplyOk;
      }
      case 35:
        return model_.closeSession(session);
      case 36:
        return model_.cancel(session);
      case 37:
      case 38: {
        // Tag 38 names a record; 37 has no record ID and passes the model an empty one.
        std::optional<std::uint32_t> id;
        if (tag_ == 38) {
          id = in_.u32be();
          if (!id) return refused();
        }
        const auto field = readField(in_);
        const auto actCrit = in_.u8();
        if (!field || !actCrit) return refused();
        // A byte of 1 passes no value, whatever the field held; otherwise the field's own value
        // goes on, which is empty when it carried just an ID.
        return model_.putField(session, id, field->id, *actCrit == 1 ? std::nullopt : field->value);
      }
      case 39: {
        const auto id = in_.u32be();
        bool compact = false;
        const auto result = id ? model_.deleteRecord(session, *id, &compact) : refused();
        if (result != kReplyOk) return result;
        auto e = event(37);
        e.out().u8(compact ? 1 : 0);
        send(e);
        return kReplyOk;
      }
      case 43: {
        const auto result = model_.compact(session);
        if (result != kReplyOk) return result;
        auto e = event(36);
        send(e);
        return kReplyOk;
      }
      case 45: {
        const auto id = in_.u32be();
        return id ? model_.setSynced(session, *id) : refused();
      }
      case 46:
        return changeList(session);
      case 47:
        return idList(session);
      case 48: {
        const auto id = in_.u32be();
        std::vector<std::uint8_t> fields;
        const auto result = id ? model_.fieldsPresent(session, *id, &fields) : refused();
        if (result != kReplyOk) return result;
        // Reaching this point means the ID was read, since a missing one took the refusal above.
        auto e = event(41);
        e.out().u32be(*id), e.out().u8(tFieldIds), e.out().u8(static_cast<std::uint8_t>(fields.size()));
        for (const auto f : fields) e.out().u8(f);
        send(e);
        return kReplyOk;
      }
    }
    return refused();
  }

  // Splits the IDs over as many events as needed, each with a count, the IDs and a flag that is 1
  // while more follow. One ID over the limit makes two events, flagged 1 and 0.
  std::uint8_t idList(std::uint8_t session) {
    std::vector<std::uint32_t> ids;
    const auto result = model_.allIds(session, &ids);
    if (result != kReplyOk) return result;
    std::size_t at = 0;
    // Runs at least once, so an empty list still sends one event with count 0 and flag 0.
    do {
      const auto n = std::min<std::size_t>(PhoneApdu::kIdsPerEvent, ids.size() - at);
      auto e = event(40);
      e.out().u8(tRecordIds), e.out().u8(static_cast<std::uint8_t>(n));
      for (std::size_t i = 0; i < n; ++i) e.out().u32be(ids[at + i]);
      at += n;
      e.out().u8(at < ids.size() ? 1 : 0);
      send(e);
    } while (at < ids.size());
    return kReplyOk;
  }

  // Same paging as idList, so no changes still give one event.
  std::uint8_t changeList(std::uint8_t session) {
    std::vector<ChangeEntry> changes;
    const auto result = model_.changes(session, &changes);
    if (result != kReplyOk) return result;
    std::size_t at = 0;
    do {
      const auto n = std::min<std::size_t>(PhoneApdu::kChangesPerEvent, changes.size() - at);
      auto e = event(39);
      e.out().u8(tChanges), e.out().u8(static_cast<std::uint8_t>(n));
      // Each entry is a tag, the length 5, then four ID bytes and one status byte.
      for (std::size_t i = 0; i < n; ++i)
        e.out().u8(tChange), e.out().u8(5), e.out().u32be(changes[at + i].recordId),
            e.out().u8(changes[at + i].status);
      at += n;
      e.out().u8(at < changes.size() ? 1 : 0);
      send(e);
    } while (at < changes.size());
    return kReplyOk;
  }

  // The list operations answer in their event: result, list ID, then what was asked.
  std::uint8_t list() {
    const auto listId = in_.u8();
    // Only a missing list ID is refused outright. Later failures return kReplyOk, because run()
    // would drop the event that carries their result.
    if (!listId) return refused();
    const auto cls = model_.classOfList(*listId);
    auto e = event(tag_);
    // Appends to the event already begun, so the branches below call it only before they write
    // anything of their own.
    const auto fail = [&] {
      e.out().u8(kReplyFailed), e.out().u8(*listId);
      // Tag 12 has an item ID in this place when it succeeds, so a failure sends 0 there.
      if (tag_ == 12) e.out().u8(0);
      send(e);
      return kReplyOk;
    };
    if (!cls || *cls != static_cast<RecordClass>(cls_)) return fail();
    if (tag_ == 11) {
      std::vector<std::uint8_t> ids;
      model_.listIds(*cls, &ids);
      e.out().u8(0), e.out().u8(*listId), e.out().u8(tListIds),
          e.out().u8(static_cast<std::uint8_t>(ids.size()));
      for (const auto id : ids) e.out().u8(id);
    } else if (tag_ == 12) {
      if (in_.u8() != tListIds || in_.u8() != 1) return fail();
      const auto itemId = in_.u8();
      std::string name;
      if (!itemId || model_.listName(*cls, *itemId, &name) != kReplyOk) return fail();
      e.out().u8(0), e.out().u8(*listId), e.out().u8(*itemId);
      // The outer length covers the inner count byte too: for "Home" the bytes are 0B 05 04, then
      // the text.
      e.out().u8(tListName), e.out().u8(static_cast<std::uint8_t>(name.size() + 1));
      e.out().u8(static_cast<std::uint8_t>(name.size())), e.out().text(name);
    } else {
      if (in_.u8() != tListName) return fail();
      const auto length = in_.u8();
      const auto count = in_.u8();
      const auto name = count ? in_.text(*count) : std::nullopt;
      // The two lengths must agree: 5 outside goes with 4 inside.
      if (!length || !name || *length != *count + 1) return fail();
      std::optional<std::uint8_t> itemId;
      // Without an item tag the model gets no ID; the event reports the ID the model hands back in
      // either case.
      if (in_.u8() == tListItem) itemId = in_.u8();
      std::uint8_t newId = 0;
      if (model_.modifyList(*cls, itemId, std::string(*name), &newId) != kReplyOk) return fail();
      e.out().u8(0), e.out().u8(*listId), e.out().u8(tListItem), e.out().u8(newId);
    }
    send(e);
    return kReplyOk;
  }

  PhoneModel& model_;
  std::uint8_t cls_, tag_;
  tess::ByteReader in_;
  std::vector<ApduBytes> out_;
};

}  // namespace

std::vector<ApduBytes> PhoneApdu::respond(std::span<const std::uint8_t> request) {
  tess::ByteReader in(request);
  const auto header0 = in.u8(), kind = in.u8(), classByte = in.u8(), byte3 = in.u8();
  // A request under four bytes gets no answer at all, not even a failure.
  if (!header0 || !kind || !classByte || !byte3) return {};
  const std::uint8_t op = *kind & 0x3F;
  const std::uint8_t cls = *classByte >> 2;
  if ((*kind >> 6) != 0) return {};  // the phone answers invokes only

  switch (op) {
    case kAttach:
    case kDetach: {
      // Attach and detach only check the class; the model is not told.
      const bool known = cls == kSynchro || cls == kAppointments || cls == kToDos || cls == kContacts;
      return {reply(op, cls, known ? kReplyOk : kReplyFailed)};
    }
    case kGet: {
      auto r = reply(kGet, cls, kReplyOk);
      tess::ByteWriter value;
      value.u32be(*byte3 == 128 ? model_.userId() : model_.dbId());
      r.insert(r.end(), value.bytes().begin(), value.bytes().end());
      // The value was picked before the attribute was checked; anything but 128 or 129 of the
      // synchro class now replaces the reply with a failure and no value.
      if (cls != kSynchro || (*byte3 != 128 && *byte3 != 129)) r = reply(kGet, cls, kReplyFailed);
      return {r};
    }
    case kAction:
      break;
    default:
      return {reply(op, cls, kReplyFailed)};
  }

  std::vector<ApduBytes> answers;
  auto& switches = model_.switches();
  // One shot: the switch is cleared, the request is not run and gets no reply, just the abort
  // event. Attach, detach and get have returned above, so the switch waits for an action.
  if (switches.abort) {
    switches.abort = false;
    Event aborted(kSynchro, kSyncAbortedTag);
    aborted.out().u32be(model_.dbId());
    answers.push_back(aborted.take());
    model_.abortSync();
    return answers;
  }
  // Pending alarms go ahead of the reply, and the counter runs down to 0, so each is sent once.
  for (; switches.alarms > 0; --switches.alarms) {
    Event alarm(kAppointments, kAlarmTag);
    alarm.out().u32be(0);
    answers.push_back(alarm.take());
  }
  // The four header bytes are known to be there, so subspan(4) is within range, empty at the
  // least.
  auto exchanged = Exchange(model_, cls, *byte3, tess::ByteReader(request.subspan(4))).run();
  answers.insert(answers.end(), exchanged.begin(), exchanged.end());
  return answers;
}

}  // namespace phone
