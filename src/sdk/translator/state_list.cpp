#include "sdk/translator/state_list.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/handles.h"
#include "base/replace_file.h"
#include "contracts/jx_status.h"

namespace {

constexpr char kSource[] = "sdkstate";
constexpr std::array<std::uint8_t, 11> kMagic = {'J', 'X', 'S', 'T', 'A', 'T', 'E', '2', '0', '0', 0};
constexpr std::size_t kCountOffset = 11;
constexpr std::size_t kSmallestItem = 8;  // an empty id and its state

std::optional<std::vector<std::uint8_t>> readWholeFile(const char* path) {
  tess::UniqueFileHandle file(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::nullopt;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart > MAXDWORD) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.QuadPart));
  DWORD read = 0;
  if (!bytes.empty() &&
      (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
       read != bytes.size()))
    return std::nullopt;
  return bytes;
}

// The engine names files in the ANSI code page, which a path made from char text does not use.
std::optional<std::filesystem::path> ansiPath(const char* path) {
  const int length = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  if (MultiByteToWideChar(CP_ACP, 0, path, -1, wide.data(), length) != length) return std::nullopt;
  wide.pop_back();  // the terminating zero
  return std::filesystem::path(std::move(wide));
}

}  // namespace

StateList::StateList(std::int32_t capacity) : capacity_(std::max(capacity, 0)) { items_.reserve(capacity_); }

int StateList::Clear() {
  items_.clear();
  items_.shrink_to_fit();
  positions_.clear();
  cursor_ = 0;
  capacity_ = 0;
  return 1;
}

std::int32_t StateList::Find(std::string_view id) {
  const auto found = positions_.find(std::string(id));
  if (found == positions_.end()) return -1;
  const auto& at = found->second;
  const auto next = std::lower_bound(at.begin(), at.end(), cursor_);
  cursor_ = next != at.end() ? *next : at.front();
  return cursor_;
}

void StateList::append(std::string id, State state) {
  const auto position = static_cast<std::int32_t>(items_.size());
  positions_[id].push_back(position);
  items_.push_back({std::move(id), state});
}

int StateList::SetState(std::string_view id, State state) {
  const std::int32_t at = Find(id);
  if (at >= 0) {
    items_[at].state = state;
    return 0;
  }
  if (Count() >= capacity_ || id.size() > kMaxIdLength) return 0;
  append(std::string(id), state);
  return 1;
}

int StateList::MarkRemoved(std::string_view id) {
  const std::int32_t at = Find(id);
  if (at < 0) return 0;
  items_[at].state = kRemoved;
  return 1;
}

const char* StateList::First(std::int32_t* state) {
  cursor_ = 0;
  if (items_.empty()) return nullptr;
  if (state) *state = items_.front().state;
  return items_.front().id.c_str();
}

const char* StateList::Next(std::int32_t* state) {
  if (cursor_ >= Count()) return nullptr;
  if (++cursor_ >= Count()) return nullptr;
  if (state) *state = items_[cursor_].state;
  return items_[cursor_].id.c_str();
}

int StateList::Reserve(std::int32_t capacity) {
  if (capacity < Count()) return 0;
  items_.reserve(capacity);
  capacity_ = capacity;
  cursor_ = 0;
  return 1;
}

int StateList::Load(const char* path, std::span<std::uint8_t> userData) {
  if (!path || GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) return 0;
  const auto bytes = readWholeFile(path);
  if (!bytes) return 0;

  tess::ByteReader in(*bytes);
  const auto magic = in.bytes(kMagic.size());
  const auto count = in.u32le();
  const auto userLength = in.u32le();
  if (!magic || !std::equal(magic->begin(), magic->end(), kMagic.begin()) || !count || !userLength)
    return JXUTErrS(kSource, __LINE__, path, 0);

  const auto user = in.bytes(*userLength);
  if (!user) return JXUTErrS(kSource, __LINE__, path, 0);
  std::copy_n(user->begin(), std::min(user->size(), userData.size()), userData.begin());

  // Every item takes at least eight bytes: a count that the file cannot hold is damage.
  if (*count > in.remaining() / kSmallestItem) return JXUTErrSL(kSource, __LINE__, path, *count, 0);
  if (!Reserve(Count() + static_cast<std::int32_t>(*count)))
    return JXUTErr(kSource, __LINE__, kJxNoMemory, 0);

  for (std::uint32_t i = 0; i < *count; ++i) {
    const auto length = in.u32le();
    if (!length || *length > kMaxIdLength) return JXUTErrSL(kSource, __LINE__, path, length.value_or(0), 0);
    const auto id = in.text(*length);
    const auto state = in.u32le();
    if (!id || !state || *state > kRemoved) return JXUTErrSL(kSource, __LINE__, path, state.value_or(0), 0);
    append(std::string(*id), static_cast<State>(*state));
  }
  return 1;
}

int StateList::Save(const char* path, std::span<const std::uint8_t> userData) const {
  if (!path) return 0;
  tess::ByteWriter out;
  out.bytes(kMagic);
  out.u32le(0);
  out.u32le(static_cast<std::uint32_t>(userData.size()));
  out.bytes(userData);
  std::uint32_t written = 0;
  for (const auto& item : items_) {
    if (item.state == kRemoved) continue;
    out.u32le(static_cast<std::uint32_t>(item.id.size()));
    out.text(item.id);
    out.u32le(static_cast<std::uint32_t>(item.state));
    ++written;
  }
  out.patchU32le(kCountOffset, written);

  if (written == 0) return DeleteFileA(path) || GetLastError() == ERROR_FILE_NOT_FOUND ? 1 : 0;
  const auto file = ansiPath(path);
  if (!file) return 0;
  const auto& bytes = out.bytes();
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return tess::replaceFileWhole(*file, text) ? 0 : 1;
}
