// The number of handles this process holds open, for tests that check nothing is left behind.
#pragma once

namespace tess::test {

// Wine's GetProcessHandleCount gives 0, so each handle value is asked in turn where it does.
unsigned long openHandles();

}  // namespace tess::test
