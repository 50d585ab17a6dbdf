// The self-check program run from end to end as a child process with no
// controlling terminal, as in a pipeline or a CI job.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "selfcheck_child.h"

namespace lorvane::selfcheck_test {
namespace {

TEST(SelfCheckRun, PrintsEveryReportAndEndsWithoutTerminal) {
    const std::string expected = read_file(kExpectedOutputPath);
    ASSERT_FALSE(expected.empty()) << kExpectedOutputPath;

    int output[2];
    ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A new session has no controlling terminal, so /dev/tty cannot be
        // opened; standard input gives end of file at once.
        setsid();
        const int nothing = open("/dev/null", O_RDONLY);
        dup2(nothing, STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        dup2(output[1], STDERR_FILENO);
        exec_selfcheck();
    }
    close(output[1]);

    // Standard error shares the pipe, so a stray diagnostic fails the match.
    const std::optional<std::string> printed = read_to_end(output[0]);
    close(output[0]);
    const std::optional<int> status = wait_for_exit(child);

    ASSERT_TRUE(printed.has_value()) << "output did not end: the program waited";
    EXPECT_EQ(*printed, expected);
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
}

}  // namespace
}  // namespace lorvane::selfcheck_test
