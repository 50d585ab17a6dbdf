// _tcsistrrep and _tcsccnt at the edges of their 32-bit answers, on texts and
// results of 2 to 4 GiB laid right before guard pages: the answer is exact up
// to INT32_MAX, a result longer than that gives 0 and writes nothing, and a
// count beyond it saturates. Labelled `large`; the default test run skips it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "support/guarded_buffer.h"
#include "textlib/text_routines.h"

namespace {

using lorvane::testing::GuardedBuffer;

constexpr std::size_t kMib = std::size_t{1} << 20;
constexpr std::size_t kInt32Max = INT32_MAX;

// `text` ending right before the guard page after `buffer`.
char* lay_before_guard(GuardedBuffer& buffer, const std::string& text) {
    buffer.reserve(text.size() + 1);
    char* first = buffer.end() - text.size() - 1;
    std::memcpy(first, text.c_str(), text.size() + 1);
    return first;
}

bool all_equal(const char* first, std::size_t count, char c) {
    return std::all_of(first, first + count, [c](char b) { return b == c; });
}

// (2^20 - 1) occurrences of "a" become 2048-byte replacements: with `tail`
// bytes after them the result is 2^31 - 2048 + tail bytes long.
struct Boundary : ::testing::Test {
    static constexpr std::size_t kOccurrences = kMib - 1;
    static constexpr std::size_t kNewLength = 2048;

    const std::string replacement = std::string(kNewLength, 'x');
    GuardedBuffer text_buffer{kMib + 2 * kNewLength};

    const char* text_with_tail(std::size_t tail) {
        return lay_before_guard(text_buffer,
                                std::string(kOccurrences, 'a') + std::string(tail, 'b'));
    }
};

TEST_F(Boundary, IstrrepResultOfInt32MaxIsBuilt) {
    const char* text = text_with_tail(kNewLength - 1);
    ASSERT_EQ(_tcsistrrep(text, "A", replacement.c_str(), nullptr), INT32_MAX);

    GuardedBuffer result_buffer(kInt32Max + 1);
    char* result = result_buffer.end() - (kInt32Max + 1);
    ASSERT_EQ(_tcsistrrep(text, "A", replacement.c_str(), result), INT32_MAX);
    const std::size_t replaced = kOccurrences * kNewLength;
    EXPECT_TRUE(all_equal(result, replaced, 'x'));
    EXPECT_TRUE(all_equal(result + replaced, kNewLength - 1, 'b'));
    EXPECT_EQ(result[kInt32Max], '\0');
}

TEST_F(Boundary, IstrrepResultOfInt32MaxIntoTheTextsOwnBuffer) {
    GuardedBuffer own_buffer(kInt32Max + 1);
    char* own = own_buffer.end() - (kInt32Max + 1);
    std::strcpy(own, text_with_tail(kNewLength - 1));
    ASSERT_EQ(_tcsistrrep(own, "a", replacement.c_str(), own), INT32_MAX);
    EXPECT_TRUE(all_equal(own, kOccurrences * kNewLength, 'x'));
    EXPECT_EQ(own[kInt32Max], '\0');
}

// Past INT32_MAX by one byte, and by 2^32 + 5 bytes, which 32-bit arithmetic
// would wrap to a 5-byte result.
TEST_F(Boundary, IstrrepResultPastInt32MaxGivesZeroAndWritesNothing) {
    GuardedBuffer result_buffer(4096);
    char* result = result_buffer.begin();
    std::memset(result, '?', result_buffer.capacity());

    const char* just_over = text_with_tail(kNewLength);
    EXPECT_EQ(_tcsistrrep(just_over, "a", replacement.c_str(), nullptr), 0);
    EXPECT_EQ(_tcsistrrep(just_over, "a", replacement.c_str(), result), 0);

    const char* wrapping = lay_before_guard(text_buffer, std::string(kMib, 'a') + "bbbbb");
    const std::string longer(4096, 'x');
    EXPECT_EQ(_tcsistrrep(wrapping, "a", longer.c_str(), nullptr), 0);
    EXPECT_EQ(_tcsistrrep(wrapping, "a", longer.c_str(), result), 0);

    EXPECT_TRUE(all_equal(result, result_buffer.capacity(), '?'));
}

// A text longer than INT32_MAX whose result is not: removing one "aa" from
// 2^31 + 1 bytes leaves exactly INT32_MAX; removing one "a" leaves one too
// many.
TEST(LongText, IstrrepShrinkingBelowTheLimitWorks) {
    constexpr std::size_t kLength = kInt32Max + 2;
    GuardedBuffer text_buffer(kLength + 1);
    char* text = text_buffer.end() - (kLength + 1);
    std::memset(text, 'b', kLength);
    text[kLength] = '\0';
    std::memcpy(text + kLength / 2, "aa", 2);

    GuardedBuffer result_buffer(kInt32Max + 1);
    char* result = result_buffer.end() - (kInt32Max + 1);
    ASSERT_EQ(_tcsistrrep(text, "AA", "", result), INT32_MAX);
    EXPECT_TRUE(all_equal(result, kInt32Max, 'b'));
    EXPECT_EQ(result[kInt32Max], '\0');

    std::memset(result, '?', 4096);
    text[kLength / 2] = 'b';
    EXPECT_EQ(_tcsistrrep(text, "A", "", result), 0);
    EXPECT_TRUE(all_equal(result, 4096, '?'));
}

// One text of 2^32 + 3 equal bytes, cut short by moving its terminator.
TEST(LongText, CcntIsExactUpToInt32MaxAndSaturatesBeyond) {
    constexpr std::size_t kLength = (std::size_t{1} << 32) + 3;
    GuardedBuffer text_buffer(kLength + 1);
    char* text = text_buffer.end() - (kLength + 1);
    std::memset(text, 'x', kLength);

    const struct {
        std::size_t length;
        std::int32_t count;
    } cases[] = {
        {kInt32Max - 1, INT32_MAX - 1},
        {kInt32Max + 1, INT32_MAX},  // a 32-bit signed count would be negative
        {kLength, INT32_MAX},        // a 32-bit unsigned count would be 3
    };
    for (const auto& c : cases) {
        text[c.length] = '\0';
        EXPECT_EQ(_tcsccnt(text, 'x'), c.count) << "length " << c.length;
        text[c.length] = 'x';
    }
}

}  // namespace
