// A filter file in a test's folder, written through the data file's own appends, and the stored
// form of a filter record of the current version.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/bounded_text.h"
#include "base/byte_writer.h"
#include "sdk/tables/data_file.h"
#include "support/test_env.h"

namespace tess::sdk {

inline std::string filterFile() { return (tess::test::testDir() / "filters.dat").string(); }

// A filter file with `records` in slots 0, 1, ... through the data file's own appends.
inline void writeFilterFile(const std::vector<std::string>& records) {
  ByteWriter head;
  head.u16le(kDfMagicNarrow);
  head.u16le(3);
  head.u32le(static_cast<std::uint32_t>(records.size()));
  head.fill(0, 12);
  head.u32le(kDfHeaderSize);
  head.u32le(0);
  head.fill(0, 4 * records.size());
  std::ofstream(filterFile(), std::ios::binary)
      .write(reinterpret_cast<const char*>(head.bytes().data()), static_cast<std::streamsize>(head.size()));
  DataFile df;
  ASSERT_EQ(DfOpen(filterFile().c_str(), &df, kDfReadWriteMode), kDfOk);
  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto offset =
        DfAppendBlock(&df, records[i].c_str(), static_cast<std::uint32_t>(records[i].size() + 1));
    ASSERT_NE(offset, 0u);
    ASSERT_EQ(DfSetSlot(&df, static_cast<std::int32_t>(i), offset), kDfOk);
  }
  ASSERT_EQ(DfClose(&df), kDfOk);
}

inline std::string lengthOf(const std::string& text) {
  return formatString("%04d", static_cast<int>(text.size()));
}

inline const std::string kRows = "aX;bYY;cZ;";

inline std::string record403(const std::string& name, const std::string& expression2) {
  return std::string("\x99\xAA\x0B\xF0\x03\x04") + name + std::string(64 - name.size(), ' ') + "0000ffff00" +
         lengthOf(kRows) + kRows + lengthOf(expression2) + expression2;
}

}  // namespace tess::sdk
