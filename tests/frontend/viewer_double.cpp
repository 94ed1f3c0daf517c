// A stand-in for a log viewer: it writes the command line it was started with to "viewer.txt"
// of its current folder, then ends.
#include <windows.h>

#include <cstdio>

int main() {
  if (FILE* out = std::fopen("viewer.txt", "wb")) {
    std::fputs(GetCommandLineA(), out);
    std::fclose(out);
  }
  return 0;
}
