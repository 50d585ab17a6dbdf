/*
 * Checks the two duplicating routines and the byte count. A duplicate has a buffer of its own, so
 * report_duplicate both compares it and hands it to lorvane_free, which run_text_check would not
 * do. The count is a number and is judged on the spot.
 */
#include <cstdio>
#include <cstring>

#include "checks.h"
#include "textlib/text_routines.h"

namespace lorvane::selfcheck {

namespace {

// Reports a duplicate like a standard check (plus `extra_test`), then
// releases it, whichever message was printed.
void report_duplicate(const char* name, char* duplicate, const char* expected, bool extra_test) {
    if (duplicate == nullptr) {
        report_outcome(name, nullptr, expected);
        return;
    }
    report_pass_fail(name, extra_test && std::strcmp(duplicate, expected) == 0);
    lorvane_free(duplicate);
}

}  // namespace

void run_duplication_counting_checks(WorkBuffers& buffers) {
    constexpr const char* kPadded = "   \tThe woods are lovely, dark and deep.\t   ";
    print_heading("_tcszdup");
    load(buffers.subject, kPadded);
    load(buffers.expected, kPadded);
    report_duplicate("_tcszdup", _tcszdup(buffers.subject), buffers.expected, true);

    print_heading("_tcsnzdup");
    load(buffers.subject, "The woods are lovely, dark and deep.");
    load(buffers.expected, "The woods");
    char* prefix = _tcsnzdup(buffers.subject, 9);
    // The null test guards strlen, as this argument is evaluated before report_duplicate looks at
    // the pointer.
    report_duplicate("_tcsnzdup", prefix, buffers.expected,
                     prefix != nullptr && std::strlen(prefix) == 9);

    print_heading("_tcsccnt");
    load(buffers.subject, kThreeSentences);
    const int count = _tcsccnt(buffers.subject, 'o');
    // "woods" has two; "lovely", "promises", "to" twice, "go" and "before" add one each: 2 + 6 =
    // 8.
    if (count == 8) {
        print("_tcsccnt OK\n");
    } else {
        std::printf("ERROR: _tcsccnt returned %d\n", count);
    }
}

}  // namespace lorvane::selfcheck
