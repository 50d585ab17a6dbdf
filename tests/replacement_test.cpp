// _tcscrep, _tcsicrep and _tcsistrrep: results, every byte written, and the
// result buffer of _tcsistrrep shared with its own arguments.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "support/filled_text.h"
#include "textlib/text_routines.h"

namespace {

using namespace std::string_literals;
using lorvane::testing::FilledText;
using lorvane::testing::shown;

using CharReplacement = char* (*)(char*, char, char);

struct CharReplacementCase {
    CharReplacement routine;
    const char* text;
    char old_c;
    char new_c;
    std::string image;  // the buffer from the text's start to its old terminator
};

// '@' and '`' differ by 0x20 just as the two cases of a letter do, so their row catches folding
// done by that bit alone. The rows with bytes above 0x7F catch mistakes with a signed char.
const CharReplacementCase kCharReplacementCases[] = {
    {_tcscrep, "Aa", 'A', 'Z', "Za\0"s},
    {_tcsicrep, "Aa", 'A', 'Z', "ZZ\0"s},
    {_tcsicrep, "Banana", 'a', 'q', "Bqnqnq\0"s},
    {_tcsicrep, "Banana", 'B', 'x', "xanana\0"s},
    {_tcsicrep, "Banana", 'n', 'N', "BaNaNa\0"s},
    // A zero new character ends the text and still zeroes every later one.
    {_tcscrep, "Banana", 'a', '\0', "B\0n\0n\0\0"s},
    {_tcsicrep, "BANana", 'a', '\0', "B\0N\0n\0\0"s},
    {_tcscrep, "abc", 'x', 'y', "abc\0"s},
    {_tcsicrep, "abc", 'x', 'y', "abc\0"s},
    // The terminator is never an old character.
    {_tcscrep, "abc", '\0', 'x', "abc\0"s},
    {_tcsicrep, "abc", '\0', 'x', "abc\0"s},
    {_tcscrep, "", 'a', 'b', "\0"s},
    {_tcsicrep, "", 'a', 'b', "\0"s},
    {_tcscrep, "\xE4\xC4\xE4", '\xE4', '\xFF', "\xFF\xC4\xFF\0"s},
#ifndef _WIN32  // Windows lowers through the ANSI code page: tests/windows
    {_tcsicrep, "\xE4\xC4\xE4", '\xC4', 'x', "\xE4x\xE4\0"s},
#endif
    {_tcsicrep, "@`", '@', 'x', "x`\0"s},
    {_tcscrep, "\x7F\xFF", '\xFF', '\x80', "\x7F\x80\0"s},
};

TEST(CharReplacement, WritesOnlyTheReplacedBytes) {
    for (const CharReplacementCase& c : kCharReplacementCases) {
        SCOPED_TRACE(std::string(c.routine == _tcscrep ? "_tcscrep " : "_tcsicrep ") +
                     shown(c.text) + " " + ::testing::PrintToString(c.old_c) + " -> " +
                     ::testing::PrintToString(c.new_c));
        FilledText text(c.text);
        // The routine works in place, so each row gets a fresh text, and the answer must be the
        // text's start even when its first byte is replaced.
        EXPECT_EQ(c.routine(text.text(), c.old_c, c.new_c), text.text());
        // Compares bytes rather than C strings, since a zero new character would hide the later
        // replacements from a string comparison.
        EXPECT_EQ(text.bytes(), text.with(c.image));
    }
}

TEST(CharReplacement, NullTextGivesNull) {
    EXPECT_EQ(_tcscrep(nullptr, 'a', 'b'), nullptr);
    EXPECT_EQ(_tcsicrep(nullptr, 'a', 'b'), nullptr);
}

// The result is stored apart from the length because 0 is returned both when nothing is written
// and when the whole text is replaced by nothing.
struct SubstringReplacementCase {
    const char* text;
    const char* old_s;
    const char* new_s;
    // Excludes the terminator: for "a-a" with "A" replaced by "xyz" it is 3 - 2 * 1 + 2 * 3 = 7.
    std::int32_t length;
    std::optional<std::string> result;  // none: the result buffer is left alone
};

// The "{[" row guards against folding by the 0x20 bit, by which '[' would also match '{'. In the
// row of three \xFF bytes the first two are consumed together, so the third is kept.
const SubstringReplacementCase kSubstringReplacementCases[] = {
    {"aaa", "aa", "b", 2, "ba"},
    {"Tom to TO", "to", "X", 6, "Xm X X"},
    {"to to", "to", "TOO", 7, "TOO TOO"},
    {"a-a", "A", "xyz", 7, "xyz-xyz"},
    {"aXbxc", "x", "", 3, "abc"},
    {"abc", "ABC", "", 0, ""},
    {"\xE4\xC4", "\xC4", "!", 2, "\xE4!"},
    {"{[", "[", "x", 2, "{x"},
    {"\xFF\xFF\xFF", "\xFF\xFF", "\x80", 2, "\x80\xFF"},
    {"abc", "x", "y", 0, std::nullopt},
    {"abc", "abcd", "y", 0, std::nullopt},
    {"\xC4", "\xE4", "y", 0, std::nullopt},
    {"", "a", "b", 0, std::nullopt},
    {"abc", "", "x", 0, std::nullopt},
    {nullptr, "a", "b", 0, std::nullopt},
    {"abc", nullptr, "b", 0, std::nullopt},
    {"abc", "a", nullptr, 0, std::nullopt},
};

TEST(SubstringReplacement, ReturnsTheLengthAndWritesOnlyTheResult) {
    for (const SubstringReplacementCase& c : kSubstringReplacementCases) {
        SCOPED_TRACE(shown(c.text) + " " + shown(c.old_s) + " -> " + shown(c.new_s));
        // A null result buffer asks for the length only, which must equal the length returned when
        // the result is also written.
        EXPECT_EQ(_tcsistrrep(c.text, c.old_s, c.new_s, nullptr), c.length);
        // Must hold the longest result of the table and its terminator, now 8 bytes; raise it when
        // adding longer rows.
        FilledText result = FilledText::blank(24);
        const std::string before = result.bytes();
        EXPECT_EQ(_tcsistrrep(c.text, c.old_s, c.new_s, result.text()), c.length);
        if (c.result.has_value()) {
            EXPECT_EQ(result.bytes(), result.with(*c.result + '\0'));
        } else {
            // Not even a terminator may be written when there is no result.
            EXPECT_EQ(result.bytes(), before);
        }
    }
}

// The result is built completely before the result buffer is written, so the
// buffer may hold any of the arguments.
TEST(SubstringReplacement, ResultBufferMayBeTheTextItself) {
    FilledText growing("to to");
    EXPECT_EQ(_tcsistrrep(growing.text(), "to", "TOO", growing.text()), 7);
    // The result takes 8 bytes where the text had 6, so this needs writable room behind the old
    // terminator.
    EXPECT_EQ(growing.bytes(), growing.with("TOO TOO\0"s));

    FilledText shrinking("aXbxc");
    EXPECT_EQ(_tcsistrrep(shrinking.text(), "x", "", shrinking.text()), 3);
    // The new terminator lands at offset 3; the 'c' at offset 4 is the old text's last character,
    // which must not be cleared.
    EXPECT_EQ(shrinking.bytes(), shrinking.with("abc\0c\0"s));

    FilledText shifted("a-a");
    // The buffer starts inside the text, so the first 'a' stays in front of the 8 bytes written.
    EXPECT_EQ(_tcsistrrep(shifted.text(), "A", "xyz", shifted.text() + 1), 7);
    EXPECT_EQ(shifted.bytes(), shifted.with("axyz-xyz\0"s));

    FilledText unmatched("abc");
    EXPECT_EQ(_tcsistrrep(unmatched.text(), "x", "y", unmatched.text()), 0);
    EXPECT_EQ(unmatched.bytes(), unmatched.with("abc\0"s));
}

TEST(SubstringReplacement, ResultBufferMayHoldTheSubstrings) {
    FilledText new_s("xyz");
    // The new substring is needed twice. Writing straight into its buffer would put '-' over its
    // terminator before the second use.
    EXPECT_EQ(_tcsistrrep("a-a", "A", new_s.text(), new_s.text()), 7);
    EXPECT_EQ(new_s.bytes(), new_s.with("xyz-xyz\0"s));

    FilledText old_s("a");
    // Writing the first 'b' early would change the substring still being searched for. The length
    // is 6 - 3 + 3 * 2 = 9.
    EXPECT_EQ(_tcsistrrep("banana", old_s.text(), "oo", old_s.text()), 9);
    EXPECT_EQ(old_s.bytes(), old_s.with("boonoonoo\0"s));
}

// 65536 one-byte occurrences, each replaced by 32767 bytes, make a result of
// 2^31 - 65536 bytes from short texts; the kept bytes bring it to the limit.
class LongResult : public ::testing::Test {
  protected:
    static constexpr std::size_t kOccurrences = 65536;
    static constexpr std::size_t kInserted = 32767;

    std::string text_ = std::string(kOccurrences, 'a');
    std::string new_s_ = std::string(kInserted, 'x');
};
TEST_F(LongResult, LengthUpToInt32MaxIsReported) {
    // The inserted bytes come to 2147418112, so 65535 kept bytes reach INT32_MAX exactly. They are
    // 'b' so that they add no occurrence.
    const std::size_t kept = INT32_MAX - kOccurrences * kInserted;
    text_.append(kept, 'b');
    // The null result spares the test a buffer of about 2 GiB.
    EXPECT_EQ(_tcsistrrep(text_.c_str(), "A", new_s_.c_str(), nullptr), INT32_MAX);
}

TEST_F(LongResult, LengthPastInt32MaxGivesZeroAndWritesNothing) {
    // One byte more than in the test above, giving 2^31, the first length an int32_t cannot hold.
    const std::size_t kept = INT32_MAX - kOccurrences * kInserted + 1;
    text_.append(kept, 'b');
    EXPECT_EQ(_tcsistrrep(text_.c_str(), "A", new_s_.c_str(), nullptr), 0);
    // Far smaller than the result would be: the refusal has to come before the first write.
    FilledText result = FilledText::blank(64);
    const std::string before = result.bytes();
    EXPECT_EQ(_tcsistrrep(text_.c_str(), "A", new_s_.c_str(), result.text()), 0);
    EXPECT_EQ(result.bytes(), before);
}

}  // namespace
