// tess-install.exe [--source FOLDER] [--sample-data] FOLDER
// tess-install.exe --uninstall FOLDER
#include <windows.h>

#include <iostream>
#include <string>
#include <vector>

#include "installer.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  std::string error;
  const auto options = tess::installer::parseArguments(arguments, error);
  if (!options) {
    std::cerr << error << "\nusage: tess-install [--source FOLDER] [--sample-data] FOLDER\n"
              << "       tess-install --uninstall FOLDER\n";
    return tess::installer::kExitUsage;
  }
  return options->uninstall ? tess::installer::uninstall(options->target, std::cerr)
                            : tess::installer::install(*options, std::cerr);
}
