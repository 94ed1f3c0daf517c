// What a running front end is told at start: where its files lie and how long its timers run.
// The program fills it from its own folder; tests point it at their doubles.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tv4 {

struct Options {
  // The main window's class, by which a second instance finds the first.
  std::string windowClass = "TV4KorvaneClass";
  // The program's folder, with a trailing backslash.
  std::string programFolder;
  // The sync engine, loaded at start and bound by ordinal.
  std::string engineLibrary;
  // The log viewers, tried in this order: full paths of programs.
  std::vector<std::string> logViewers;
  // Timer 1: how long a single tray click waits for a second one.
  unsigned singleClickMilliseconds = 300;
  // Timer 2: how long a run waits for its progress dialog to be drawn.
  unsigned runStartMilliseconds = 150;
};

// The options of the installed program: everything beside its own executable.
Options installedOptions();

// The process's environment variable `name`, whatever its length; nothing when it is not set.
std::optional<std::string> environmentVariable(const char* name);

}  // namespace tv4
