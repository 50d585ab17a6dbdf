// Runs the built self-check program as a child process. Every wait is bounded,
// so a program that hangs fails its test instead of stalling the run.
#ifndef LORVANE_TESTS_SELFCHECK_CHILD_H_
#define LORVANE_TESTS_SELFCHECK_CHILD_H_

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lorvane::selfcheck_test {

// The built program, and the output it must print when every check passes.
inline constexpr const char* kSelfCheckPath = LORVANE_TEST_EXECUTABLE;
inline constexpr const char* kExpectedOutputPath = LORVANE_TEST_DATA_DIR "/selfcheck_expected.txt";

// Far longer than any correct run takes; reached only by a program that hangs.
inline constexpr std::chrono::milliseconds kPatience{10000};

std::string read_file(const char* path);

// Appends what `fd` yields to `received` until `wanted` has appeared in it.
// False on end of file, error or `limit` running out first.
bool read_until(int fd, std::string& received, std::string_view wanted,
                std::chrono::milliseconds limit = kPatience);

// Everything `fd` yields up to end of file; nullopt on error or when `limit`
// runs out first.
std::optional<std::string> read_to_end(int fd, std::chrono::milliseconds limit = kPatience);

// Calls `condition` until it holds, for at most `limit`; false if it never did.
bool eventually(const std::function<bool()>& condition,
                std::chrono::milliseconds limit = kPatience);

// The wait status of `child` once it has ended. When it is still running after
// `limit`, kills it, reaps it and returns nullopt.
std::optional<int> wait_for_exit(pid_t child, std::chrono::milliseconds limit = kPatience);

// Replaces the child process with the self-check program, started through
// the emulator in a cross build; never returns.
[[noreturn]] void exec_selfcheck();

}  // namespace lorvane::selfcheck_test

#endif  // LORVANE_TESTS_SELFCHECK_CHILD_H_
