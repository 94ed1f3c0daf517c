// Unloading Linkora.dll: with the link down the library goes; with the link up neither the
// unload nor the end of the process hangs or crashes, because the link's threads keep the
// library loaded until they end.

#include <gtest/gtest.h>
#include <windows.h>

#include "contracts/kx9utils.h"
#include "contracts/linkora.h"
#include "support/open_handles.h"

namespace {

template <typename F>
F* bind(HMODULE library, const char* name) {
  return reinterpret_cast<F*>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

class LinkoraUnload : public testing::Test {
 protected:
  void SetUp() override {
    RegHKCU_SetStringValue(kConnectionKey, "Port", "Emulator - PLP");
    library = LoadLibraryA("Linkora.dll");
    ASSERT_NE(library, nullptr);
    openSync = bind<decltype(SyncOpenSession)>(library, "SyncOpenSession");
    closeSync = bind<decltype(SyncCloseSession)>(library, "SyncCloseSession");
    ASSERT_TRUE(openSync && closeSync);
  }

  HMODULE library = nullptr;
  decltype(SyncOpenSession)* openSync = nullptr;
  decltype(SyncCloseSession)* closeSync = nullptr;
};

TEST_F(LinkoraUnload, GoesOnceTheLinkIsClosed) {
  ASSERT_EQ(openSync(1), 0);
  ASSERT_EQ(closeSync(0, 0), 0);
  FreeLibrary(library);
  for (int i = 0; i < 100 && GetModuleHandleA("Linkora.dll"); ++i) Sleep(10);
  EXPECT_EQ(GetModuleHandleA("Linkora.dll"), nullptr) << "no thread still holds the library";
}

// The data server loads the library for each connection: a connection and an unload, again and
// again, leave no handle behind (the thread runtime kept a record of the loading thread, with a
// handle and an event, for each load whose code used a guarded local static).
TEST_F(LinkoraUnload, LeavesNoHandleBehind) {
  const auto connectAndUnload = [this] {
    ASSERT_EQ(openSync(1), 0);
    ASSERT_EQ(closeSync(0, 0), 0);
    FreeLibrary(library);
    for (int i = 0; i < 100 && GetModuleHandleA("Linkora.dll"); ++i) Sleep(10);
    ASSERT_EQ(GetModuleHandleA("Linkora.dll"), nullptr);
  };
  connectAndUnload();
  const unsigned long after = tess::test::openHandles();
  for (int round = 0; round < 4; ++round) {
    SetUp();
    connectAndUnload();
  }
  // A handle the system itself holds for a moment on a loaded machine is let go first.
  for (int i = 0; i < 50 && tess::test::openHandles() != after; ++i) Sleep(20);
  EXPECT_EQ(tess::test::openHandles(), after);
}

TEST_F(LinkoraUnload, WithTheLinkUpNeitherHangsNorCrashes) {
  ASSERT_EQ(openSync(1), 0);
  const DWORD start = GetTickCount();
  FreeLibrary(library);
  EXPECT_LT(GetTickCount() - start, 1000u);
  // The threads go on serving the link; the process then ends with them still running.
  Sleep(300);
}

}  // namespace
