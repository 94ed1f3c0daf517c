// The vocabulary of the phone protocol: per object class its actions and events, each with its
// ordered parameter items, a dictionary of parameter descriptors and a table of structures.
// Private to the codec.
#pragma once

#include <cstdint>
#include <span>

namespace apdu {

// Bits 7-6 of a descriptor's kind-and-size byte; bits 3-0 are the size of a value or element.
enum CodecKind : std::uint8_t {
  kKindValue = 0x00,
  kKindCounted = 0x40,
  kKindStructure = 0x80,
  kKindRepeated = 0xC0,
};
inline constexpr std::uint8_t kKindMask = 0xC0;
inline constexpr std::uint8_t kSizeMask = 0x0F;
inline constexpr std::uint8_t kItemOptional = 0x01;

struct CodecItem {
  std::uint8_t descriptor;  // index into the class's dictionary
  std::uint8_t flags;       // kItemOptional
};

struct CodecDescriptor {
  std::uint8_t wireTag;
  std::uint8_t kindSize;
  std::uint8_t sub;      // structure index, or the element's descriptor index of a repeated item
  std::uint8_t maximum;  // element capacity of a counted or repeated item; 1 for a value
  CodecKind kind() const { return static_cast<CodecKind>(kindSize & kKindMask); }
  int size() const { return kindSize & kSizeMask; }
};

struct CodecStructEntry {
  std::span<const CodecItem> items;
};

struct CodecTagEntry {
  std::uint8_t tag;
  std::span<const CodecItem> items;
};

struct CodecClassEntry {
  std::span<const CodecTagEntry> actions;
  std::span<const CodecTagEntry> events;
  std::span<const CodecDescriptor> descriptors;
  std::span<const CodecStructEntry> structures;
};

// The row of an object class; empty lists for a class that is not in the protocol.
const CodecClassEntry& codecClass(std::uint8_t objectClass);

}  // namespace apdu
