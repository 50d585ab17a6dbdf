// _tcszdup, _tcsnzdup, lorvane_free and _tcsccnt.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "support/filled_text.h"
#include "textlib/text_routines.h"

namespace {

using lorvane::testing::shown;

struct DuplicateCase {
    const char* text;
    std::optional<std::size_t> n;  // none: _tcszdup
    std::string copy;
    std::size_t size;  // the whole buffer: the longest possible copy and 16 bytes
};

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
        char* duplicate = c.n ? _tcsnzdup(c.text, *c.n) : _tcszdup(c.text);
        ASSERT_NE(duplicate, nullptr);
        std::string expected = c.copy;
        expected.resize(c.size, '\0');
        EXPECT_EQ(std::string(duplicate, c.size), expected);
        lorvane_free(duplicate);
    }
}

TEST(Duplication, NullTextGivesNull) {
    EXPECT_EQ(_tcszdup(nullptr), nullptr);
    EXPECT_EQ(_tcsnzdup(nullptr, 4), nullptr);
}

// Two pages, the second one inaccessible: bytes placed at the end of the
// first fault if a routine reads one byte past them.
class PageEdge {
  public:
#ifdef _WIN32
    PageEdge() : page_(page_size()) {
        // Both pages reserved, only the first committed.
        void* pages = VirtualAlloc(nullptr, 2 * page_, MEM_RESERVE, PAGE_NOACCESS);
        if (pages != nullptr && VirtualAlloc(pages, page_, MEM_COMMIT, PAGE_READWRITE) != nullptr) {
            pages_ = static_cast<char*>(pages);
        }
    }
    ~PageEdge() {
        if (pages_ != nullptr) {
            VirtualFree(pages_, 0, MEM_RELEASE);
        }
    }
#else
    PageEdge() : page_(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))) {
        void* pages =
            mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages != MAP_FAILED &&
            mprotect(static_cast<char*>(pages) + page_, page_, PROT_NONE) == 0) {
            pages_ = static_cast<char*>(pages);
        }
    }
    ~PageEdge() {
        if (pages_ != nullptr) {
            munmap(pages_, 2 * page_);
        }
    }
#endif
    PageEdge(const PageEdge&) = delete;
    PageEdge& operator=(const PageEdge&) = delete;

    // `bytes` copied so that its last byte is the last readable one; null
    // when the pages could not be had.
    const char* place(const std::string& bytes) {
        if (pages_ == nullptr) {
            return nullptr;
        }
        char* start = pages_ + page_ - bytes.size();
        std::memcpy(start, bytes.data(), bytes.size());
        return start;
    }

  private:
#ifdef _WIN32
    static std::size_t page_size() {
        SYSTEM_INFO system;
        GetSystemInfo(&system);
        return system.dwPageSize;
    }
#endif

    std::size_t page_;
    char* pages_ = nullptr;
};

TEST(Duplication, ReadsAtMostNBytes) {
    PageEdge edge;
    const char* unterminated = edge.place("abcd");
    if (unterminated == nullptr) {
        GTEST_SKIP() << "no pages to place the text";
    }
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
