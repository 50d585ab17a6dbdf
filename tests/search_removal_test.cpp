// _tcsistr and the four removals: results, and every byte of the buffer after.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "support/filled_text.h"
#include "textlib/text_routines.h"

namespace {

using namespace std::string_literals;
using lorvane::testing::FilledText;
using lorvane::testing::shown;

constexpr std::ptrdiff_t kNotFound = -1;

struct SearchCase {
    const char* text;
    const char* pattern;
    std::ptrdiff_t found_at;
};

const SearchCase kSearchCases[] = {
    {"The woods are lovely", "WOODS", 4},
    {"The woods are lovely", "Lovely", 14},
    {"abcabd", "ABD", 3},         // after a partial match
    {"abcab", "abd", kNotFound},  // a partial match cut short by the end
    {"aaab", "AAB", 1},
    {"", "x", kNotFound},
    {"ab", "abc", kNotFound},
    {"abc", "", 0},
    {"", "", 0},
    {"abc", nullptr, 0},
    {"", nullptr, 0},
    // Only 'A'..'Z' fold: other bytes 0x20 apart stay distinct.
    {"[", "{", kNotFound},
    {"@", "`", kNotFound},
    {"\xC4", "\xE4", kNotFound},
    {"\xE4", "\xC4", kNotFound},
    {"x\xC4\xE4", "\xE4", 2},
    {"a\xFF\x80", "\xFF\x80", 1},
    {"\x7F\xFF", "\xFF", 1},
};

TEST(Tcsistr, FindsFirstOccurrenceFoldingOnlyAsciiLetters) {
    for (const SearchCase& c : kSearchCases) {
        SCOPED_TRACE(shown(c.text) + " / " + shown(c.pattern));
        FilledText text(c.text);
        const std::string before = text.bytes();
        const char* found = _tcsistr(text.text(), c.pattern);
        if (c.found_at == kNotFound) {
            EXPECT_EQ(found, nullptr);
        } else {
            EXPECT_EQ(found, text.text() + c.found_at);
        }
        EXPECT_EQ(text.bytes(), before);
    }
}

// Patterns of up to 8 bytes are compared with 8 text bytes at once: at every
// length, a decoy that differs in one byte, then the pattern in the other
// case, with enough text after it for a whole word.
TEST(Tcsistr, ShortPatternsMatchInEveryByte) {
    const std::string pattern = "QuIcKbRo";
    const std::string other_case = "qUiCkBrO";
    const std::string padding(32, '_');
    for (std::size_t length = 1; length <= pattern.size(); ++length) {
        for (std::size_t differs = 0; differs < length; ++differs) {
            std::string decoy = pattern.substr(0, length);
            decoy[differs] = '~';
            const std::string text = decoy + "." + other_case.substr(0, length) + padding;
            SCOPED_TRACE(text + " / " + pattern.substr(0, length));
            FilledText filled(text);
            EXPECT_EQ(_tcsistr(filled.text(), pattern.substr(0, length).c_str()),
                      filled.text() + length + 1);
        }
    }
}

TEST(Tcsistr, NullTextGivesNull) {
    EXPECT_EQ(_tcsistr(nullptr, "x"), nullptr);
    EXPECT_EQ(_tcsistr(nullptr, nullptr), nullptr);
}

// A removal with its second argument, and the buffer from the text's start to
// its old terminator as the removal leaves it.
template <typename Argument>
struct RemovalCase {
    char* (*routine)(char*, Argument);
    const char* text;
    Argument argument;
    std::string image;
};

// Every removal returns its text; the rest of the buffer is never written.
template <typename Argument, std::size_t kCount>
void expect_images(const RemovalCase<Argument> (&cases)[kCount]) {
    for (std::size_t i = 0; i < kCount; ++i) {
        const RemovalCase<Argument>& c = cases[i];
        SCOPED_TRACE("case " + std::to_string(i) + ": " + shown(c.text) + " less " +
                     ::testing::PrintToString(c.argument));
        FilledText text(c.text);
        EXPECT_EQ(c.routine(text.text(), c.argument), text.text());
        EXPECT_EQ(text.bytes(), text.with(c.image));
    }
}

// The kept bytes and a new terminator are written; the bytes after it, up to
// the old terminator, keep what they held.
const RemovalCase<char> kCharRemovalCases[] = {
    {_tcscrem, "The Tent", 'T', "he ent\0t\0"s},
    {_tcsicrem, "The Tent", 't', "he en\0nt\0"s},
    {_tcsicrem, "The Tent", 'T', "he en\0nt\0"s},
    {_tcscrem, "aaa", 'a', "\0aa\0"s},
    {_tcsicrem, "aAa", 'A', "\0Aa\0"s},
    {_tcscrem, "abc", 'x', "abc\0"s},
    {_tcsicrem, "abc", 'x', "abc\0"s},
    {_tcscrem, "abc", '\0', "abc\0"s},
    {_tcsicrem, "abc", '\0', "abc\0"s},
    {_tcscrem, "", 'a', "\0"s},
    {_tcsicrem, "", 'a', "\0"s},
    {_tcscrem, "\xE4\xC4x\xE4", '\xE4', "\xC4x\0\xE4\0"s},
#ifndef _WIN32  // Windows lowers through the ANSI code page: tests/windows
    {_tcsicrem, "\xE4\xC4x\xE4", '\xC4', "\xE4x\xE4\0\0"s},
#endif
    {_tcsicrem, "@`[{", '`', "@[{\0\0"s},
    {_tcscrem, "\x7F\xFF\x7F", '\xFF', "\x7F\x7F\0\0"s},
};

TEST(CharRemoval, KeepsOtherBytesInOrderAndLeavesTheTail) {
    expect_images(kCharRemovalCases);
}

// After k cuts of an n-byte pattern the k blocks of n bytes past the new
// terminator each hold the text's last n - 1 characters and its terminator.
const RemovalCase<const char*> kSubstringRemovalCases[] = {
    {_tcsstrrem, "aabb", "ab", "ab\0b\0"s},
    {_tcsistrrem, "aabb", "ab", "ab\0b\0"s},
    {_tcsistrrem, "aAbB", "ab", "aB\0B\0"s},
    {_tcsstrrem, "dark and deep. And miles", "And", "dark and deep.  miles\0es\0"s},
    {_tcsistrrem, "dark and deep. And miles", "And", "dark  deep.  miles\0es\0es\0"s},
    {_tcsstrrem, "abab", "ab", "\0b\0b\0"s},
    {_tcsstrrem, "ABab", "ab", "AB\0b\0"s},
    {_tcsistrrem, "ABab", "ab", "\0b\0b\0"s},
    {_tcsstrrem, "abcXabc", "abc", "X\0bc\0bc\0"s},
    {_tcsistrrem, "aaaa", "a", "\0\0\0\0\0"s},
    {_tcsstrrem, "abc", "x", "abc\0"s},
    {_tcsistrrem, "abc", "abcd", "abc\0"s},
    {_tcsstrrem, "abc", "", "abc\0"s},
    {_tcsistrrem, "abc", "", "abc\0"s},
    {_tcsstrrem, "abc", nullptr, "abc\0"s},
    {_tcsistrrem, "abc", nullptr, "abc\0"s},
    {_tcsstrrem, "", "a", "\0"s},
    {_tcsistrrem, "", "a", "\0"s},
    {_tcsistrrem, "\xC4\xE4\xC4", "\xE4", "\xC4\xC4\0\0"s},
    {_tcsistrrem, "\xC1z\xE1Z", "\xE1z", "\xC1z\0Z\0"s},
    {_tcsstrrem, "\xFF\x80\xFF\x80\x7F", "\xFF\x80", "\x7F\0\x7F\0\x7F\0"s},
};

TEST(SubstringRemoval, CutsInOnePassAsIfEachCutMovedTheRemainder) {
    expect_images(kSubstringRemovalCases);
}

// A pattern that is the text's own tail, from `pattern_at` on: the first cut
// moves its bytes, and the search resumes with the pattern as it then reads,
// which is empty, so later occurrences stay.
struct AliasedRemovalCase {
    char* (*routine)(char*, const char*);
    const char* text;
    std::size_t pattern_at;
    std::string image;
};

const AliasedRemovalCase kAliasedRemovalCases[] = {
    {_tcsstrrem, "abcabc", 3, "abc\0bc\0"s},
    {_tcsistrrem, "ABCabc", 3, "abc\0bc\0"s},
    {_tcsstrrem, "xabab", 3, "xab\0b\0"s},
    {_tcsstrrem, "abab", 0, "\0bab\0"s},
};

TEST(SubstringRemoval, PatternInsideTheTextIsReadAfterEachCut) {
    for (const AliasedRemovalCase& c : kAliasedRemovalCases) {
        SCOPED_TRACE(shown(c.text) + " less its tail from " + std::to_string(c.pattern_at));
        FilledText text(c.text);
        EXPECT_EQ(c.routine(text.text(), text.text() + c.pattern_at), text.text());
        EXPECT_EQ(text.bytes(), text.with(c.image));
    }
}

TEST(Removal, NullTextGivesNull) {
    EXPECT_EQ(_tcscrem(nullptr, 'a'), nullptr);
    EXPECT_EQ(_tcsicrem(nullptr, 'a'), nullptr);
    EXPECT_EQ(_tcsstrrem(nullptr, "a"), nullptr);
    EXPECT_EQ(_tcsistrrem(nullptr, "a"), nullptr);
    EXPECT_EQ(_tcsstrrem(nullptr, nullptr), nullptr);
    EXPECT_EQ(_tcsistrrem(nullptr, nullptr), nullptr);
}

}  // namespace
