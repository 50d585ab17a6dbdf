// The oracle itself: the reference model gives the documented answers on the
// documented examples, and a guarded buffer faults just outside its pages.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "reference/reference_model.h"
#include "support/guarded_buffer.h"

namespace {

namespace ref = lorvane::reference;

// The text after an in-place routine, up to its old terminator.
std::string after(std::string text, char* (*routine)(char*, const char*), const char* pattern) {
    // The routine edits the by-value copy, whose size never changes, so zeros and stale bytes
    // behind a new terminator stay comparable.
    routine(text.data(), pattern);
    return text;
}

TEST(ReferenceModelTest, SearchAndRemovalExamples) {
    const char* sentence = "The woods are lovely";
    EXPECT_EQ(ref::istr(sentence, "WOODS"), sentence + 4);
    EXPECT_EQ(ref::istr("", "x"), nullptr);
    EXPECT_EQ(ref::istr("ab", "abc"), nullptr);
    EXPECT_EQ(ref::istr(sentence, nullptr), sentence);

    // Cutting at offset 1 joins a new "ab", which stays because the search resumes at the cut, not
    // before it. The last 'b' is left over from the old text.
    EXPECT_EQ(after("aabb", ref::strrem, "ab"), std::string("ab\0bb", 4));
    EXPECT_EQ(after("aAbB", ref::istrrem, "ab"), std::string("aB\0B", 4));
    EXPECT_STREQ(after("dark and deep. And miles", ref::istrrem, "And").c_str(),
                 "dark  deep.  miles");
    EXPECT_EQ(after("abc", ref::strrem, ""), "abc");

    char tent[] = "The Tent";
    EXPECT_STREQ(ref::icrem(tent, 't'), "he en");
}

TEST(ReferenceModelTest, ReplacementExamples) {
    char banana[] = "Banana";
    ref::crep(banana, 'a', '\0');
    // The length is taken before the first write, so a zero written early does not end the pass.
    EXPECT_EQ(std::string(banana, 6), std::string("B\0n\0n\0", 6));
    char banana_again[] = "Banana";
    EXPECT_STREQ(ref::icrep(banana_again, 'b', 'x'), "xanana");

    char result[16] = "untouched";
    EXPECT_EQ(ref::istrrep("Tom to TO", "to", "X", result), 6);
    EXPECT_STREQ(result, "Xm X X");
    // Occurrences do not overlap: the match at 0 uses two bytes and leaves one 'a', so 3 - 2 + 1 =
    // 2. A null result only measures.
    EXPECT_EQ(ref::istrrep("aaa", "aa", "b", nullptr), 2);
    EXPECT_EQ(ref::istrrep("abc", "ABC", "", result), 0);
    EXPECT_STREQ(result, "");
    std::strcpy(result, "untouched");
    // Without a match the buffer is not touched, so a return of 0 alone does not tell whether a
    // result was written.
    EXPECT_EQ(ref::istrrep("abc", "x", "y", result), 0);
    EXPECT_STREQ(result, "untouched");

    char own[16] = "to to";
    EXPECT_EQ(ref::istrrep(own, "to", "TOO", own), 7);
    EXPECT_STREQ(own, "TOO TOO");
}

TEST(ReferenceModelTest, TrimmingDuplicationCountingExamples) {
    char padded[] = " a ";
    EXPECT_EQ(ref::trim(padded, nullptr), padded + 1);
    // Only the right end is cut in the buffer; the left end is skipped by returning a later
    // pointer.
    EXPECT_EQ(std::string(padded, 3), std::string(" a\0", 3));
    char line[] = "x\r\n\t ";
    // A given set replaces the default one, so trimming stops at '\n'.
    EXPECT_STREQ(ref::rtrim(line, "\t "), "x\r\n");

    char* copy = ref::nzdup("The woods are lovely", 9);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::string(copy, 25), "The woods" + std::string(16, '\0'));
    delete[] copy;
    // The smallest count for which adding the 16 spare bytes wraps to 0.
    EXPECT_EQ(ref::nzdup("abc", SIZE_MAX - 15), nullptr);
    EXPECT_EQ(ref::ccnt("woods", 'o'), 2);
    EXPECT_EQ(ref::ccnt("woods", 'O'), 0);
}

TEST(GuardedBufferDeathTest, FaultsJustOutside) {
    lorvane::testing::GuardedBuffer buffer(100);
    buffer.begin()[0] = 'a';
    buffer.end()[-1] = 'z';
    // The store runs in a child process, so the fault does not end the test run; volatile keeps
    // the compiler from dropping it.
    EXPECT_DEATH(*static_cast<volatile char*>(buffer.end()) = 'x', "");
    EXPECT_DEATH(*static_cast<volatile char*>(buffer.begin() - 1) = 'x', "");
}

}  // namespace
