// The phone on a pseudo-terminal, linked into Wine as a COM port of this test process's own.
// The phone_pty program of the host build serves it; this starts it and waits for its port.
#pragma once

#include <string>

namespace linktest {

class SerialPhone {
 public:
  // `settings`: the phone's JSON settings. False from ready() when the phone could not start.
  explicit SerialPhone(const std::string& settings, bool paced = false);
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
