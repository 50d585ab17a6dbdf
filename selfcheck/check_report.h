// The check report: one heading and exactly one outcome line per check.
#ifndef LORVANE_SELFCHECK_CHECK_REPORT_H_
#define LORVANE_SELFCHECK_CHECK_REPORT_H_

#include <cstddef>

namespace lorvane::selfcheck {

// The three work buffers of a run. Each check loads what it uses first, so
// they are never read before being written.
struct WorkBuffers {
    static constexpr std::size_t kSize = 1000;
    char subject[kSize];
    char expected[kSize];
    char auxiliary[kSize];
};

// Writes `text` to standard output as it stands; when standard output is a
// terminal it shows at once, before the routine under check runs.
void print(const char* text);

// Copies `text` and its terminator into a work buffer.
void load(char* buffer, const char* text);

// Prints "\nTesting <name>...  ".
void print_heading(const char* name);

// Prints the outcome of a check whose routine returned `returned`: null,
// a text equal to `expected`, or another text.
void report_outcome(const char* name, const char* returned, const char* expected);

// The standard check: heading; load the subject, then `pattern` (when not
// null) into the auxiliary buffer, then the expected text; call
// `routine(buffers)`; report the text at the pointer it returned.
template <typename Routine>
void run_text_check(WorkBuffers& buffers, const char* name, const char* subject,
                    const char* pattern, const char* expected, Routine routine) {
    print_heading(name);
    load(buffers.subject, subject);
    if (pattern != nullptr) {
        load(buffers.auxiliary, pattern);
    }
    load(buffers.expected, expected);
    report_outcome(name, routine(buffers), buffers.expected);
}

// Prints "<name> OK" and `ok_ending`, or "ERROR: <name> failed\n" when !passed.
void report_pass_fail(const char* name, bool passed, const char* ok_ending = "\n");

}  // namespace lorvane::selfcheck

#endif  // LORVANE_SELFCHECK_CHECK_REPORT_H_
