/*
 * Starts the self-check program in a forked child and collects its output and wait status within
 * time limits. The reading functions turn their limit into one fixed deadline and pass it to a
 * shared poll-and-read step, so many small reads cannot stretch the total wait. Waiting for the
 * exit instead polls a condition with short sleeps, and kills the child once the limit is gone.
 */
#include "selfcheck_child.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

namespace lorvane::selfcheck_test {

namespace {

using Clock = std::chrono::steady_clock;

// How often `eventually` looks again.
constexpr std::chrono::milliseconds kPollStep{1};

// `kData` means at least one byte was appended; `kFailed` covers a passed deadline as well as an
// error.
enum class ReadOutcome { kData, kEnd, kFailed };

// Waits until `deadline` for `fd` to be readable, then appends one read's
// worth to `received`.
ReadOutcome read_some(int fd, std::string& received, Clock::time_point deadline) {
    for (;;) {
        // Recomputed on every turn, so interrupted or empty waits use up the same deadline. The
        // cast truncates: with less than 1 ms left the count is 0 and the wait is over.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return ReadOutcome::kFailed;
        }
        pollfd readable{fd, POLLIN, 0};
        const int ready = poll(&readable, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR) {
            return ReadOutcome::kFailed;
        }
        // A timeout or an interrupting signal goes back to the top, where the deadline check
        // decides.
        if (ready <= 0) {
            continue;
        }
        char chunk[4096];
        // poll also reports a hangup or an error without POLLIN, so it is the read that tells
        // data, end and failure apart.
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got > 0) {
            received.append(chunk, static_cast<std::size_t>(got));
            return ReadOutcome::kData;
        }
        if (got == 0) {
            return ReadOutcome::kEnd;
        }
        if (errno != EINTR && errno != EAGAIN) {
            return ReadOutcome::kFailed;
        }
    }
}

}  // namespace

// A file that cannot be opened gives an empty string, not an error.
std::string read_file(const char* path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool read_until(int fd, std::string& received, std::string_view wanted,
                std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    // Searches the whole of `received`, so `wanted` is found even when split across two reads, and
    // text already holding it needs no read. Bytes that arrive after it in the same read stay in
    // `received`.
    while (received.find(wanted) == std::string::npos) {
        if (read_some(fd, received, deadline) != ReadOutcome::kData) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> read_to_end(int fd, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    std::string received;
    for (;;) {
        switch (read_some(fd, received, deadline)) {
            case ReadOutcome::kData:
                break;
            case ReadOutcome::kEnd:
                return received;
            case ReadOutcome::kFailed:
                return std::nullopt;
        }
    }
}

bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    // The condition is tested before the clock, so it runs at least once even with a zero limit.
    while (!condition()) {
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(kPollStep);
    }
    return true;
}

std::optional<int> wait_for_exit(pid_t child, std::chrono::milliseconds limit) {
    int status = 0;
    bool reaped = false;
    const bool ended = eventually(
        [&] {
            const pid_t got = waitpid(child, &status, WNOHANG);
            reaped = got == child;
            // With WNOHANG, 0 means still running. An error other than EINTR also ends the
            // polling, but leaves `reaped` false, so the caller gets nullopt.
            return got != 0 && !(got < 0 && errno == EINTR);
        },
        limit);
    if (!ended) {
        kill(child, SIGKILL);
        // SIGKILL cannot be caught, so this blocking wait ends soon. `reaped` stays false, which
        // keeps the status of the kill from being returned as the program's own.
        waitpid(child, &status, 0);
    }
    return reaped ? std::optional<int>(status) : std::nullopt;
}

void exec_selfcheck() {
    // The kernel cannot start a cross build's program: the emulator does.
    const char* const command[] = {LORVANE_TEST_LAUNCHER kSelfCheckPath, nullptr};
    execvp(command[0], const_cast<char* const*>(command));
    // Reached only when execvp fails. _exit skips the exit handlers and stdio buffers inherited
    // from the test process, which exit would run and flush a second time.
    _exit(127);
}

}  // namespace lorvane::selfcheck_test
