// phone_pty: the phone served on a pseudo-terminal, for the product's real serial code.
//
//   phone_pty --link PATH [--config FILE] [--ready FILE] [--paced] [--lifetime-ms N] [--idle-exit-ms N]
//
// Creates a raw pseudo-terminal, makes PATH a symbolic link to its far end (under Wine:
// dosdevices/comN), and answers the AT dialogue and PLP on it. With --paced every byte takes its
// time at 19200 baud (8N1, ten bits a byte) in each direction. It ends when PATH is removed,
// when the far end has been opened and then left closed for the idle time (3 s unless given),
// or after its lifetime (120 s unless given); then it removes PATH. Once PATH is in place it
// writes the FILE of --ready, and its standard streams go to /dev/null, so that it holds no
// pipe of the process that started it.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "apdu_responder.h"
#include "link_settings.h"
#include "phone_link.h"

namespace {

constexpr double kBytesPerSecond = 19200.0 / 10.0;
constexpr int kPollMs = 5;

using Clock = std::chrono::steady_clock;

struct Options {
  std::string link;
  std::string config;
  std::string ready;
  bool paced = false;
  long lifetimeMs = 120000;
  long idleExitMs = 3000;
};

bool parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--link" && hasValue) {
      options.link = argv[++i];
    } else if (arg == "--config" && hasValue) {
      options.config = argv[++i];
    } else if (arg == "--ready" && hasValue) {
      options.ready = argv[++i];
    } else if (arg == "--lifetime-ms" && hasValue) {
      options.lifetimeMs = std::strtol(argv[++i], nullptr, 10);
    } else if (arg == "--idle-exit-ms" && hasValue) {
      options.idleExitMs = std::strtol(argv[++i], nullptr, 10);
    } else if (arg == "--paced") {
      options.paced = true;
    } else {
      return false;
    }
  }
  return !options.link.empty();
}

std::uint32_t millis(Clock::time_point start) {
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// A line that carries a byte no sooner than its time at the line rate.
class Pacer {
 public:
  explicit Pacer(bool on) : on_(on) {}
  void wait(std::size_t bytes) {
    if (!on_) return;
    const auto now = Clock::now();
    if (free_ < now) free_ = now;
    free_ +=
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(bytes / kBytesPerSecond));
    std::this_thread::sleep_until(free_);
  }

 private:
  bool on_;
  Clock::time_point free_{};
};

int openRawPty(std::string& farEnd) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return -1;
  const char* name = ptsname(master);
  if (!name) return -1;
  farEnd = name;
  // The far end is raw too: Wine sets it up itself, but bytes written before it does must not
  // be echoed or translated.
  const int slave = open(name, O_RDWR | O_NOCTTY);
  if (slave >= 0) {
    termios raw{};
    tcgetattr(slave, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
    close(slave);
  }
  termios raw{};
  tcgetattr(master, &raw);
  cfmakeraw(&raw);
  tcsetattr(master, TCSANOW, &raw);
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  return master;
}

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EAGAIN || errno == EINTR) {
        pollfd p{fd, POLLOUT, 0};
        poll(&p, 1, kPollMs);
        continue;
      }
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) {
    std::fprintf(stderr, "usage: phone_pty --link PATH [--config FILE] [--paced] [--lifetime-ms N]\n");
    return 2;
  }
  signal(SIGPIPE, SIG_IGN);
  const std::string settingsText = phone::readPhoneSettings(options.config);
  const auto settings = phone::parseLinkSettings(settingsText);
  auto responder = phone::makePhoneResponder(settingsText);

  std::string farEnd;
  const int master = openRawPty(farEnd);
  if (master < 0) {
    std::perror("phone_pty: pseudo-terminal");
    return 1;
  }
  // A link left by an earlier run that no longer leads anywhere is replaced; a live one is not.
  std::error_code ignored;
  if (std::filesystem::is_symlink(options.link, ignored) && !std::filesystem::exists(options.link, ignored))
    std::filesystem::remove(options.link, ignored);
  if (symlink(farEnd.c_str(), options.link.c_str()) != 0) {
    std::perror("phone_pty: link");
    return 1;
  }

  if (!options.ready.empty()) std::fclose(std::fopen(options.ready.c_str(), "w"));
  for (const int stream : {0, 1, 2}) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, stream);
    close(null);
  }

  Pacer outgoing(options.paced), incoming(options.paced);
  const auto start = Clock::now();
  phone::PhoneLinkEnd phone(
      *responder,
      [&](std::span<const std::uint8_t> bytes) {
        outgoing.wait(bytes.size());
        writeAll(master, bytes.data(), bytes.size());
      },
      settings.faults, settings.timings, true);

  std::vector<std::uint8_t> buffer(4096);
  bool used = false;    // the far end has been opened
  bool hungUp = false;  // and nobody has it open now, since hungUpAt
  std::uint32_t hungUpAt = 0;
  while (millis(start) < static_cast<std::uint32_t>(options.lifetimeMs)) {
    if (!std::filesystem::is_symlink(options.link, ignored)) break;
    pollfd p{master, POLLIN, 0};
    const int ready = poll(&p, 1, kPollMs);
    if (ready > 0 && (p.revents & POLLHUP) && !(p.revents & POLLIN)) {
      if (!used) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        continue;
      }
      if (!hungUp) {
        hungUp = true;
        hungUpAt = millis(start);
        phone.hangUp();
      }
      if (millis(start) - hungUpAt > static_cast<std::uint32_t>(options.idleExitMs)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
      continue;
    }
    used = true;
    hungUp = false;
    if (ready > 0 && (p.revents & POLLIN)) {
      const ssize_t n = read(master, buffer.data(), buffer.size());
      if (n > 0) {
        // Paced, a byte reaches the phone only when the line has carried it.
        for (ssize_t i = 0; i < n; ++i) {
          incoming.wait(1);
          phone.receiveBytes(std::span(buffer).subspan(static_cast<std::size_t>(i), 1), millis(start));
        }
      }
    }
    phone.tick(millis(start));
  }
  std::filesystem::remove(options.link, ignored);
  close(master);
  return 0;
}
