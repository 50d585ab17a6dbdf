// _tcszdup, _tcsnzdup, lorvane_free and _tcsccnt.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "support/filled_text.h"
#include "support/guarded_buffer.h"
#include "textlib/text_routines.h"

namespace {

using lorvane::testing::shown;

// Tests duplication and counting from two tables, each row holding a call's arguments and its
// expected result. Duplicates are compared over their full expected size, padding included, and
// then released. Separate tests cover null text and a text that has no terminator within the bytes
// it may read.
struct DuplicateCase {
    const char* text;
    std::optional<std::size_t> n;  // none: _tcszdup
    std::string copy;
    std::size_t size;  // the whole buffer: the longest possible copy and 16 bytes
};

// With a count, the size follows the count and not the text: "abc" with 10 gives 10 + 16 = 26
// bytes, while a whole copy gives 3 + 16 = 19.
const DuplicateCase kDuplicateCases[] = {
    {"", std::nullopt, "", 16},
    {"abc", std::nullopt, "abc", 19},
    {"\xFF\x80", std::nullopt, "\xFF\x80", 18},
    {"abc", 10, "abc", 26},
    {"The woods are lovely", 9, "The woods", 25},
    {"abc", 0, "", 16},
    {"abc", 3, "abc", 19},
    {"", 4, "", 20},
    {"\xE4\xFF", 1, "\xE4", 17},
};

TEST(Duplication, CopiesThenZeroesTheWholeBuffer) {
    for (const DuplicateCase& c : kDuplicateCases) {
        SCOPED_TRACE(shown(c.text) + (c.n ? " n " + std::to_string(*c.n) : " whole"));
        // This tests whether a count is present, not its value, so the row with count 0 still goes
        // to _tcsnzdup.
        char* duplicate = c.n ? _tcsnzdup(c.text, *c.n) : _tcszdup(c.text);
        ASSERT_NE(duplicate, nullptr);
        std::string expected = c.copy;
        // Extends the copy with zeros to the full size: "abc" with size 26 becomes 3 letters and
        // 23 zeros.
        expected.resize(c.size, '\0');
        EXPECT_EQ(std::string(duplicate, c.size), expected);
        lorvane_free(duplicate);
    }
}

TEST(Duplication, NullTextGivesNull) {
    EXPECT_EQ(_tcszdup(nullptr), nullptr);
    EXPECT_EQ(_tcsnzdup(nullptr, 4), nullptr);
}

// A text without its terminator whose last byte is the last one before an
// inaccessible page: reading one byte past it faults.
TEST(Duplication, ReadsAtMostNBytes) {
    lorvane::testing::GuardedBuffer guarded(4096);
    char* unterminated = guarded.end() - 4;
    std::memcpy(unterminated, "abcd", 4);
    char* duplicate = _tcsnzdup(unterminated, 4);
    ASSERT_NE(duplicate, nullptr);
    EXPECT_EQ(std::string(duplicate, 20), std::string("abcd") + std::string(16, '\0'));
    lorvane_free(duplicate);
}

struct CountCase {
    const char* text;
    char c;
    std::int32_t count;
};

// The high-byte rows need all eight bits compared: 0xFF and 0x7F differ only in the top bit, yet
// '\x7F' must count 0. Counting '\0' gives 0 because the terminator is not part of the text.
const CountCase kCountCases[] = {
    {"woods", 'o', 2},
    {"woods", 'O', 0},
    {"aAaA", 'a', 2},
    {"woods", '\0', 0},
    {"", 'a', 0},
    {"\xFF\x80\xFF", '\xFF', 2},
    {"\xFF\x80\xFF", '\x7F', 0},
    {"\xFF\x80\xFF", '\x80', 1},
    {nullptr, 'a', 0},
};

TEST(Counting, CountsExactBytesBeforeTheTerminator) {
    for (const CountCase& c : kCountCases) {
        SCOPED_TRACE(shown(c.text) + " " + ::testing::PrintToString(c.c));
        EXPECT_EQ(_tcsccnt(c.text, c.c), c.count);
    }
}

}  // namespace
