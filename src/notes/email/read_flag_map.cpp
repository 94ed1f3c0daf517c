// The read-flag map and the bytes of its snapshot file.

#include "notes/email/read_flag_map.h"

#include "base/byte_reader.h"
#include "base/byte_writer.h"

namespace tess::notes {

const ReadFlagRecord* ReadFlagMap::find(std::uint32_t noteId) const {
  const auto it = records_.find(noteId);
  return it == records_.end() ? nullptr : &it->second;
}

std::vector<std::uint8_t> ReadFlagMap::encode() const {
  ByteWriter out;
  out.u32le(static_cast<std::uint32_t>(kSnapshotVersion));
  out.u32le(static_cast<std::uint32_t>(records_.size()));
  for (const auto& [id, r] : records_) {
    out.u32le(static_cast<std::uint32_t>(r.folderId));
    out.u32le(r.noteId);
    out.u8(r.read);
    out.u32le(static_cast<std::uint32_t>(r.modifiedAt));
  }
  return out.take();
}

bool ReadFlagMap::decode(std::span<const std::uint8_t> bytes) {
  records_.clear();
  ByteReader in(bytes);
  in.skip(4);  // the version
  const auto count = in.i32le();
  // The count must describe the file exactly: a damaged count never drives the reads below.
  const std::size_t size = in.remaining();
  if (!count || *count < 0 || size % sizeof(ReadFlagRecord) != 0 ||
      size / sizeof(ReadFlagRecord) != static_cast<std::size_t>(*count))
    return false;
  for (std::int32_t i = 0; i < *count; ++i) {
    const auto folder = in.i32le();
    const auto note = in.u32le();
    const auto read = in.u8();
    const auto modified = in.i32le();
    if (!folder || !note || !read || !modified) break;
    records_.try_emplace(*note, ReadFlagRecord{*folder, *note, *read, *modified});
  }
  if (in.failed()) records_.clear();
  return !in.failed();
}

}  // namespace tess::notes
