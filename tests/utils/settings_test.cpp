#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/handles.h"
#include "contracts/kx9utils.h"

namespace {

void setRaw(const char* name, DWORD type, const void* data, DWORD bytes) {
  tess::UniqueRegKey key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kConnectionKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                            key.put(), nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key.get(), name, 0, type, static_cast<const BYTE*>(data), bytes);
}

TEST(Settings, StringsReadWholeOrNotAtAll) {
  RegHKCU_SetStringValue(kConnectionKey, "DBID", "1234567890123456789");     // 19 characters
  RegHKCU_SetStringValue(kConnectionKey, "UserID", "12345678901234567890");  // 20
  char buffer[20] = "preset";
  EXPECT_NE(RegHKCU_GetStringValue(kConnectionKey, "DBID", buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "1234567890123456789");
  EXPECT_EQ(RegHKCU_GetStringValue(kConnectionKey, "UserID", buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(RegHKCU_GetStringValue(kConnectionKey, "Missing", buffer, sizeof buffer), 0);
  EXPECT_EQ(RegHKCU_GetStringValue("Software\\Nowhere", "DBID", buffer, sizeof buffer), 0);
}

TEST(Settings, AnUnterminatedStringIsTerminatedAndAForeignTypeIsMissing) {
  setRaw("Port", REG_SZ, "COM3", 4);
  char buffer[128] = {};
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_NE(RegHKCU_GetStringValue(kConnectionKey, "Port", buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "COM3");

  const DWORD number = 3;
  setRaw("Port", REG_DWORD, &number, sizeof number);
  EXPECT_EQ(RegHKCU_GetStringValue(kConnectionKey, "Port", buffer, sizeof buffer), 0);
}

TEST(Settings, DwordsOfTheWrongTypeOrSizeAreMissing) {
  RegHKCU_SetDwordValue(kConnectionKey, "LastSyncTimeStamp", 0xDEADBEEF);
  DWORD value = 0;
  EXPECT_NE(RegHKCU_GetDwordValue(kConnectionKey, "LastSyncTimeStamp", &value), 0);
  EXPECT_EQ(value, 0xDEADBEEFu);

  const struct {
    DWORD type;
    std::string data;
  } bad[] = {
      {REG_SZ, std::string("1\0", 2)}, {REG_BINARY, "abcd"}, {REG_DWORD, "ab"}, {REG_QWORD, "abcdefgh"}};
  for (const auto& [type, data] : bad) {
    setRaw("Registered", type, data.data(), static_cast<DWORD>(data.size()));
    value = 77;
    EXPECT_EQ(RegHKCU_GetDwordValue(kConnectionKey, "Registered", &value), 0) << type;
    EXPECT_EQ(value, 77u);
  }
}

TEST(Settings, EmulatorSwitchesComeFromThePort) {
  const struct {
    const char* port;
    bool direct;
    bool emulator;
  } cases[] = {
      {"COM1", false, false},
      {"Emulator - PLP", false, true},
      {"Emulator - Direct", true, true},
      {"Emulator - Direct2", false, false},
      {"emulator - plp", false, false},
  };
  for (const auto& [port, direct, emulator] : cases) {
    RegHKCU_SetStringValue(kConnectionKey, "Port", port);
    EXPECT_EQ(KX9_IsUseEmulatorDirect() != 0, direct) << port;
    EXPECT_EQ(KX9_IsUseEmulator() != 0, emulator) << port;
  }
}

}  // namespace
