// The library takes all its memory from the nothrow array operator new. This
// program replaces the array forms of new and delete with ones that count the
// nothrow calls and fail them on demand, to show what each routine does when
// memory is exhausted and which routines allocate at all.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "support/filled_text.h"
#include "textlib/text_routines.h"

namespace {

struct NothrowArrayCalls {
    bool watched;
    bool failing;
    std::size_t count;
    std::size_t last_size;
    void* last_block;
    std::size_t releases;
    void* last_released;
};

NothrowArrayCalls g_calls;

}  // namespace

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (g_calls.watched) {
        ++g_calls.count;
        g_calls.last_size = size;
        if (g_calls.failing) {
            return nullptr;
        }
    }
    void* block = std::malloc(size == 0 ? 1 : size);
    if (g_calls.watched) {
        g_calls.last_block = block;
    }
    return block;
}

void* operator new[](std::size_t size) {
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

void operator delete[](void* block) noexcept {
    if (g_calls.watched && block != nullptr) {
        ++g_calls.releases;
        g_calls.last_released = block;
    }
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept {
    operator delete[](block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept {
    operator delete[](block);
}

namespace {

using lorvane::testing::FilledText;

class Allocation : public ::testing::Test {
  protected:
    void TearDown() override { g_calls = {}; }

    // Counts the nothrow array allocations and the array releases from now
    // on; when `failing`, each allocation returns null.
    static void watch(bool failing) { g_calls = {true, failing, 0, 0, nullptr, 0, nullptr}; }
    static std::size_t calls() { return g_calls.count; }
    static std::size_t last_size() { return g_calls.last_size; }
    static void* last_block() { return g_calls.last_block; }
    static std::size_t releases() { return g_calls.releases; }
    static void* last_released() { return g_calls.last_released; }
};

// A duplicate is one nothrow array, so delete[], which lorvane_free calls, is
// its matching release.
TEST_F(Allocation, DuplicateIsOneArrayOfItsSize) {
    watch(false);
    char* whole = _tcszdup("abc");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(calls(), 1u);
    EXPECT_EQ(last_size(), 19u);
    EXPECT_EQ(last_block(), whole);
    char* prefix = _tcsnzdup("abc", 10);
    ASSERT_NE(prefix, nullptr);
    EXPECT_EQ(calls(), 2u);
    EXPECT_EQ(last_size(), 26u);
    EXPECT_EQ(last_block(), prefix);

    lorvane_free(whole);
    EXPECT_EQ(releases(), 1u);
    EXPECT_EQ(last_released(), whole);
    delete[] prefix;
    EXPECT_EQ(releases(), 2u);
}

TEST_F(Allocation, DuplicateIsNullWhenMemoryIsExhausted) {
    watch(true);
    EXPECT_EQ(_tcszdup("abc"), nullptr);
    EXPECT_EQ(_tcszdup(""), nullptr);
    EXPECT_EQ(_tcsnzdup("abc", 10), nullptr);
    EXPECT_EQ(calls(), 3u);
}

TEST_F(Allocation, NzdupRefusesCountsWhoseSizeDoesNotFit) {
    watch(true);
    EXPECT_EQ(_tcsnzdup("abc", SIZE_MAX), nullptr);
    EXPECT_EQ(_tcsnzdup("abc", SIZE_MAX - 15), nullptr);
    EXPECT_EQ(calls(), 0u);
    // The largest count that fits asks for all of memory.
    EXPECT_EQ(_tcsnzdup("abc", SIZE_MAX - 16), nullptr);
    EXPECT_EQ(calls(), 1u);
    EXPECT_EQ(last_size(), SIZE_MAX);
}

// A result buffer that overlaps an input needs the result built elsewhere
// first; without memory for that the call writes nothing.
TEST_F(Allocation, ReplacementIntoItsOwnArgumentsWritesNothingWithoutMemory) {
    watch(true);
    FilledText text("to to");
    const std::string text_before = text.bytes();
    EXPECT_EQ(_tcsistrrep(text.text(), "to", "TOO", text.text()), 0);
    EXPECT_EQ(text.bytes(), text_before);

    FilledText new_s("xyz");
    const std::string new_before = new_s.bytes();
    EXPECT_EQ(_tcsistrrep("a-a", "A", new_s.text(), new_s.text()), 0);
    EXPECT_EQ(new_s.bytes(), new_before);
    EXPECT_EQ(calls(), 2u);

    watch(false);
    EXPECT_EQ(_tcsistrrep(text.text(), "to", "TOO", text.text()), 7);
    EXPECT_EQ(text.bytes(), text.with(std::string("TOO TOO", 8)));
    EXPECT_EQ(calls(), 1u);
    EXPECT_EQ(releases(), 1u);
    EXPECT_EQ(last_released(), last_block());
}

TEST_F(Allocation, OtherRoutinesAllocateNothing) {
    watch(true);
    char text[] = "The Tent";
    EXPECT_EQ(_tcsistr(text, "TENT"), text + 4);
    EXPECT_STREQ(_tcscrem(text, 'T'), "he ent");
    EXPECT_STREQ(_tcsicrem(text, 'E'), "h nt");
    EXPECT_STREQ(_tcscrep(text, 'h', 'H'), "H nt");
    EXPECT_STREQ(_tcsicrep(text, 'h', 'x'), "x nt");
    EXPECT_STREQ(_tcsstrrem(text, " n"), "xt");
    EXPECT_STREQ(_tcsistrrem(text, "X"), "t");

    char result[8] = {};
    EXPECT_EQ(_tcsistrrep("abc", "B", "xx", result), 4);
    EXPECT_STREQ(result, "axxc");
    EXPECT_EQ(_tcsistrrep("abc", "B", "xx", nullptr), 4);

    char padded[] = " \tab\r\n";
    EXPECT_EQ(_tcsltrim(padded, nullptr), padded + 2);
    EXPECT_EQ(_tcsrtrim(padded, nullptr), padded);
    EXPECT_STREQ(padded, " \tab");
    EXPECT_EQ(_tcstrim(padded, " \t"), padded + 2);
    EXPECT_EQ(_tcsccnt("woods", 'o'), 2);
    EXPECT_EQ(calls(), 0u);
}

}  // namespace
