// On Windows lowercase_byte follows the process's ANSI code page, while
// fold_ascii, and so every substring search that ignores case, still folds
// only 'A'..'Z'.
#include <windows.h>

#include <gtest/gtest.h>

#include "runtime/runtime_text.h"
#include "textlib/text_routines.h"

namespace {

using lorvane::runtime::lowercase_byte;

// Every ANSI code page keeps ASCII in its lower half.
TEST(CodePageLowering, LowersAsciiCapitalsOnly) {
    for (unsigned int c = 0; c < 0x80; ++c) {
        const unsigned int expected = (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
        EXPECT_EQ(lowercase_byte(static_cast<unsigned char>(c)), expected) << "byte " << c;
    }
}

class Windows1252 : public ::testing::Test {
  protected:
    void SetUp() override {
        if (GetACP() != 1252) {
            GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", not windows-1252";
        }
    }
};

// windows-1252 as Microsoft's code page table defines it: capitals with their
// small forms, and letters or signs that have no other case in the code page.
TEST_F(Windows1252, LowersAccentedCapitals) {
    struct Case {
        unsigned char byte;
        unsigned char lower;
    };
    constexpr Case kCases[] = {
        {0xC0, 0xE0},  // A grave
        {0xC9, 0xE9},  // E acute
        {0xD6, 0xF6},  // O diaeresis
        {0xDE, 0xFE},  // thorn
        {0x8A, 0x9A},  // S caron
        {0x8C, 0x9C},  // ligature OE
        {0x9F, 0xFF},  // Y diaeresis
        {0xE0, 0xE0},  // a grave: already small
        {0xDF, 0xDF},  // sharp s: no capital in the code page
        {0xD7, 0xD7},  // multiplication sign
        {0x80, 0x80},  // euro sign
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(lowercase_byte(c.byte), c.lower) << "byte " << static_cast<int>(c.byte);
    }
}

// The routines that lower (_tcsicrem, _tcsicrep) take an accented capital and
// its small form as one character; the search that ignores case does not.
TEST_F(Windows1252, FoldingsDifferBetweenRoutines) {
    char removed[] = "\xC0l\xE0 A";
    EXPECT_STREQ(_tcsicrem(removed, '\xE0'), "l A");

    char replaced[] = "\xC9t\xE9 E";
    EXPECT_STREQ(_tcsicrep(replaced, '\xC9', 'e'), "ete E");

    EXPECT_EQ(_tcsistr("\xC0la", "\xE0"), nullptr);
    EXPECT_STREQ(_tcsistr("x\xC0la", "\xC0L"), "\xC0la");
}

}  // namespace
