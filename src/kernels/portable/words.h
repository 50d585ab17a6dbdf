// Byte tests a machine word at a time, for the portable kernels.
//
// A word holds kWordBytes bytes of a text, its lanes. A mask marks a lane by
// setting the lane's top bit and nothing else. The exact masks below never
// carry from one lane into the next, so they mark exactly the lanes that pass,
// in either byte order; has_zero is cheaper but only tells whether some lane
// passes, since its borrow may mark the lanes above a zero.
//
// Words are read at addresses that are multiples of their size. The word that
// holds a text's terminator may reach past the end of the text's allocation,
// but never past its page, so the kernels that read past a terminator carry
// LORVANE_WORD_READER: AddressSanitizer must not instrument those loads. None
// of them reads before a text's first byte, and nothing those kernels return or
// write depends on a byte past the terminator.
#ifndef LORVANE_KERNELS_PORTABLE_WORDS_H_
#define LORVANE_KERNELS_PORTABLE_WORDS_H_

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if !defined(__BYTE_ORDER__) || \
    (__BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__ && __BYTE_ORDER__ != __ORDER_BIG_ENDIAN__)
#error "the portable kernels need a little- or big-endian target"
#endif

#define LORVANE_WORD_READER __attribute__((no_sanitize_address))

namespace lorvane::kernels::words {

// The register width: 4 bytes on 32-bit targets, 8 on 64-bit ones.
using Word = std::uintptr_t;
inline constexpr std::size_t kWordBytes = sizeof(Word);
inline constexpr unsigned kWordBits = kWordBytes * CHAR_BIT;
static_assert(CHAR_BIT == 8 && kWordBits <= 64, "a word is 4 or 8 bytes of 8 bits");

inline constexpr bool kBigEndian = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__;

// `b` in every lane.
constexpr Word repeated(unsigned char b) {
    return (~Word{0} / 0xff) * b;
}

inline constexpr Word kLaneTops = repeated(0x80);
inline constexpr Word kLaneLows = repeated(0x7f);

// Whether some lane of `w` is zero.
constexpr bool has_zero(Word w) {
    return ((w - repeated(1)) & ~w & kLaneTops) != 0;
}

// Marks the zero lanes of `w`: adding 0x7f to a lane's low seven bits reaches
// its top bit unless they are all zero, and cannot carry out of the lane.
constexpr Word zero_lanes(Word w) {
    return ~(((w & kLaneLows) + kLaneLows) | w) & kLaneTops;
}

// Marks the lanes of `w` that equal the byte `key` repeats.
constexpr Word equal_lanes(Word w, Word key) {
    return zero_lanes(w ^ key);
}

// Each lane of `marks` set to all ones where marked, zero elsewhere.
constexpr Word spread(Word marks) {
    return (marks >> 7) * 0xff;
}

// The sum of the lanes of `counts`, each a count up to 255: pairs of lanes
// are added into 16-bit lanes, which the multiplication sums into its top 16
// bits without a carry reaching them.
constexpr std::size_t sum_lanes(Word counts) {
    constexpr Word kEvenLanes = ~Word{0} / 0xffff * 0xff;
    const Word pairs = (counts & kEvenLanes) + ((counts >> 8) & kEvenLanes);
    return static_cast<std::size_t>((pairs * (~Word{0} / 0xffff)) >> (kWordBits - 16));
}

// Where in a word the byte at offset `i` in memory lies: how far it is
// shifted up from the word's lowest bits.
constexpr unsigned lane_shift(std::size_t i) {
    return static_cast<unsigned>(8 * (kBigEndian ? kWordBytes - 1 - i : i));
}

// Offset in memory, within its word, of the first marked lane of `marks` (not
// zero): the least significant one on a little-endian target, the most on a
// big-endian one.
inline unsigned first_marked(Word marks) {
    const auto wide = static_cast<unsigned long long>(marks);
    const unsigned bit = kBigEndian
                             ? static_cast<unsigned>(__builtin_clzll(wide)) - (64 - kWordBits)
                             : static_cast<unsigned>(__builtin_ctzll(wide));
    return bit / 8;
}

// Offset in memory, within its word, of the last marked lane of `marks` (not
// zero): the most significant one on a little-endian target, the least on a
// big-endian one.
inline unsigned last_marked(Word marks) {
    const auto wide = static_cast<unsigned long long>(marks);
    const unsigned bit = kBigEndian ? static_cast<unsigned>(__builtin_ctzll(wide))
                                    : 63u - static_cast<unsigned>(__builtin_clzll(wide));
    const unsigned lane = bit / 8;
    return kBigEndian ? static_cast<unsigned>(kWordBytes) - 1 - lane : lane;
}

inline bool is_aligned(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p) % kWordBytes == 0;
}

// The word at `p`, which is aligned; bytes in memory order. Inlined into the
// kernels, which AddressSanitizer leaves alone.
__attribute__((always_inline, no_sanitize_address)) inline Word load(const unsigned char* p) {
    Word w;
    std::memcpy(&w, __builtin_assume_aligned(p, kWordBytes), kWordBytes);
    return w;
}

// Writes `w` at `p`, which need not be aligned.
inline void store(unsigned char* p, Word w) {
    std::memcpy(p, &w, kWordBytes);
}

}  // namespace lorvane::kernels::words

#endif  // LORVANE_KERNELS_PORTABLE_WORDS_H_
