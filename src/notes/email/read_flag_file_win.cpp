// Snapshot files on disk: read whole, and written beside the old file before replacing it, so
// that a failed write never leaves half a snapshot.

#include <windows.h>

#include <fstream>
#include <iterator>

#include "notes/email/read_flag_map.h"

namespace tess::notes {

bool ReadFlagMap::save(const std::string& path) const {
  if (records_.empty()) return false;
  const auto bytes = encode();
  const std::string temporary = path + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      out.close();
      DeleteFileA(temporary.c_str());
      return false;
    }
  }
  if (MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  DeleteFileA(temporary.c_str());
  return false;
}

bool ReadFlagMap::load(const std::string& path) {
  records_.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return decode(bytes);
}

}  // namespace tess::notes
