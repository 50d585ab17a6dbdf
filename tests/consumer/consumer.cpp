// A C++ program using the installed routines, releasing duplicates with
// delete[] as C++ callers may.
#include <cstdio>
#include <cstring>

#include "textlib/text_routines.h"

namespace {

// Checks results against literals through one shared failure count that main turns into the exit
// status, so a mismatch does not stop the later checks.
int failures = 0;

void expect_text(const char* what, const char* got, const char* want) {
    if (got == nullptr || std::strcmp(got, want) != 0) {
        std::printf("FAIL %s: got \"%s\", want \"%s\"\n", what, got ? got : "(null)", want);
        ++failures;
    }
}

}  // namespace

int main() {
    const char sentence[] = "Whose woods these are I think I know.";
    expect_text("_tcsistr", _tcsistr(sentence, "WOODS"), "woods these are I think I know.");

    char text[32] = "aAbB";
    // Matching ignores case and goes left to right: "Ab" at index 1 is removed. The remaining "aB"
    // would match too, but the result is not searched again.
    expect_text("_tcsistrrem", _tcsistrrem(text, "ab"), "aB");

    std::strcpy(text, "Banana");
    expect_text("_tcscrep", _tcscrep(text, 'a', 'o'), "Bonono");

    if (_tcsccnt("Mississippi", 's') != 4) {
        std::printf("FAIL _tcsccnt: want 4\n");
        ++failures;
    }

    char* duplicate = _tcszdup("lovely");
    expect_text("_tcszdup", duplicate, "lovely");
    // The copy fills indexes 0 to 5, so 6 to 21 must be zero. The null test skips the loop when
    // duplication failed.
    for (int i = 6; duplicate != nullptr && i < 6 + 16; ++i) {
        if (duplicate[i] != '\0') {
            std::printf("FAIL _tcszdup: byte %d of the padding is not zero\n", i);
            ++failures;
        }
    }
    delete[] duplicate;

    return failures == 0 ? 0 : 1;
}
