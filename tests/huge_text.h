// A text longer than INT32_MAX bytes that costs little memory: one 1 MiB block
// of a single character mapped over and over, then a short tail and zeros.
// Linux only (memfd_create); elsewhere no text is mapped and the tests that
// need one skip.
#ifndef LORVANE_TESTS_HUGE_TEXT_H_
#define LORVANE_TESTS_HUGE_TEXT_H_

#include <cstddef>
#include <string_view>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#endif

namespace lorvane::testing {

#ifdef __linux__

class HugeText {
  public:
    static constexpr std::size_t kBlock = std::size_t{1} << 20;

    // `blocks` MiB of `fill`, then `tail` (shorter than a block) and the
    // terminator.
    HugeText(char fill, std::size_t blocks, std::string_view tail = {})
        : size_((blocks + 1) * kBlock) {
        void* area =
            mmap(nullptr, size_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (area == MAP_FAILED) {
            return;
        }
        area_ = static_cast<char*>(area);
        const int block = memfd_create("lorvane-huge-text", 0);
        if (block < 0) {
            return;
        }
        mapped_ = fill_block(block, fill) && map_copies(block, blocks) && map_tail(blocks, tail);
        close(block);
    }
    ~HugeText() {
        if (area_ != nullptr) {
            munmap(area_, size_);
        }
    }
    HugeText(const HugeText&) = delete;
    HugeText& operator=(const HugeText&) = delete;

    // Null when the text could not be mapped.
    const char* text() const { return mapped_ ? area_ : nullptr; }

  private:
    static bool fill_block(int block, char fill) {
        if (ftruncate(block, kBlock) != 0) {
            return false;
        }
        void* bytes = mmap(nullptr, kBlock, PROT_READ | PROT_WRITE, MAP_SHARED, block, 0);
        if (bytes == MAP_FAILED) {
            return false;
        }
        std::memset(bytes, fill, kBlock);
        return munmap(bytes, kBlock) == 0;
    }

    bool map_copies(int block, std::size_t blocks) {
        for (std::size_t i = 0; i < blocks; ++i) {
            if (mmap(area_ + i * kBlock, kBlock, PROT_READ, MAP_SHARED | MAP_FIXED, block, 0) ==
                MAP_FAILED) {
                return false;
            }
        }
        return true;
    }

    bool map_tail(std::size_t blocks, std::string_view tail) {
        char* last = area_ + blocks * kBlock;
        if (mmap(last, kBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1,
                 0) == MAP_FAILED) {
            return false;
        }
        std::copy(tail.begin(), tail.end(), last);
        return true;
    }

    std::size_t size_;
    char* area_ = nullptr;
    bool mapped_ = false;
};
#else
class HugeText {
  public:
    HugeText(char, std::size_t, std::string_view = {}) {}

    const char* text() const { return nullptr; }
};
#endif

}  // namespace lorvane::testing

#endif  // LORVANE_TESTS_HUGE_TEXT_H_
