// The self-check's four blocks of checks built against faulty stand-ins for
// the routines, to see the ERROR report of every check. The stand-ins take the
// routines' place at link time.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "selfcheck/checks.h"
#include "textlib/text_routines.h"

namespace {

enum class Fault {
    kNull,       // Every pointer is null, every length 0, the count 7.
    kUnchanged,  // Every text is left as it was, the count is 0.
};

Fault g_fault = Fault::kNull;

// The const_cast lets one helper serve routines that take const text and those that take a
// writable buffer; nothing is written through the pointer here.
char* answer(const char* text) {
    return g_fault == Fault::kNull ? nullptr : const_cast<char*>(text);
}

// The copy comes from malloc because lorvane_free below hands it to free; the caller owns it.
char* duplicate_whole(const char* text) {
    if (g_fault == Fault::kNull) {
        return nullptr;
    }
    char* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
    std::strcpy(copy, text);
    return copy;
}

}  // namespace

extern "C" {

// Under kUnchanged this claims a match at offset 0, whatever the pattern.
char* _tcsistr(const char* text, const char*) {
    return answer(text);
}
char* _tcscrem(char* text, char) {
    return answer(text);
}
char* _tcsicrem(char* text, char) {
    return answer(text);
}
char* _tcsstrrem(char* text, const char*) {
    return answer(text);
}
char* _tcsistrrem(char* text, const char*) {
    return answer(text);
}
char* _tcscrep(char* text, char, char) {
    return answer(text);
}
char* _tcsicrep(char* text, char, char) {
    return answer(text);
}
char* _tcsltrim(const char* text, const char*) {
    return answer(text);
}
char* _tcsrtrim(char* text, const char*) {
    return answer(text);
}
char* _tcstrim(char* text, const char*) {
    return answer(text);
}
char* _tcszdup(const char* text) {
    return duplicate_whole(text);
}
// Ignores the length, so a request for 9 bytes yields the whole text.
char* _tcsnzdup(const char* text, size_t) {
    return duplicate_whole(text);
}
// Both values are wrong for the text the check counts in, and its report prints the value:
// "returned 7" or "returned 0".
int32_t _tcsccnt(const char*, char) {
    return g_fault == Fault::kNull ? 7 : 0;
}

// Under kNull it returns 0 and leaves `result` unwritten. Otherwise it returns the text's length
// without the terminator, and copies the text only if there is a buffer to take it.
int32_t _tcsistrrep(const char* text, const char*, const char*, char* result) {
    if (g_fault == Fault::kNull) {
        return 0;
    }
    if (result != nullptr) {
        std::strcpy(result, text);
    }
    return static_cast<int32_t>(std::strlen(text));
}
// free accepts null, so a null duplicate may be passed here too.
void lorvane_free(char* duplicate) {
    std::free(duplicate);
}

}  // extern "C"

namespace lorvane::selfcheck {
namespace {

// What `run` writes to standard output.
std::string printed_by(const std::function<void()>& run) {
    // Empties stdout's buffer first; text still pending from before would otherwise land in the
    // capture.
    std::fflush(stdout);
    std::FILE* capture = std::tmpfile();
    const int saved = dup(STDOUT_FILENO);
    // Redirects the descriptor, not the `stdout` stream, so `run` can print as usual. `saved`
    // keeps the real output open until it is put back.
    dup2(fileno(capture), STDOUT_FILENO);
    run();
    // Must come before the descriptor is restored, or buffered output of `run` would go to the
    // real standard output and be missing from the result.
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::string printed;
    // The duplicated descriptor shares its file offset with `capture`, which therefore stands at
    // the end of what was written.
    std::rewind(capture);
    // `c` is an int so that EOF stays distinct from a 0xFF byte.
    for (int c; (c = std::fgetc(capture)) != EOF;) {
        printed.push_back(static_cast<char>(c));
    }
    std::fclose(capture);
    return printed;
}

struct FaultCase {
    const char* name;
    Fault fault;
    const char* expected;
};

// googletest finds this overload by argument-dependent lookup and shows the case's name in place
// of a dump of the struct's bytes.
void PrintTo(const FaultCase& fault_case, std::ostream* out) {
    *out << fault_case.name;
}

class FaultyRoutinesTest : public ::testing::TestWithParam<FaultCase> {};

// The output is compared as one string, so the four blocks must run in the order in which the
// expected text lists their reports.
TEST_P(FaultyRoutinesTest, EveryCheckReportsItsFault) {
    g_fault = GetParam().fault;
    // One set of buffers, new for each fault, serves the four blocks in turn.
    WorkBuffers buffers;
    const std::string printed = printed_by([&buffers] {
        run_search_removal_checks(buffers);
        run_replacement_checks(buffers);
        run_trimming_checks(buffers);
        run_duplication_counting_checks(buffers);
    });
    EXPECT_EQ(printed, GetParam().expected);
}

// In both cases _tcsistrrep gives five errors under three headings, and only the first heading
// follows a blank line. A length of 0 and an unchanged text both fail there, so those lines are
// identical. The lambda makes the case name the last part of the test name, which is why names
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Faults, FaultyRoutinesTest,
    ::testing::Values(
        // Null is reported without a comparison; _tcsistrrep has no null report.
        FaultCase{"Null", Fault::kNull,
                  "\nTesting _tcsistr...  ERROR: _tcsistr returned NULL\n"
                  "\nTesting _tcscrem...  ERROR: _tcscrem returned NULL\n"
                  "\nTesting _tcsicrem...  ERROR: _tcsicrem returned NULL\n"
                  "\nTesting _tcsstrrem...  ERROR: _tcsstrrem returned NULL\n"
                  "\nTesting _tcsistrrem...  ERROR: _tcsistrrem returned NULL\n"
                  "\nTesting _tcscrep...  ERROR: _tcscrep returned NULL\n"
                  "\nTesting _tcsicrep...  ERROR: _tcsicrep returned NULL\n"
                  "\nTesting _tcsistrrep...  ERROR: _tcsistrrep failed\n"
                  "ERROR: _tcsistrrep failed\n"
                  "Testing _tcsistrrep...  ERROR: _tcsistrrep failed\n"
                  "ERROR: _tcsistrrep failed\n"
                  "Testing _tcsistrrep...  ERROR: _tcsistrrep failed\n"
                  "\nTesting _tcsltrim...  ERROR: _tcsltrim returned NULL\n"
                  "\nTesting _tcsrtrim...  ERROR: _tcsrtrim returned NULL\n"
                  "\nTesting _tcstrim...  ERROR: _tcstrim returned NULL\n"
                  "\nTesting _tcszdup...  ERROR: _tcszdup returned NULL\n"
                  "\nTesting _tcsnzdup...  ERROR: _tcsnzdup returned NULL\n"
                  "\nTesting _tcsccnt...  ERROR: _tcsccnt returned 7\n"},
        // An untouched text fails every comparison, except the whole-text
        // duplicate, which is right; the whole text as the 9-byte duplicate
        // fails on its length.
        FaultCase{"Unchanged", Fault::kUnchanged,
                  "\nTesting _tcsistr...  ERROR: _tcsistr failed\n"
                  "\nTesting _tcscrem...  ERROR: _tcscrem failed\n"
                  "\nTesting _tcsicrem...  ERROR: _tcsicrem failed\n"
                  "\nTesting _tcsstrrem...  ERROR: _tcsstrrem failed\n"
                  "\nTesting _tcsistrrem...  ERROR: _tcsistrrem failed\n"
                  "\nTesting _tcscrep...  ERROR: _tcscrep failed\n"
                  "\nTesting _tcsicrep...  ERROR: _tcsicrep failed\n"
                  "\nTesting _tcsistrrep...  ERROR: _tcsistrrep failed\n"
                  "ERROR: _tcsistrrep failed\n"
                  "Testing _tcsistrrep...  ERROR: _tcsistrrep failed\n"
                  "ERROR: _tcsistrrep failed\n"
                  "Testing _tcsistrrep...  ERROR: _tcsistrrep failed\n"
                  "\nTesting _tcsltrim...  ERROR: _tcsltrim failed\n"
                  "\nTesting _tcsrtrim...  ERROR: _tcsrtrim failed\n"
                  "\nTesting _tcstrim...  ERROR: _tcstrim failed\n"
                  "\nTesting _tcszdup...  _tcszdup OK\n"
                  "\nTesting _tcsnzdup...  ERROR: _tcsnzdup failed\n"
                  "\nTesting _tcsccnt...  ERROR: _tcsccnt returned 0\n"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

}  // namespace
}  // namespace lorvane::selfcheck
