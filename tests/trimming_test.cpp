// _tcsltrim, _tcsrtrim and _tcstrim over the default set, given sets and high
// bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "support/filled_text.h"
#include "textlib/text_routines.h"

namespace {

using lorvane::testing::FilledText;
using lorvane::testing::shown;

struct TrimCase {
    const char* text;
    const char* set;
    std::size_t leading;  // bytes _tcsltrim skips
    std::size_t kept;     // length left by _tcsrtrim
};

const TrimCase kTrimCases[] = {
    {" a ", nullptr, 1, 2},
    {"", nullptr, 0, 0},
    {" \t\n\r", nullptr, 4, 0},
    {"\r\n\t x \t\n\r", nullptr, 4, 5},
    {"\t a\r\n", " \t", 2, 5},
    {"\r\n a \n\r", " \t", 0, 7},
    {"  a  ", "", 0, 5},
    {"xyaxy", "yx", 2, 3},
    {"aaa", "a", 3, 0},
    {"ab", "b", 0, 1},
    {"\xFF\x80z\x80\xFF", "\x80\xFF", 2, 3},
    {"\xA0 a \xA0", " ", 0, 5},
    {" \xA0", "\xA0", 0, 1},
    {"\x01z\x01", "\x01", 1, 2},
    // Leading runs about as long as the library walks byte by byte before it
    // hands the rest to a kernel.
    {"       a", nullptr, 7, 8},
    {" \t \t \t \t", nullptr, 8, 0},
    {"\n\n\n\n\n\n\n\n\nb", nullptr, 9, 10},
    {"xyxyxyxy", "xy", 8, 0},
    {"yyyyyyyxz", "yx", 8, 9},
};

std::string traced(const TrimCase& c) {
    return shown(c.text) + " set " + shown(c.set);
}

TEST(Ltrim, PointsPastLeadingMembersAndNeverWrites) {
    for (const TrimCase& c : kTrimCases) {
        SCOPED_TRACE(traced(c));
        FilledText text(c.text);
        const std::string before = text.bytes();
        EXPECT_EQ(_tcsltrim(text.text(), c.set), text.text() + c.leading);
        EXPECT_EQ(text.bytes(), before);
    }
}

// Every trailing member becomes a zero byte, not only the first of them.
std::string trimmed_image(const TrimCase& c) {
    std::string image(c.text, c.kept);
    image.resize(std::strlen(c.text) + 1, '\0');
    return image;
}

TEST(Rtrim, ZeroesEveryTrailingMember) {
    for (const TrimCase& c : kTrimCases) {
        SCOPED_TRACE(traced(c));
        FilledText text(c.text);
        EXPECT_EQ(_tcsrtrim(text.text(), c.set), text.text());
        EXPECT_EQ(text.bytes(), text.with(trimmed_image(c)));
    }
}

TEST(Trim, CutsTheEndAndSkipsTheStart) {
    for (const TrimCase& c : kTrimCases) {
        SCOPED_TRACE(traced(c));
        FilledText text(c.text);
        EXPECT_EQ(_tcstrim(text.text(), c.set), text.text() + std::min(c.leading, c.kept));
        EXPECT_EQ(text.bytes(), text.with(trimmed_image(c)));
    }
}

// A set made of the text's own bytes is read anew before every byte, as a
// walk over the set text would: zeroing one of its bytes ends the set there.
struct OwnSetCase {
    const char* text;
    std::size_t set_offset;  // the set is the text from here on
    std::size_t kept;        // length left by _tcsrtrim
    std::size_t leading;     // bytes _tcstrim then skips, with what is left of the set
};

const OwnSetCase kOwnSetCases[] = {
    {"axx", 2, 2, 0},    // the first zero empties the set "x": "ax" stays
    {"abba", 0, 0, 0},   // each zero drops the set's last byte, which is the next one checked
    {"xax", 2, 2, 0},    // the set is empty by the time the start is trimmed
    {"xyzzy", 1, 1, 0},  // "yzzy" shrinks as the walk goes until nothing of it is left
};

TEST(Rtrim, SetInsideTheTextShrinksAsItIsZeroed) {
    for (const OwnSetCase& c : kOwnSetCases) {
        SCOPED_TRACE(shown(c.text) + " set at " + std::to_string(c.set_offset));
        FilledText rtrimmed(c.text);
        EXPECT_EQ(_tcsrtrim(rtrimmed.text(), rtrimmed.text() + c.set_offset), rtrimmed.text());
        std::string image(c.text, c.kept);
        image.resize(std::strlen(c.text) + 1, '\0');
        EXPECT_EQ(rtrimmed.bytes(), rtrimmed.with(image));

        FilledText trimmed(c.text);
        EXPECT_EQ(_tcstrim(trimmed.text(), trimmed.text() + c.set_offset),
                  trimmed.text() + c.leading);
        EXPECT_EQ(trimmed.bytes(), trimmed.with(image));
    }
}

TEST(Trimming, NullTextGivesNull) {
    for (const char* set : {static_cast<const char*>(nullptr), " "}) {
        EXPECT_EQ(_tcsltrim(nullptr, set), nullptr);
        EXPECT_EQ(_tcsrtrim(nullptr, set), nullptr);
        EXPECT_EQ(_tcstrim(nullptr, set), nullptr);
    }
}

}  // namespace
