// The codec's two walks over a tag's item list: host image to wire bytes, and back.
#include "phone/link/apdu/tlv_codec.h"

#include <array>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "phone/link/apdu/codec_tables.h"

namespace apdu {
namespace {

const CodecTagEntry* findTag(std::span<const CodecTagEntry> list, std::uint8_t tag) {
  for (const auto& entry : list)
    if (entry.tag == tag) return &entry;
  return nullptr;
}

const CodecTagEntry* findEntry(const CodecClassEntry& cls, std::uint8_t operation, std::uint8_t tag) {
  return findTag(operation == kCodecAction ? cls.actions : cls.events, tag);
}

bool isOptional(const CodecItem& item) { return (item.flags & kItemOptional) != 0; }

// The host form's size of one descriptor, and of an item list.
int hostSize(const CodecClassEntry& cls, const CodecDescriptor& d);

int hostSize(const CodecClassEntry& cls, std::span<const CodecItem> items) {
  int total = 0;
  for (const auto& item : items)
    total += (isOptional(item) ? 1 : 0) + hostSize(cls, cls.descriptors[item.descriptor]);
  return total;
}

int hostSize(const CodecClassEntry& cls, const CodecDescriptor& d) {
  switch (d.kind()) {
    case kKindValue:
      return d.size();
    case kKindCounted:
      return 1 + d.maximum * d.size();
    case kKindStructure:
      return hostSize(cls, cls.structures[d.sub].items);
    case kKindRepeated:
      return 1 + d.maximum * hostSize(cls, cls.descriptors[d.sub]);
  }
  return 0;
}

std::uint32_t readNumber(tess::ByteReader& in, int size, bool bigEndian) {
  std::uint32_t v = 0;
  const auto bytes = in.bytes(static_cast<std::size_t>(size));
  if (!bytes) return 0;
  for (int i = 0; i < size; ++i) {
    const int at = bigEndian ? i : size - 1 - i;
    v = (v << 8) | (*bytes)[static_cast<std::size_t>(at)];
  }
  return v;
}

bool writeNumber(tess::ByteWriter& out, std::uint32_t v, int size, bool bigEndian) {
  switch (size) {
    case 1:
      return out.u8(static_cast<std::uint8_t>(v));
    case 2:
      return bigEndian ? out.u16be(static_cast<std::uint16_t>(v)) : out.u16le(static_cast<std::uint16_t>(v));
    case 4:
      return bigEndian ? out.u32be(v) : out.u32le(v);
  }
  return false;
}

// The bytes of `count` elements of `size` bytes each; neither is ever negative here.
std::size_t slots(int count, int size) {
  return static_cast<std::size_t>(count) * static_cast<std::size_t>(size);
}

std::optional<std::uint8_t> peek(const tess::ByteReader& in) {
  tess::ByteReader copy = in;
  return copy.u8();
}

// ---- Encoding: host image in, wire bytes out. The wire writer's bound is the budget. ----------

class Encoder {
 public:
  explicit Encoder(const CodecClassEntry& cls) : cls_(cls) {}

  bool items(std::span<const CodecItem> list, tess::ByteReader& host, tess::ByteWriter& wire,
             std::size_t capacity) {
    for (const auto& item : list)
      if (!one(item, host, wire, capacity)) return false;
    return true;
  }

 private:
  bool one(const CodecItem& item, tess::ByteReader& host, tess::ByteWriter& wire, std::size_t capacity) {
    const auto& d = cls_.descriptors[item.descriptor];
    if (isOptional(item)) {
      const auto presence = host.u8();
      if (!presence) return false;
      if (*presence != 1) return host.skip(static_cast<std::size_t>(hostSize(cls_, d)));
      return wire.u8(d.wireTag) && form(d, host, wire, capacity);
    }
    const bool tagged = d.kind() == kKindStructure || d.kind() == kKindRepeated;
    if (tagged && !wire.u8(d.wireTag)) return false;
    return form(d, host, wire, capacity);
  }

  // The form of one descriptor, its tag (if any) already written.
  bool form(const CodecDescriptor& d, tess::ByteReader& host, tess::ByteWriter& wire, std::size_t capacity) {
    switch (d.kind()) {
      case kKindValue: {
        const auto v = readNumber(host, d.size(), false);
        return !host.failed() && writeNumber(wire, v, d.size(), true);
      }
      case kKindCounted: {
        const auto count = host.u8();
        if (!count || *count > d.maximum) return false;
        const auto elements = host.bytes(slots(*count, d.size()));
        return elements && wire.u8(*count) && wire.bytes(*elements) &&
               host.skip(slots(d.maximum - *count, d.size()));
      }
      case kKindRepeated: {
        const auto count = host.u8();
        if (!count || *count > d.maximum || !wire.u8(*count)) return false;
        const auto& element = cls_.descriptors[d.sub];
        for (int i = 0; i < *count; ++i) {
          if (element.kind() == kKindStructure && !wire.u8(element.wireTag)) return false;
          if (!form(element, host, wire, capacity)) return false;
        }
        return host.skip(slots(d.maximum - *count, hostSize(cls_, element)));
      }
      case kKindStructure: {
        // Members go to a scratch buffer first so that the length byte can lead them.
        const std::size_t room = capacity - wire.size();
        if (room == 0) return false;
        std::array<std::uint8_t, kMaxWireParameters> scratch{};
        tess::ByteWriter members{std::span(scratch).first(room - 1)};
        if (!items(cls_.structures[d.sub].items, host, members, room - 1)) return false;
        return wire.u8(static_cast<std::uint8_t>(members.size())) &&
               wire.bytes(std::span(scratch).first(members.size()));
      }
    }
    return false;
  }

  const CodecClassEntry& cls_;
};

// ---- Decoding: wire bytes in, host image out. --------------------------------------------------

class Decoder {
 public:
  explicit Decoder(const CodecClassEntry& cls) : cls_(cls) {}

  bool items(std::span<const CodecItem> list, tess::ByteReader& wire, tess::ByteWriter& host) {
    for (const auto& item : list)
      if (!one(item, wire, host)) return false;
    return true;
  }

 private:
  bool one(const CodecItem& item, tess::ByteReader& wire, tess::ByteWriter& host) {
    const auto& d = cls_.descriptors[item.descriptor];
    const bool tagged = d.kind() == kKindStructure || d.kind() == kKindRepeated;
    if (isOptional(item)) {
      if (peek(wire) != d.wireTag)
        return host.u8(0) && host.fill(0, static_cast<std::size_t>(hostSize(cls_, d)));
      if (!host.u8(1)) return false;
      if (!tagged) wire.skip(1);
      return form(d, wire, host);
    }
    if (tagged && (wire.remaining() < 2 || peek(wire) != d.wireTag)) return false;
    return form(d, wire, host);
  }

  bool form(const CodecDescriptor& d, tess::ByteReader& wire, tess::ByteWriter& host) {
    switch (d.kind()) {
      case kKindValue: {
        const auto v = readNumber(wire, d.size(), true);
        return !wire.failed() && writeNumber(host, v, d.size(), false);
      }
      case kKindCounted: {
        const auto count = wire.u8();
        if (!count || *count > d.maximum) return false;
        const auto elements = wire.bytes(slots(*count, d.size()));
        return elements && host.u8(*count) && host.bytes(*elements) &&
               host.fill(0, slots(d.maximum - *count, d.size()));
      }
      case kKindRepeated: {
        wire.skip(1);  // the tag, checked by the caller
        const auto count = wire.u8();
        if (!count || *count > d.maximum || *count > wire.remaining() || !host.u8(*count)) return false;
        const auto& element = cls_.descriptors[d.sub];
        for (int i = 0; i < *count; ++i) {
          if (wire.atEnd()) return false;
          if (element.kind() == kKindStructure && (wire.remaining() < 2 || peek(wire) != element.wireTag))
            return false;
          if (!form(element, wire, host)) return false;
        }
        return host.fill(0, slots(d.maximum - *count, hostSize(cls_, element)));
      }
      case kKindStructure: {
        wire.skip(1);  // the tag, checked by the caller
        const auto length = wire.u8();
        if (!length || *length > wire.remaining()) return false;
        tess::ByteReader members(*wire.bytes(*length));
        // Members past the last known one are skipped with the rest of the length.
        return items(cls_.structures[d.sub].items, members, host);
      }
    }
    return false;
  }

  const CodecClassEntry& cls_;
};

}  // namespace

std::optional<int> hostImageSize(std::uint8_t objectClass, std::uint8_t operation, std::uint8_t tag) {
  const auto& cls = codecClass(objectClass);
  const auto* entry = findEntry(cls, operation, tag);
  if (!entry) return std::nullopt;
  return hostSize(cls, entry->items);
}

}  // namespace apdu

int FEXCR1_apdu_tlv_codec(std::uint8_t objectClass, std::uint8_t operation, std::uint8_t direction,
                          std::uint8_t tag, std::span<const std::uint8_t> input, std::uint8_t* length,
                          std::span<std::uint8_t> output) {
  using namespace apdu;
  if (!length) return kCodecFailure;
  const auto& cls = codecClass(objectClass);
  const auto* entry = findEntry(cls, operation, tag);
  if (!entry) return kCodecFailure;

  bool done = false;
  std::size_t written = 0;
  if (direction == kCodecEncode) {
    tess::ByteReader host(input);
    const auto capacity = std::min<std::size_t>(output.size(), kMaxWireParameters);
    tess::ByteWriter wire(output.first(capacity));
    done = Encoder(cls).items(entry->items, host, wire, capacity);
    written = wire.size();
  } else {
    tess::ByteReader wire(input.first(std::min<std::size_t>(input.size(), *length)));
    tess::ByteWriter host(output);
    done = Decoder(cls).items(entry->items, wire, host);
    written = host.size();
  }
  if (!done) return kCodecFailure;
  *length = static_cast<std::uint8_t>(written);
  return kCodecSuccess;
}
