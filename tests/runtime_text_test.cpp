// The primitives the routines and the self-check program rely on.
#include "textlib/runtime_text.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "tests/guarded_text.h"

namespace {

using namespace std::string_literals;
using lorvane::testing::GuardedText;
using lorvane::testing::shown;
namespace runtime = lorvane::runtime;

// `equal` records just whether the result is zero, so the sign of a mismatch is left open here.
struct CompareCase {
    const char* text;
    const char* pattern;
    std::size_t n;
    bool equal;
};

// The pair "[" and "{" guards the folding: 0x5B and 0x7B are 0x20 apart like a capital and its
// small letter, yet they must stay distinct. The row "ab" with n 5 shows that a terminator met in
// both strings ends the comparison as equal.
const CompareCase kCompareCases[] = {
    {"WOODS", "woods", 5, true}, {"Woodsman", "woods", 5, true},  // only n bytes count
    {"wood", "woods", 5, false},                                  // the text ends first
    {"woods", "wood", 5, false},                                  // the pattern ends first
    {"ab", "ab", 5, true},                                        // both end together
    {"abc", "abd", 2, true},     {"[", "{", 1, false},
    {"\xC4", "\xE4", 1, false},  {"\xFF", "\xFF", 1, true},
};

TEST(CompareIgnoringCase, EqualExactlyOverTheFirstNBytes) {
    for (const CompareCase& c : kCompareCases) {
        SCOPED_TRACE(shown(c.text) + " / " + shown(c.pattern) + " n " + std::to_string(c.n));
        EXPECT_EQ(runtime::compare_ignoring_case(c.text, c.pattern, c.n) == 0, c.equal);
    }
}

// 0x80 read as a signed char is -128 and would sort below 0x7F, so the last line fails if the
// bytes are compared as signed.
TEST(Compare, OrdersBytesAsUnsigned) {
    EXPECT_EQ(runtime::compare("abc", "abc"), 0);
    EXPECT_EQ(runtime::compare("", ""), 0);
    EXPECT_LT(runtime::compare("ab", "abc"), 0);
    EXPECT_GT(runtime::compare("\x80", "\x7F"), 0);
}

struct BoundedCopyCase {
    const char* source;
    std::size_t n;
    // Holds embedded zero bytes, which is why the padded rows use the `s` suffix: a plain literal
    // would be cut at its first zero. With "abc" and n 6, three characters and three zeros are
    // expected.
    std::string written;  // every byte the copy writes
};

const BoundedCopyCase kBoundedCopyCases[] = {
    {"abc", 0, ""},    {"abc", 2, "ab"},  // no terminator added
    {"abc", 3, "abc"}, {"abc", 6, "abc\0\0\0"s}, {"", 3, "\0\0\0"s},
};

TEST(CopyBounded, WritesExactlyNBytes) {
    for (const BoundedCopyCase& c : kBoundedCopyCases) {
        SCOPED_TRACE(shown(c.source) + " n " + std::to_string(c.n));
        GuardedText destination = GuardedText::blank(8);
        runtime::copy_bounded(destination.text(), c.source, c.n);
        EXPECT_EQ(destination.bytes(), destination.with(c.written));
    }
}

TEST(CopyText, MovesATailTowardTheStart) {
    GuardedText text("abcdef");
    // Source and destination overlap. Copying "def" and its terminator from offset 3 to offset 1
    // writes offsets 1 to 4 and leaves 'f' and the old terminator at 5 and 6. A back-to-front copy
    // would overwrite 'e' before reading it.
    runtime::copy_text(text.text() + 1, text.text() + 3);
    EXPECT_EQ(text.bytes(), text.with("adef\0f\0"s));
}

TEST(Find, KeepsCaseAndFindsTheEmptyPatternAtTheStart) {
    const char* text = "aAbB";
    EXPECT_EQ(runtime::find(text, "Ab"), text + 1);
    EXPECT_EQ(runtime::find(text, "ab"), nullptr);
    EXPECT_EQ(runtime::find(text, ""), text);
    // The result is compared by address, so text and expectation share one pointer; two separate
    // "" literals need not have the same address.
    const char* empty = "";
    EXPECT_EQ(runtime::find(empty, ""), empty);
}

TEST(InSet, AnyByteFromOneTo255CanBeAMember) {
    EXPECT_TRUE(runtime::in_set(" \t", '\t'));
    EXPECT_FALSE(runtime::in_set(" \t", '\n'));
    EXPECT_FALSE(runtime::in_set("", 'a'));
    EXPECT_TRUE(runtime::in_set("\x01\xFF", 0xFF));
    // 0x7F and 0xFF differ in the top bit alone, as do 0x20 and 0xA0 below, so a lookup that drops
    // that bit would fail here.
    EXPECT_FALSE(runtime::in_set("\x7F", 0xFF));
    EXPECT_FALSE(runtime::in_set(" ", 0xA0));
}

// Windows lowers through the ANSI code page: tests/windows.
#ifndef _WIN32
TEST(Lowercase, LowersOnlyAsciiCapitals) {
    // '@' and '[' are the neighbours of 'A' and 'Z', and '`' and '{' those of 'a' and 'z', so a
    // range that is off by one at either end shows up.
    GuardedText text("AZaz@[`{\xC4\xE4\xFF");
    runtime::lowercase(text.text());
    EXPECT_EQ(text.bytes(), text.with("azaz@[`{\xC4\xE4\xFF\0"s));
}
#endif

}  // namespace
