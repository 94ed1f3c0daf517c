// The plug-in runs of the tests: the test DLLs beside the test program, the run's files in the
// test's own folder.
#pragma once

#include "plugin_run.h"
#include "support/test_env.h"

namespace tess::test {

struct TestRun : PluginRun {
  TestRun() : PluginRun(binDir(), testDir()) {}
};

}  // namespace tess::test
