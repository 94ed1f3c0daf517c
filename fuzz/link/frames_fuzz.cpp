// Any bytes from the phone, cut into frames as the serial reader cuts them and judged one after
// another by the link, in every link state. The link's numbers must stay in range and every
// frame it queues in answer must be whole.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "phone/link/plp/plp_link.h"

namespace {

struct Checker : plp::LinkActions {
  void queueFrame(const CPLPFrame& frame) override {
    if (!plp::Checksum(frame.bytes()) || frame.length > plp::kMaxFrameSize) std::abort();
  }
  void purgeIFrame(std::uint8_t ns) override {
    if (ns >= plp::kSequenceModulus) std::abort();
  }
  void purgeIFramesOnFlowControl(std::uint8_t) override {}
  bool resetSentFlagOnNack(std::uint8_t nr) override { return nr & 1; }
};

// The length of the next frame as the serial reader would take it, or 0 to skip a byte.
std::size_t nextFrameLength(std::span<const std::uint8_t> in) {
  if (in.size() < 3) return in.size();
  const auto* row = plp::findCommand(in[1]);
  if (!row) return 3;
  if (!row->hasLengthField) return std::min<std::size_t>(in.size(), 3 + row->bytesAfterThree);
  if (in.size() < 5) return in.size();
  const std::size_t length = (in[3] << 8) | in[4];
  return std::min(in.size(), length + 6);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  plp::LinkFields link;
  link.state = static_cast<PLPState>(data[0] % 5);
  Checker actions;
  std::span<const std::uint8_t> rest(data + 1, size - 1);
  std::uint32_t number = 0;
  while (!rest.empty()) {
    const std::size_t length = nextFrameLength(rest);
    CPLPFrame frame;
    if (frame.Assign(rest.first(length), ++number)) {
      const auto out = plp::AnalyzeReceivedPacket(link, frame, actions, "Clt");
      if (out.addToReceiveQueue && !out.accepted) std::abort();
    }
    if (link.ns >= plp::kSequenceModulus) std::abort();
    if (link.maxFrameSize > plp::kOfferedMaxFrameSize || link.window > plp::kOfferedWindow) std::abort();
    rest = rest.subspan(length);
  }
  return 0;
}
