/*
 * Runs the GoogleTest tests inside the prepared environment, joins the message box watcher before
 * tear-down and returns the tests' result.
 */
#include <gtest/gtest.h>

#include "support/message_boxes.h"
#include "support/test_env.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  tess::test::setUpTestEnvironment();
#if defined(_WIN32)
  tess::test::startMessageBoxWatcher();
#endif
  const int result = RUN_ALL_TESTS();
#if defined(_WIN32)
  tess::test::stopMessageBoxWatcher();
#endif
  tess::test::tearDownTestEnvironment();
  return result;
}
