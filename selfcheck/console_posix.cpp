// The console on POSIX systems: the key wait reads the controlling terminal,
// /dev/tty, never standard input, so redirecting standard input does not end
// it.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>

#include "console.h"

namespace lorvane::selfcheck {

namespace {

// A terminal sends the bytes of one key (an arrow's escape sequence, a UTF-8
// character) together; what follows within this gap is the rest of that key,
// not a new press, and must not be left for the shell to read.
constexpr int kSameKeyGapMilliseconds = 50;

// Signals that would end the process while the terminal is in raw mode. The
// terminal outlives the process, so its mode is put back before they act.
constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};
constexpr std::size_t kEndingSignalCount = sizeof kEndingSignals / sizeof kEndingSignals[0];

// The terminal in raw mode and its saved mode, for the signal handler.
volatile std::sig_atomic_t g_raw_terminal = -1;
termios g_saved_mode;

// Installed with SA_RESETHAND, so raising the signal again takes its default
// action once the mode is back.
extern "C" void restore_mode_then_end(int signal_number) {
    if (g_raw_terminal >= 0) {
        tcsetattr(g_raw_terminal, TCSANOW, &g_saved_mode);
    }
    std::raise(signal_number);
}

ssize_t read_retrying(int fd, unsigned char* buffer, std::size_t size) {
    ssize_t got;
    do {
        got = read(fd, buffer, size);
    } while (got < 0 && errno == EINTR);
    return got;
}

// Reads one key press: its first byte, then whatever follows within the gap.
void read_one_key(int fd) {
    unsigned char bytes[64];
    if (read_retrying(fd, bytes, 1) <= 0) {
        return;
    }
    pollfd terminal{fd, POLLIN, 0};
    while (poll(&terminal, 1, kSameKeyGapMilliseconds) > 0 &&
           read_retrying(fd, bytes, sizeof bytes) > 0) {
    }
}

// Raw mode on the terminal `fd` for the lifetime of the object: no line
// input, no echo, no signal keys (Ctrl+C is a key like any other), no flow
// control keys. The saved mode comes back in the destructor, or in the
// handler of an ending signal that arrives meanwhile. A signal the process
// ignores stays ignored.
class RawMode {
  public:
    explicit RawMode(int fd) : fd_(fd) {
        if (tcgetattr(fd_, &g_saved_mode) != 0) {
            return;
        }
        termios raw = g_saved_mode;
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
        raw.c_iflag &= ~static_cast<tcflag_t>(IXON);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        g_raw_terminal = fd_;
        install_restoring_handlers();
        active_ = tcsetattr(fd_, TCSANOW, &raw) == 0;
    }
    RawMode(const RawMode&) = delete;
    RawMode& operator=(const RawMode&) = delete;
    ~RawMode() {
        if (g_raw_terminal < 0) {
            return;
        }
        tcsetattr(fd_, TCSANOW, &g_saved_mode);
        g_raw_terminal = -1;
        for (std::size_t i = 0; i < kEndingSignalCount; ++i) {
            sigaction(kEndingSignals[i], &saved_actions_[i], nullptr);
        }
    }

    bool active() const { return active_; }

  private:
    void install_restoring_handlers() {
        struct sigaction restoring {};
        restoring.sa_handler = restore_mode_then_end;
        restoring.sa_flags = SA_RESETHAND;
        sigemptyset(&restoring.sa_mask);
        for (std::size_t i = 0; i < kEndingSignalCount; ++i) {
            sigaction(kEndingSignals[i], nullptr, &saved_actions_[i]);
            if (saved_actions_[i].sa_handler != SIG_IGN) {
                sigaction(kEndingSignals[i], &restoring, nullptr);
            }
        }
    }

    int fd_;
    bool active_ = false;
    struct sigaction saved_actions_[kEndingSignalCount] {};
};

}  // namespace

void prepare_console_output() {
    if (isatty(STDOUT_FILENO) != 0) {
        std::setvbuf(stdout, nullptr, _IONBF, 0);
    }
}

void wait_for_key_press() {
    // The prompt must be out before the wait, also through a pipe.
    std::fflush(stdout);
    const int terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0) {
        return;  // No controlling terminal: no key can come.
    }
    {
        RawMode raw(terminal);
        if (raw.active()) {
            read_one_key(terminal);
        }
    }
    close(terminal);
}

}  // namespace lorvane::selfcheck
