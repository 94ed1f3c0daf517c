/* Loaded with LD_PRELOAD into a Wine process that uses a pseudo-terminal as a COM port. A
 * pseudo-terminal has no modem lines, so TIOCMGET and TIOCMSET (and TIOCMBIS, TIOCMBIC) fail
 * on it and with them Wine's EscapeCommFunction(SETDTR). Here they succeed on a
 * pseudo-terminal and keep the lines in a word of their own; every other call, and every other
 * device, is left alone. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdarg.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>

static int modem_lines = TIOCM_DSR | TIOCM_CTS | TIOCM_CAR;

int ioctl(int fd, unsigned long request, ...) {
  static int (*real_ioctl)(int, unsigned long, ...);
  va_list args;
  va_start(args, request);
  void* argument = va_arg(args, void*);
  va_end(args);
  if (!real_ioctl) real_ioctl = (int (*)(int, unsigned long, ...))dlsym(RTLD_NEXT, "ioctl");

  const int result = real_ioctl(fd, request, argument);
  if (result == 0 || (errno != EINVAL && errno != ENOTTY)) return result;
  if (request != TIOCMGET && request != TIOCMSET && request != TIOCMBIS && request != TIOCMBIC) return result;
  int* lines = (int*)argument;
  if (!lines) return result;
  switch (request) {
    case TIOCMGET:
      *lines = modem_lines;
      break;
    case TIOCMSET:
      modem_lines = *lines;
      break;
    case TIOCMBIS:
      modem_lines |= *lines;
      break;
    case TIOCMBIC:
      modem_lines &= ~*lines;
      break;
  }
  errno = 0;
  return 0;
}
