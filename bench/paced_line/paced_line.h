// The paced serial line of the benchmarks: the host build's pseudo-terminal phone at 19200 baud
// in each direction, the bytes it counts for each connection, and the process that can use it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "phone_model.h"
#include "serial_phone.h"

namespace tess::bench {

// Ten bits a byte at 19200 baud.
inline constexpr double kWireBytesPerSecond = 1920.0;

// How long the phone lives: at most its lifetime, and no longer than its idle time once the line
// has been closed.
struct PhoneLimits {
  long lifetimeMs = 0;
  long idleExitMs = 0;
};

// Every field of the phone's contact table, with values of a size that a filled-in address
// book has: the record the benchmarks read and synchronise.
std::map<std::uint8_t, phone::FieldValue> fullContact(int n);

// Starts the phone on the paced line over `store` and makes it the connection's "Port". It
// appends each connection's byte counts to `stats` when the line is closed. Null, with the reason
// written to `out`, when it could not start.
std::unique_ptr<linktest::SerialPhone> startPacedPhone(const std::filesystem::path& folder,
                                                       const std::filesystem::path& store,
                                                       const std::filesystem::path& stats,
                                                       const PhoneLimits& limits, std::FILE* out);

// The bytes of each connection that has ended, in both directions, oldest first.
std::vector<std::uint64_t> connectionBytes(const std::filesystem::path& stats);

// The same once at least `connections` have ended: the phone counts a connection a moment after
// the line is closed. Waits a few seconds at most, then gives what there is.
std::vector<std::uint64_t> connectionBytesOnce(const std::filesystem::path& stats, std::size_t connections);

// The main of a benchmark over the paced line. The serial code needs the modem-line shim inside
// this very process, and a Windows child would not get it: started without it, the program starts
// itself again through the shell with the shim preloaded, waits at most `limitMs` for the file
// with its results, shows them and, when they do not end well, the run's own output. With the
// shim, `body` runs with the results file open as its output and its result is the program's.
int pacedLineMain(int argc, char** argv, const char* name, unsigned long limitMs,
                  const std::function<int(std::FILE* out)>& body);

}  // namespace tess::bench
