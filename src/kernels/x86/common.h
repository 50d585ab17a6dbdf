// Shared pieces of the x86-64 kernel sets.
//
// The kernels load whole aligned blocks. A block that holds a text's
// terminator may reach past the end of the text's allocation, but never past
// its page, so AddressSanitizer must not instrument those loads: every kernel
// and helper that loads blocks carries LORVANE_BLOCK_READER. Addresses are
// rounded through uintptr_t, since the block before a text may begin before
// its allocation.
#ifndef LORVANE_KERNELS_X86_COMMON_H_
#define LORVANE_KERNELS_X86_COMMON_H_

// Whether this build holds the x86-64 sets: an x86-64 target and a compiler
// that takes instruction sets as function attributes.
#if (defined(__x86_64__) || defined(_M_X64)) && defined(__GNUC__) && !defined(LORVANE_PORTABLE_ONLY)
#define LORVANE_X86_KERNELS 1
#endif

#include <cstddef>
#include <cstdint>

#define LORVANE_BLOCK_READER __attribute__((no_sanitize_address))
#define LORVANE_HELPER __attribute__((always_inline, no_sanitize_address)) inline

namespace lorvane::kernels::x86 {

template <std::size_t kBlock>
struct Blocks {
    static std::uintptr_t address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

    // The aligned block that holds `p`.
    static const char* of(const char* p) { return p - offset(p); }
    static char* of(char* p) { return p - offset(p); }

    static unsigned offset(const void* p) {
        return static_cast<unsigned>(address(p) & (kBlock - 1));
    }

    // Mask bits of the lanes of `block` that lie before `text`.
    static std::uint32_t lanes_before(const char* text) {
        return (std::uint32_t{1} << offset(text)) - 1;
    }
};

// Mask bits strictly below the lowest set bit of `mask` (not zero).
inline std::uint32_t below_lowest(std::uint32_t mask) {
    return (mask & (0u - mask)) - 1;
}

inline unsigned lowest_bit(std::uint64_t mask) {
    return static_cast<unsigned>(__builtin_ctzll(mask));
}

// Writes `value` at each position of `block` whose bit is set in `mask`.
inline void write_lanes(char* block, std::uint32_t mask, unsigned char value) {
    for (; mask != 0; mask &= mask - 1) {
        block[lowest_bit(mask)] = static_cast<char>(value);
    }
}

inline std::size_t distance(const char* from, const char* to) {
    return static_cast<std::size_t>(Blocks<1>::address(to) - Blocks<1>::address(from));
}

}  // namespace lorvane::kernels::x86

#endif  // LORVANE_KERNELS_X86_COMMON_H_
