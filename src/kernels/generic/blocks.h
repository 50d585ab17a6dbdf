// What every block kernel shares, whatever its instruction set.
//
// The block kernels load whole aligned blocks. A block that holds a text's
// terminator may reach past the end of the text's allocation, but never past
// its page, so AddressSanitizer must not instrument those loads: every kernel
// and helper that loads blocks carries LORVANE_BLOCK_READER. Addresses are
// rounded through uintptr_t, since the block before a text may begin before
// its allocation.
#ifndef LORVANE_KERNELS_GENERIC_BLOCKS_H_
#define LORVANE_KERNELS_GENERIC_BLOCKS_H_

#include <cstddef>
#include <cstdint>

#define LORVANE_BLOCK_READER __attribute__((no_sanitize_address))
#define LORVANE_HELPER __attribute__((always_inline, no_sanitize_address)) inline

namespace lorvane::kernels::generic {
// Each instruction set's file compiles this code for its own target: the
// anonymous namespace keeps every copy to its file, so no definition built
// for one instruction set can stand in for another's at link time.
namespace {

// Positions inside aligned blocks of kLanes bytes, and lane masks over them:
// bit i stands for lane i.
template <unsigned kLanes>
struct Blocks {
    static_assert(kLanes == 16 || kLanes == 32, "lane masks are 32-bit words");

    static constexpr std::uint32_t kAllLanes = kLanes == 32 ? ~0u : (1u << kLanes) - 1;

    static std::uintptr_t address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

    // The aligned block that holds `p`.
    static const char* of(const char* p) { return p - offset(p); }
    static char* of(char* p) { return p - offset(p); }

    static unsigned offset(const void* p) {
        return static_cast<unsigned>(address(p) & (kLanes - 1));
    }

    // Lanes of `p`'s block that lie before `p`.
    static std::uint32_t lanes_before(const char* p) { return (1u << offset(p)) - 1; }
};

// Mask bits strictly below the lowest set bit of `mask` (not zero).
inline std::uint32_t below_lowest(std::uint32_t mask) {
    return (mask & (0u - mask)) - 1;
}

inline unsigned lowest_bit(std::uint64_t mask) {
    return static_cast<unsigned>(__builtin_ctzll(mask));
}

inline unsigned ones(std::uint32_t mask) {
    return static_cast<unsigned>(__builtin_popcount(mask));
}

// Writes `value` at each lane of `block` whose bit is set in `mask`.
inline void write_lanes(char* block, std::uint32_t mask, unsigned char value) {
    for (; mask != 0; mask &= mask - 1) {
        block[lowest_bit(mask)] = static_cast<char>(value);
    }
}

inline std::size_t distance(const char* from, const char* to) {
    return static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(to) -
                                    reinterpret_cast<std::uintptr_t>(from));
}

}  // namespace
}  // namespace lorvane::kernels::generic

#endif  // LORVANE_KERNELS_GENERIC_BLOCKS_H_
