// The phone on a pseudo-terminal, linked into Wine as a COM port of this process's own. The
// phone_pty program of the host build serves it; this starts it and waits for its port.
#pragma once

#include <filesystem>
#include <string>

namespace linktest {

struct SerialPhoneOptions {
  bool paced = false;      // 19200 baud in each direction
  int cutAtRequest = 0;    // the cable is pulled once the phone has acknowledged this request
  std::string stats;       // a Windows path: the phone appends its byte counts there at each hang-up
  long lifetimeMs = 0;     // the phone's own limit (two minutes) unless given
  long idleExitMs = 1500;  // the phone ends once the line has been closed this long
};

class SerialPhone {
 public:
  // `settings`: the phone's JSON settings, written into `folder` with the phone's other files.
  SerialPhone(const std::filesystem::path& folder, const std::string& settings,
              const SerialPhoneOptions& options = {});
  // False when the phone could not start.
  bool ready() const { return ready_; }
  // The name to give CreateFileA, "\\.\COMn".
  const std::string& port() const { return port_; }

 private:
  bool ready_ = false;
  std::string port_;
};

// The Unix path of a Windows path, under Wine.
std::string unixPathOf(const std::string& windowsPath);

}  // namespace linktest
