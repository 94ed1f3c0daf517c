// Message boxes in tests: a watcher answers every box that the code under test shows, so that
// none blocks a run, and remembers what each one said.
#pragma once

#include <string>
#include <vector>

namespace tess::test {

struct SeenMessageBox {
  std::string caption;
  std::string text;
};

void startMessageBoxWatcher();
void stopMessageBoxWatcher();

// The button that the watcher presses (IDOK, IDYES, ...); 0 presses the box's default button.
void setMessageBoxAnswer(int buttonId);
std::vector<SeenMessageBox> seenMessageBoxes();
void clearSeenMessageBoxes();

}  // namespace tess::test
