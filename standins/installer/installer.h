// The installer: lays the product's files out in an installation folder, tells Windows and the
// uninstaller where it lies, registers the components, adds sample data on request, and
// removes it all again.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>

namespace tess::installer {

struct Options {
  std::filesystem::path source;  // the built product; default: the installer's own folder
  std::filesystem::path target;  // the installation folder
  bool sampleData = false;
  bool uninstall = false;
};

// The exit codes of the installer program.
enum ExitCode : int {
  kExitDone = 0,
  kExitUsage = 1,
  kExitCopyFailed = 2,
  kExitRegistryFailed = 3,
  kExitRegisterFailed = 4,
  kExitSampleDataFailed = 5,
  kExitUninstallFailed = 6,
};

// The options, or nothing (with the reason in `error`) when the command line is not usable.
std::optional<Options> parseArguments(std::span<const std::string> arguments, std::string& error);

// Each writes what it does, and every failure, to `log`.
ExitCode install(const Options& options, std::ostream& log);
ExitCode uninstall(const std::filesystem::path& target, std::ostream& log);

// The list of the files an installation copied, kept in the installation folder.
inline constexpr const char kInstalledListName[] = "Tessaline.files";

}  // namespace tess::installer
