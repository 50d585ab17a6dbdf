// The console on POSIX systems: the controlling terminal, /dev/tty.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "selfcheck/console.h"

namespace lorvane::selfcheck {

namespace {

// Bytes of one key press arrive together; what follows within this time is
// the rest of the same key (an escape sequence), not a new press.
constexpr int kSameKeyMilliseconds = 50;

// The terminal whose mode the wait changed, for the signal handler.
volatile std::sig_atomic_t g_terminal = -1;
termios g_saved_mode;

extern "C" void restore_then_reraise(int signal_number) {
    if (g_terminal >= 0) {
        tcsetattr(g_terminal, TCSANOW, &g_saved_mode);
    }
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

ssize_t read_retrying(int fd, unsigned char* byte) {
    ssize_t got;
    do {
        got = read(fd, byte, 1);
    } while (got < 0 && errno == EINTR);
    return got;
}

void discard_rest_of_key(int fd) {
    pollfd waiting{fd, POLLIN, 0};
    unsigned char byte;
    while (poll(&waiting, 1, kSameKeyMilliseconds) > 0 && (waiting.revents & POLLIN) != 0 &&
           read_retrying(fd, &byte) > 0) {
    }
}

// Saved mode and handlers, restored by the destructor, also on early return.
class RawTerminal {
public:
    explicit RawTerminal(int fd) : fd_(fd) {
        if (tcgetattr(fd_, &g_saved_mode) != 0) {
            return;
        }
        termios raw = g_saved_mode;
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
        raw.c_iflag &= ~static_cast<tcflag_t>(IXON);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        g_terminal = fd_;
        struct sigaction restore {};
        restore.sa_handler = restore_then_reraise;
        sigemptyset(&restore.sa_mask);
        sigaction(SIGTERM, &restore, &saved_term_);
        sigaction(SIGHUP, &restore, &saved_hup_);
        active_ = tcsetattr(fd_, TCSANOW, &raw) == 0;
    }
    RawTerminal(const RawTerminal&) = delete;
    RawTerminal& operator=(const RawTerminal&) = delete;
    ~RawTerminal() {
        if (g_terminal < 0) {
            return;
        }
        tcsetattr(fd_, TCSANOW, &g_saved_mode);
        g_terminal = -1;
        sigaction(SIGTERM, &saved_term_, nullptr);
        sigaction(SIGHUP, &saved_hup_, nullptr);
    }

    bool active() const { return active_; }

private:
    int fd_;
    bool active_ = false;
    struct sigaction saved_term_ {};
    struct sigaction saved_hup_ {};
};

}  // namespace

void prepare_console_output() {
    if (isatty(STDOUT_FILENO) != 0) {
        std::setvbuf(stdout, nullptr, _IONBF, 0);
    }
}

void wait_for_key_press() {
    std::fflush(stdout);
    const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    {
        RawTerminal terminal(fd);
        unsigned char key;
        if (terminal.active() && read_retrying(fd, &key) > 0) {
            discard_rest_of_key(fd);
        }
    }
    close(fd);
}

}  // namespace lorvane::selfcheck
