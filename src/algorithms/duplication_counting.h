// Zero-padded copies of a text in new buffers, and counting a byte.
#ifndef LORVANE_ALGORITHMS_DUPLICATION_COUNTING_H_
#define LORVANE_ALGORITHMS_DUPLICATION_COUNTING_H_

#include <cstddef>

namespace lorvane::algorithms {

// Every copy is followed by at least this many zero bytes.
inline constexpr std::size_t kZeroPadding = 16;

// A buffer from runtime::allocate holding the text, then kZeroPadding zeros;
// null when memory is exhausted.
char* duplicate_padded(const char* text);

// A buffer of `n` + kZeroPadding bytes: the text's bytes up to its terminator
// or `n` bytes, whichever comes first, then zeros; null when memory is
// exhausted. `n` + kZeroPadding must not overflow.
char* duplicate_prefix_padded(const char* text, std::size_t n);

// Bytes before the terminator equal to `c` (not zero).
std::size_t count_byte(const char* text, unsigned char c);

}  // namespace lorvane::algorithms

#endif  // LORVANE_ALGORITHMS_DUPLICATION_COUNTING_H_
