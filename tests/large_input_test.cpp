// _tcsistrrep and _tcsccnt at the edges of their 32-bit answers, on texts and
// results of 2 to 4 GiB laid right before guard pages: the answer is exact up
// to INT32_MAX, a result longer than that gives 0 and writes nothing, and a
// count beyond it saturates; _tcsnzdup at the edges of size_t. Labelled
// `large`; the default test run skips it. Where size_t has 32 bits, a case
// whose memory cannot fit the address space is skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/guarded_buffer.h"
#include "textlib/text_routines.h"

namespace {

using lorvane::testing::GuardedBuffer;

constexpr std::size_t kMib = std::size_t{1} << 20;
constexpr std::size_t kInt32Max = INT32_MAX;
constexpr std::uint64_t kFourGib = std::uint64_t{1} << 32;

// Why this process cannot hold a case that maps `total` bytes in all, `block`
// of them from the heap in one piece; empty when it can. Where size_t has 32
// bits, the program needs room of its own beside the mappings, and malloc
// gives no block larger than PTRDIFF_MAX.
std::string unfit(std::uint64_t total, std::uint64_t block = 0) {
    if (total > SIZE_MAX / 4 * 3) {
        return std::to_string(total) + " bytes do not fit this address space";
    }
    if (block > PTRDIFF_MAX) {
        return "the heap gives no block of " + std::to_string(block) + " bytes here";
    }
    return {};
}

#define SKIP_UNLESS_FITS(...)                                       \
    if (const std::string why = unfit(__VA_ARGS__); !why.empty()) { \
        GTEST_SKIP() << why;                                        \
    }

// `text` ending right before the guard page after `buffer`.
char* lay_before_guard(GuardedBuffer& buffer, const std::string& text) {
    buffer.reserve(text.size() + 1);
    char* first = buffer.end() - text.size() - 1;
    std::memcpy(first, text.c_str(), text.size() + 1);
    return first;
}

// `length` bytes `c` and a terminator, ending right before the guard page
// after `buffer`.
char* run_before_guard(GuardedBuffer& buffer, std::size_t length, char c) {
    buffer.reserve(length + 1);
    char* first = buffer.end() - length - 1;
    std::memset(first, c, length);
    first[length] = '\0';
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

// The result is built in a block of its own first, then copied over the text.
TEST_F(Boundary, IstrrepResultOfInt32MaxIntoTheTextsOwnBuffer) {
    SKIP_UNLESS_FITS(2 * (std::uint64_t{kInt32Max} + 1), std::uint64_t{kInt32Max} + 1);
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
    // Its texts do not fit where size_t has 32 bits, and their sizes there are
    // beyond any object: the case is left out of the program there.
    if constexpr (SIZE_MAX <= UINT32_MAX) {
        GTEST_SKIP() << "two texts of 2 GiB do not fit this address space";
    } else {
        constexpr std::size_t kLength = kInt32Max + 2;
        GuardedBuffer text_buffer(kLength + 1);
        char* text = run_before_guard(text_buffer, kLength, 'b');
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
}

// One text of equal bytes, cut short by moving its terminator.
struct CcntCase {
    std::uint64_t length;
    std::int32_t count;
};

void expect_counts(const std::vector<CcntCase>& cases) {
    const auto longest = static_cast<std::size_t>(cases.back().length);
    GuardedBuffer text_buffer(longest + 1);
    char* text = run_before_guard(text_buffer, longest, 'x');
    for (const CcntCase& c : cases) {
        const auto length = static_cast<std::size_t>(c.length);
        text[length] = '\0';
        EXPECT_EQ(_tcsccnt(text, 'x'), c.count) << "length " << c.length;
        text[length] = 'x';
    }
}

TEST(LongText, CcntIsExactUpToInt32MaxAndSaturatesBeyond) {
    SKIP_UNLESS_FITS(std::uint64_t{kInt32Max} + 2);
    expect_counts({
        {kInt32Max - 1, INT32_MAX - 1},
        {kInt32Max + 1, INT32_MAX},  // a 32-bit signed count would be negative
    });
}

TEST(LongText, CcntPastFourGibSaturates) {
    SKIP_UNLESS_FITS(kFourGib + 4);
    expect_counts({{kFourGib + 3, INT32_MAX}});  // a 32-bit unsigned count would be 3
}

// n + 16 must not wrap around to a small block that the copy and its zeros
// then overrun; up to the largest n that fits, the size asked for is n + 16.
TEST(Nzdup, CountsNearSizeMaxGiveNullWithoutWrapping) {
    for (const std::size_t n : {SIZE_MAX, SIZE_MAX - 15, SIZE_MAX - 16}) {
        EXPECT_EQ(_tcsnzdup("abc", n), nullptr) << n;
    }
}

// A count beyond INT32_MAX (where size_t has 32 bits, the largest whose block
// the heap gives), its copy mostly zeros: every one is written.
TEST(Nzdup, LargeCountIsZeroFilledToTheEnd) {
    constexpr std::size_t kCount = SIZE_MAX > UINT32_MAX ? kInt32Max + 5 : PTRDIFF_MAX - 16;
    char* copy = _tcsnzdup("abc", kCount);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::memcmp(copy, "abc", 3), 0);
    EXPECT_TRUE(all_equal(copy + 3, kCount + 16 - 3, '\0'));
    lorvane_free(copy);
}

}  // namespace
