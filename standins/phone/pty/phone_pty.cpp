// phone_pty: the phone served on a pseudo-terminal, for the product's real serial code.
//
//   phone_pty --link PATH [--config FILE] [--ready FILE] [--paced] [--stats FILE] [--cut-at N]
//             [--lifetime-ms N] [--idle-exit-ms N]
//
// Creates a raw pseudo-terminal, makes PATH a symbolic link to its far end (under Wine:
// dosdevices/comN), and answers the AT dialogue and PLP on it. With --paced every byte takes its
// time at 19200 baud (8N1, ten bits a byte) in each direction. With --stats, each time the far
// end is closed, or the PC starts again from the AT dialogue, a line "BYTES_IN BYTES_OUT" is
// appended to FILE: the bytes the phone has received and sent since it started. With --cut-at the cable is
// pulled once the phone has acknowledged its Nth request, before it answers it: the pseudo-terminal is closed
// and the program ends. It ends when PATH is removed, when the far end has been opened and then left closed
// for the idle time (3 s unless given), or after its lifetime (120 s unless given); then it removes PATH.
// Once PATH is in place it writes the FILE of --ready, and its standard streams go to /dev/null, so that it
// holds no pipe of the process that started it.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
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
constexpr std::uint8_t kFrameStart = 0x7E;
constexpr std::uint8_t kDataFrame = 0x02;

using Clock = std::chrono::steady_clock;

struct Options {
  std::string link;
  std::string config;
  std::string ready;
  std::string stats;
  bool paced = false;
  long cutAt = 0;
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
    } else if (arg == "--stats" && hasValue) {
      options.stats = argv[++i];
    } else if (arg == "--cut-at" && hasValue) {
      options.cutAt = std::strtol(argv[++i], nullptr, 10);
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

// One direction of the line: bytes put on it arrive one after the other at the line rate, the
// first one byte time after the line was free. Arrival times are reckoned from that moment, never
// from when a waiting thread happened to wake, so late wake-ups do not slow the line down.
class Line {
 public:
  explicit Line(bool paced) : paced_(paced) {}

  // Puts `count` bytes on the line now; gives the time at which the last of them arrives.
  Clock::time_point carry(std::size_t count) {
    const auto now = Clock::now();
    if (free_ < now) free_ = now;
    start_ = free_;
    if (paced_) free_ += byteTime(count);
    return free_;
  }
  // The arrival time of byte `index` (0-based) of what the last carry() put on the line.
  Clock::time_point arrivalOf(std::size_t index) const {
    return paced_ ? start_ + byteTime(index + 1) : start_;
  }

 private:
  static Clock::duration byteTime(std::size_t count) {
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(count / kBytesPerSecond));
  }

  bool paced_;
  Clock::time_point free_{};
  Clock::time_point start_{};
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

// Waits until the far end has read every byte already sent, at most a few seconds: the bytes on
// the line reach the PC before its cable is pulled. Bytes written reach the far end's queue a
// moment later, so the queue is first looked at after a while.
void drainToFarEnd(const std::string& farEnd) {
  constexpr auto kQueueDelay = std::chrono::milliseconds(50);
  const int slave = open(farEnd.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  if (slave < 0) return;
  std::this_thread::sleep_for(kQueueDelay);
  for (int i = 0; i < 1000; ++i) {
    int unread = 0;
    if (ioctl(slave, TIOCINQ, &unread) != 0 || unread == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
  close(slave);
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

  // Sleeps end within a few microseconds of their time, not the default 50.
  if (options.paced) prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  Line outgoing(options.paced), incoming(options.paced);
  const auto start = Clock::now();
  bool cut = false;
  const phone::PhoneLinkEnd* link = nullptr;
  const auto isDataFrame = [](std::span<const std::uint8_t> bytes) {
    return bytes.size() > 1 && bytes[0] == kFrameStart && bytes[1] == kDataFrame;
  };
  // A frame reaches the PC whole, once the line has carried its last byte.
  phone::PhoneLinkEnd phone(
      *responder,
      [&](std::span<const std::uint8_t> bytes) {
        if (!cut && options.cutAt > 0 && isDataFrame(bytes) && link->counters().requests >= options.cutAt)
          cut = true;
        if (cut) return;
        std::this_thread::sleep_until(outgoing.carry(bytes.size()));
        writeAll(master, bytes.data(), bytes.size());
      },
      settings.faults, settings.timings, true);
  link = &phone;
  const auto writeStats = [&] {
    if (options.stats.empty()) return;
    if (std::FILE* file = std::fopen(options.stats.c_str(), "a")) {
      std::fprintf(file, "%llu %llu\n", static_cast<unsigned long long>(phone.counters().bytesIn),
                   static_cast<unsigned long long>(phone.counters().bytesOut));
      std::fclose(file);
    }
  };

  std::vector<std::uint8_t> buffer(4096);
  bool used = false;    // the far end has been opened
  bool hungUp = false;  // and nobody has it open now, since hungUpAt
  std::uint32_t hungUpAt = 0;
  while (!cut && millis(start) < static_cast<std::uint32_t>(options.lifetimeMs)) {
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
        writeStats();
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
        // Paced, a byte reaches the phone only when the line has carried it: each wake-up hands
        // on every byte that has arrived by then.
        const auto count = static_cast<std::size_t>(n);
        incoming.carry(count);
        for (std::size_t at = 0; at < count;) {
          std::this_thread::sleep_until(incoming.arrivalOf(at));
          std::size_t end = at + 1;
          const auto now = Clock::now();
          while (end < count && incoming.arrivalOf(end) <= now) ++end;
          const bool wasInPlp = !phone.inAtMode();
          phone.receiveBytes(std::span(buffer).subspan(at, end - at), millis(start));
          // The PC may start its next connection from the AT dialogue before this loop has seen
          // the line closed: that is the end of a connection too.
          if (wasInPlp && phone.inAtMode()) writeStats();
          at = end;
        }
      }
    }
    phone.tick(millis(start));
  }
  if (cut) drainToFarEnd(farEnd);
  std::filesystem::remove(options.link, ignored);
  close(master);
  return 0;
}
