/*
 * Writes the headings and outcome lines of the report to standard output and fills the work
 * buffers that the checks compare.
 */
#include "check_report.h"

#include <cstdio>
#include <cstring>

namespace lorvane::selfcheck {

namespace {

// One print call per message, whatever its parts.
void print_parts(const char* a, const char* b, const char* c) {
    std::printf("%s%s%s", a, b, c);
}

}  // namespace

void print(const char* text) {
    std::fputs(text, stdout);
}

void load(char* buffer, const char* text) {
    // The extra byte is the terminator, so a text for a work buffer may have at most 999
    // characters.
    std::memmove(buffer, text, std::strlen(text) + 1);
}

void print_heading(const char* name) {
    print_parts("\nTesting ", name, "...  ");
}

void report_outcome(const char* name, const char* returned, const char* expected) {
    // Null is sorted out first because strcmp must not be given it.
    if (returned == nullptr) {
        print_parts("ERROR: ", name, " returned NULL\n");
        return;
    }
    report_pass_fail(name, std::strcmp(returned, expected) == 0);
}

void report_pass_fail(const char* name, bool passed, const char* ok_ending) {
    if (passed) {
        print_parts(name, " OK", ok_ending);
    } else {
        print_parts("ERROR: ", name, " failed\n");
    }
}

}  // namespace lorvane::selfcheck
