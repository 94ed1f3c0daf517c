// Parameters from the phone through the codec. Whatever decodes must encode again, and the
// encoding must decode to the same host image: the two walks agree on every table.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "phone/link/apdu/tlv_codec.h"

namespace {

constexpr std::uint8_t kClasses[] = {25, 26, 27, 31};
constexpr std::uint8_t kEvent = 7;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::uint8_t cls = kClasses[data[0] % 4];
  const std::uint8_t operation = (data[1] & 1) ? apdu::kCodecAction : kEvent;
  const std::uint8_t tag = data[2];
  const std::span<const std::uint8_t> wire(data + 3, size - 3);

  std::vector<std::uint8_t> image(1024);
  auto length = static_cast<std::uint8_t>(wire.size() > 255 ? 255 : wire.size());
  if (!FEXCR1_apdu_tlv_codec(cls, operation, apdu::kCodecDecode, tag, wire, &length, image)) return 0;
  image.resize(length);
  if (apdu::hostImageSize(cls, operation, tag) != static_cast<int>(image.size())) std::abort();

  std::vector<std::uint8_t> again(255);
  std::uint8_t written = 0;
  if (!FEXCR1_apdu_tlv_codec(cls, operation, apdu::kCodecEncode, tag, image, &written, again)) std::abort();
  again.resize(written);

  std::vector<std::uint8_t> second(1024);
  std::uint8_t secondLength = written;
  if (!FEXCR1_apdu_tlv_codec(cls, operation, apdu::kCodecDecode, tag, again, &secondLength, second))
    std::abort();
  second.resize(secondLength);
  if (second != image) std::abort();
  return 0;
}
