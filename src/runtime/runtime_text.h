// The byte-text primitives the routines are built on, our own on every
// platform: reading a byte, the two case foldings, length, address overlap,
// and the free store.
//
// Two foldings of case live here and must not be confused:
//   fold_ascii            maps only 'A'..'Z' onto 'a'..'z'; every substring
//                         search that ignores case uses it, on every
//                         platform.
//   lowercase_byte        maps through the platform's case table for its
//                         single-byte code page. On POSIX systems there is no
//                         such code page and the table is plain ASCII, so the
//                         two agree; the C locale is never consulted. On
//                         Windows it is the ANSI code page's table
//                         (runtime_text_windows.cpp).
//
// Every byte is read as unsigned char, whatever the signedness of char.
#ifndef LORVANE_RUNTIME_RUNTIME_TEXT_H_
#define LORVANE_RUNTIME_RUNTIME_TEXT_H_

#include <cstddef>
#include <cstdint>

namespace lorvane::runtime {

inline unsigned char byte_at(const char* p) {
    return static_cast<unsigned char>(*p);
}

inline unsigned char fold_ascii(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c | 0x20) : c;
}

// True when the byte ranges [a, a + a_size) and [b, b + b_size) share a byte.
// Compares addresses as integers, so the ranges may belong to any objects.
inline bool ranges_overlap(const char* a, std::size_t a_size, const char* b, std::size_t b_size) {
    const auto a_begin = reinterpret_cast<std::uintptr_t>(a);
    const auto b_begin = reinterpret_cast<std::uintptr_t>(b);
    return a_begin < b_begin + b_size && b_begin < a_begin + a_size;
}

// Lowercase form of `c` in the platform's single-byte case table.
unsigned char lowercase_byte(unsigned char c);

// Bytes before the terminator.
std::size_t length(const char* text);

// A buffer of at least `size` bytes from the free store, or null when memory
// is exhausted: no handler runs, nothing is retried, nothing is thrown.
char* allocate(std::size_t size) noexcept;

// Returns a buffer from allocate to the free store; null is ignored.
void release(char* buffer) noexcept;

}  // namespace lorvane::runtime

#endif  // LORVANE_RUNTIME_RUNTIME_TEXT_H_
