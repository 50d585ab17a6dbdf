// The key wait on a real pseudo-terminal: the program runs with the terminal
// as its controlling terminal and as standard output, as in a terminal window.
// The test keeps the terminal open, so after the program has ended it can still
// read the terminal's mode and whatever input the program left unread.
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "selfcheck_child.h"

namespace lorvane::selfcheck_test {
namespace {

// The terminal turns each "\n" the program writes into "\r\n".
constexpr std::string_view kTerminalPrompt = "Press any key to continue\r\n";

// Written to the terminal by the test once the program has ended, so all the
// program put out, echo included, comes before it.
constexpr std::string_view kEndOfRun = "<end of run>";

// The program's standard input; it must be left unread.
constexpr std::string_view kStandardInput = "standard input is not the terminal\n";

// The flags the wait turns off and must turn back on.
constexpr tcflag_t kCookedFlags = ICANON | ECHO | ISIG;

std::string without_carriage_returns(std::string text) {
    std::string::size_type at;
    while ((at = text.find("\r\n")) != std::string::npos) {
        text.erase(at, 1);
    }
    return text;
}

class KeyWaitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
        const char* path = ttyname(slave_);
        ASSERT_NE(path, nullptr);
        terminal_path_ = path;
        // The test's own ends are non-blocking, so that a terminal left with
        // its output stopped (a Ctrl+S taken as flow control) fails the test
        // instead of hanging it. The program opens the terminal anew.
        for (const int fd : {master_, slave_}) {
            fcntl(fd, F_SETFD, FD_CLOEXEC);
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        }
        ASSERT_EQ(tcgetattr(slave_, &initial_mode_), 0);
        ASSERT_EQ(initial_mode_.c_lflag & kCookedFlags, kCookedFlags);

        int input[2];
        ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
        ASSERT_EQ(write(input[1], kStandardInput.data(), kStandardInput.size()),
                  static_cast<ssize_t>(kStandardInput.size()));
        close(input[1]);
        standard_input_ = input[0];
    }

    void TearDown() override {
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        close(standard_input_);
        close(slave_);
        close(master_);
    }

    // Starts the program and returns once it has prompted and put the
    // terminal into raw mode, so that a key sent now reaches the wait.
    void start_and_await_prompt(bool ignore_hangup = false) {
        child_ = fork();
        ASSERT_GE(child_, 0);
        if (child_ == 0) {
            if (ignore_hangup) {
                signal(SIGHUP, SIG_IGN);
            }
            // A new session, with the terminal as its controlling terminal.
            login_tty(open(terminal_path_.c_str(), O_RDWR));
            dup2(standard_input_, STDIN_FILENO);
            exec_selfcheck();
        }
        ASSERT_TRUE(read_until(master_, output_, kTerminalPrompt)) << output_;
        ASSERT_TRUE(eventually([this] { return (mode().c_lflag & ICANON) == 0; }))
            << "the terminal never left line mode";
    }

    void send(std::string_view keys) {
        ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    std::optional<int> await_exit() {
        const std::optional<int> status = wait_for_exit(child_);
        child_ = -1;
        return status;
    }

    termios mode() const {
        termios now{};
        tcgetattr(slave_, &now);
        return now;
    }

    void expect_mode_restored() const {
        const termios now = mode();
        EXPECT_EQ(now.c_lflag, initial_mode_.c_lflag);
        EXPECT_EQ(now.c_iflag, initial_mode_.c_iflag);
        EXPECT_EQ(now.c_cc[VMIN], initial_mode_.c_cc[VMIN]);
        EXPECT_EQ(now.c_cc[VTIME], initial_mode_.c_cc[VTIME]);
    }

    // Everything the run put on the terminal, in the program's own line ends.
    std::string run_output() {
        EXPECT_EQ(write(slave_, kEndOfRun.data(), kEndOfRun.size()),
                  static_cast<ssize_t>(kEndOfRun.size()));
        EXPECT_TRUE(read_until(master_, output_, kEndOfRun)) << output_;
        return without_carriage_returns(output_.substr(0, output_.find(kEndOfRun)));
    }

    // Terminal input the program left for whoever reads the terminal next.
    std::string unread_terminal_input() {
        termios polling = mode();
        polling.c_lflag &= ~static_cast<tcflag_t>(ICANON);
        polling.c_cc[VMIN] = 0;
        polling.c_cc[VTIME] = 0;
        tcsetattr(slave_, TCSANOW, &polling);
        std::string left;
        char chunk[64];
        ssize_t got;
        while ((got = read(slave_, chunk, sizeof chunk)) > 0) {
            left.append(chunk, static_cast<std::size_t>(got));
        }
        return left;
    }

    int master_ = -1;
    int slave_ = -1;
    std::string terminal_path_;
    int standard_input_ = -1;
    pid_t child_ = -1;
    termios initial_mode_{};
    std::string output_;
};

struct Key {
    const char* name;
    std::string_view bytes;
};

void PrintTo(const Key& key, std::ostream* out) {
    *out << key.name;
}

class OneKeyTest : public KeyWaitTest, public ::testing::WithParamInterface<Key> {};

// Each key ends the wait alone, without Enter: not echoed, not taken by the
// terminal as a signal or flow control key, and not partly left behind.
TEST_P(OneKeyTest, EndsWaitAndLeavesTerminalAsItWas) {
    ASSERT_NO_FATAL_FAILURE(start_and_await_prompt());
    ASSERT_NO_FATAL_FAILURE(send(GetParam().bytes));
    const std::optional<int> status = await_exit();
    ASSERT_TRUE(status.has_value()) << "the key did not end the wait";
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 0);

    EXPECT_EQ(run_output(), read_file(kExpectedOutputPath));
    expect_mode_restored();
    EXPECT_EQ(unread_terminal_input(), "");
    EXPECT_EQ(read_to_end(standard_input_), std::string(kStandardInput));
}

INSTANTIATE_TEST_SUITE_P(Keys, OneKeyTest,
                         ::testing::Values(Key{"Letter", "q"}, Key{"CtrlC", "\x03"},
                                           Key{"CtrlZ", "\x1a"}, Key{"CtrlS", "\x13"},
                                           Key{"ArrowUp", "\x1b[A"}, Key{"F5", "\x1b[15~"},
                                           Key{"TwoByteCharacter", "\xc3\xa9"}),
                         [](const ::testing::TestParamInfo<Key>& info) { return info.param.name; });

class EndingSignalTest : public KeyWaitTest, public ::testing::WithParamInterface<int> {};

// The terminal outlives the program: a signal that ends it mid-wait must not
// leave the terminal in raw mode.
TEST_P(EndingSignalTest, RestoresModeThenTakesDefaultAction) {
    ASSERT_NO_FATAL_FAILURE(start_and_await_prompt());
    ASSERT_EQ(kill(child_, GetParam()), 0);
    const std::optional<int> status = await_exit();
    ASSERT_TRUE(status.has_value()) << "the signal did not end the program";
    ASSERT_TRUE(WIFSIGNALED(*status));
    EXPECT_EQ(WTERMSIG(*status), GetParam());
    expect_mode_restored();
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalTest, ::testing::Values(SIGHUP, SIGINT, SIGTERM),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

// Started under nohup, the program must not start dying of hangups.
TEST_F(KeyWaitTest, HangupIgnoredAtStartStaysIgnored) {
    ASSERT_NO_FATAL_FAILURE(start_and_await_prompt(/*ignore_hangup=*/true));
    ASSERT_EQ(kill(child_, SIGHUP), 0);
    ASSERT_NO_FATAL_FAILURE(send("q"));
    const std::optional<int> status = await_exit();
    ASSERT_TRUE(status.has_value());
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    expect_mode_restored();
}

}  // namespace
}  // namespace lorvane::selfcheck_test
