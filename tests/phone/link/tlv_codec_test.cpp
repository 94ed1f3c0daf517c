// The parameter codec against the protocol's byte examples.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "phone/fields/field_value.h"
#include "phone/link/apdu/tlv_codec.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::uint8_t kEvent = 7;

std::optional<Bytes> encode(std::uint8_t cls, std::uint8_t tag, const Bytes& host, std::size_t room = 1024) {
  Bytes out(room, 0xEE);
  std::uint8_t length = 0xAA;
  if (!FEXCR1_apdu_tlv_codec(cls, apdu::kCodecAction, apdu::kCodecEncode, tag, host, &length, out)) {
    EXPECT_EQ(length, 0xAA) << "a refusal leaves the length alone";
    return std::nullopt;
  }
  out.resize(length);
  return out;
}

std::optional<Bytes> decode(std::uint8_t cls, std::uint8_t op, std::uint8_t tag, const Bytes& wire) {
  Bytes out(1024, 0xEE);
  auto length = static_cast<std::uint8_t>(wire.size());
  if (!FEXCR1_apdu_tlv_codec(cls, op, apdu::kCodecDecode, tag, wire, &length, out)) return std::nullopt;
  out.resize(length);
  return out;
}

Bytes fieldImage(const CTS_PUDS_FIELD& field) {
  Bytes image(sizeof field);
  std::memcpy(image.data(), &field, sizeof field);
  return image;
}

TEST(TlvCodec, EncodesTheProtocolExamples) {
  EXPECT_EQ(encode(31, 128, {0x04, 0x03, 0x02, 0x01}), (Bytes{0x01, 0x02, 0x03, 0x04}));

  // Section 1, bImport 0, SyncMode present (1), SyncStamp present (0x12345678).
  EXPECT_EQ(encode(31, 129, {0x01, 0x00, 0x01, 0x01, 0x01, 0x78, 0x56, 0x34, 0x12}),
            (Bytes{0x01, 0x00, 0x85, 0x01, 0x86, 0x12, 0x34, 0x56, 0x78}));
  // Absent optional items take their whole host room and write nothing.
  EXPECT_EQ(encode(31, 129, {0x01, 0x01, 0x00, 0x09, 0x00, 0x1, 0x2, 0x3, 0x4}), (Bytes{0x01, 0x01}));

  EXPECT_EQ(encode(25, 44, {}), Bytes{});
}

TEST(TlvCodec, AFieldRecordGoesToTheWireAndBack) {
  CTS_PUDS_FIELD field{};
  field.fieldId = 5;
  field.hasText = 1;
  field.textCount = 2;
  field.text[0] = 'A';
  field.text[1] = 'B';
  Bytes host = {0x07};  // session
  const auto record = fieldImage(field);
  host.insert(host.end(), record.begin(), record.end());
  host.push_back(0);  // ActCrit
  EXPECT_EQ(encode(27, 37, host), (Bytes{0x07, 0x65, 0x05, 0x05, 0x3C, 0x02, 0x41, 0x42, 0x00}));

  // Event 31: record ID, the field, more. Wire from the phone, with an unknown member in the
  // structure and an extra byte after the last parameter: both are passed over.
  const Bytes wire = {0x00, 0x00, 0x00, 0x2A, 0x65, 0x06, 0x05, 0x3C, 0x02, 0x41, 0x42, 0x99, 0x01, 0x77};
  const auto image = decode(27, kEvent, 31, wire);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->size(), 4u + 210u + 1u);
  EXPECT_EQ((Bytes(image->begin(), image->begin() + 4)), (Bytes{0x2A, 0, 0, 0}));
  CTS_PUDS_FIELD back;
  std::memcpy(&back, image->data() + 4, sizeof back);
  CTS_PUDS_FIELD expected = field;
  EXPECT_EQ(fieldImage(back), fieldImage(expected));  // presence 0 and zeroes for every absent member
  EXPECT_EQ(image->back(), 1);
}

TEST(TlvCodec, RefusesWhatBreaksTheRules) {
  // A counted array over its maximum: text of 181 where 180 is the most.
  CTS_PUDS_FIELD field{};
  field.fieldId = 4;
  field.hasText = 1;
  field.textCount = 180;
  Bytes host = {0x01};
  auto record = fieldImage(field);
  host.insert(host.end(), record.begin(), record.end());
  host.push_back(0);
  EXPECT_TRUE(encode(27, 37, host));
  host[1 + offsetof(CTS_PUDS_FIELD, textCount)] = 181;
  EXPECT_FALSE(encode(27, 37, host));
  Bytes wire = {0x00, 0x00, 0x00, 0x01, 0x65, 0xB7, 0x04, 0x3C, 181};
  wire.resize(wire.size() + 181, 'x');
  wire.push_back(0);
  EXPECT_FALSE(decode(27, kEvent, 31, wire));

  // A structure whose length runs past the bytes that follow.
  EXPECT_FALSE(decode(27, kEvent, 31, {0x00, 0x00, 0x00, 0x01, 0x65, 0x09, 0x05, 0x00}));
  // A mandatory repeated item without its tag.
  EXPECT_FALSE(decode(27, kEvent, 40, {0x99, 0x00, 0x00}));
  // An output without room is refused, never overrun.
  EXPECT_FALSE(encode(27, 48, {0x01, 0x02, 0x00, 0x00, 0x00}, 4));
  // A host image that ends early.
  EXPECT_FALSE(encode(27, 48, {0x01, 0x02}));
  // A class or tag outside the tables.
  EXPECT_FALSE(encode(30, 128, {0}));
  EXPECT_FALSE(encode(25, 11, {0}));                    // appointments keep no lists
  EXPECT_FALSE(decode(27, kEvent, 128, {0, 0, 0, 1}));  // contacts raise no alarm
}

TEST(TlvCodec, RepeatedItemsByPresence) {
  // Mandatory, empty: tag and a zero count.
  Bytes host(1 + 201 + 1, 0);  // event 40: record IDs, more
  Bytes out(64);
  std::uint8_t length = 0;
  ASSERT_TRUE(FEXCR1_apdu_tlv_codec(27, kEvent, apdu::kCodecEncode, 40, host, &length, out));
  EXPECT_EQ((Bytes(out.begin(), out.begin() + length)), (Bytes{0x66, 0x00, 0x00}));

  // Optional and absent: nothing.
  Bytes listHost(1 + 1 + 1 + 16, 0);  // event 11: result, list ID, optional IDs
  ASSERT_TRUE(FEXCR1_apdu_tlv_codec(27, kEvent, apdu::kCodecEncode, 11, listHost, &length, out));
  EXPECT_EQ((Bytes(out.begin(), out.begin() + length)), (Bytes{0x00, 0x00}));

  // Change-list entries: each element a structure with its own tag and length.
  const auto image =
      decode(26, kEvent, 39, {0x6A, 0x02, 0x69, 0x05, 0, 0, 0, 9, 2, 0x69, 0x05, 0, 0, 1, 0, 1, 0x00});
  ASSERT_TRUE(image);
  ASSERT_EQ(image->size(), 141u + 1u);
  EXPECT_EQ((*image)[0], 2);
  EXPECT_EQ((Bytes(image->begin() + 1, image->begin() + 11)), (Bytes{9, 0, 0, 0, 2, 0, 1, 0, 0, 1}));
  EXPECT_EQ(apdu::hostImageSize(26, kEvent, 39), 142);
}

}  // namespace
