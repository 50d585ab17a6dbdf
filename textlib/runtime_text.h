// The byte-text primitives the routines are built on, our own on every
// platform: length, copy, search, bounded compare ignoring case, set
// membership, bounded copy, lowercase, compare, and the free store.
//
// Two foldings of case live here and must not be confused:
//   fold_ascii            maps only 'A'..'Z' onto 'a'..'z'; the bounded
//                         compare (and so every substring search that ignores
//                         case) uses it, on every platform.
//   lowercase_byte        maps through the platform's case table for its
//                         single-byte code page. On POSIX systems there is no
//                         such code page and the table is plain ASCII, so the
//                         two agree; the C locale is never consulted. On
//                         Windows it is the ANSI code page's table
//                         (runtime_text_windows.cpp).
//
// Every byte is read as unsigned char, whatever the signedness of char.
#ifndef LORVANE_TEXTLIB_RUNTIME_TEXT_H_
#define LORVANE_TEXTLIB_RUNTIME_TEXT_H_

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

// Copies `source` and its terminator to `destination` as a forward byte copy
// would, so `destination` may lie before `source` inside the same text.
void copy_text(char* destination, const char* source);

// First occurrence of `pattern` in `text` with case kept, or null; an empty
// pattern is found at the start.
char* find(const char* text, const char* pattern);

// 0 exactly when the first n bytes at `text` equal those of `pattern` under
// fold_ascii; a terminator on either side before n bytes ends the comparison
// and reports a difference unless both end together.
int compare_ignoring_case(const char* text, const char* pattern, std::size_t n);

// True when the byte `c` (never the terminator) is a member of `set`.
bool in_set(const char* set, unsigned char c);

// Copies bytes of `source` up to its terminator or up to n bytes, whichever
// comes first, and zeroes the rest of the n destination bytes. Never writes
// beyond n bytes, so no terminator is added when n bytes are copied.
void copy_bounded(char* destination, const char* source, std::size_t n);

// Replaces every uppercase letter of `text` by lowercase_byte, in place.
void lowercase(char* text);

// 0 exactly when the texts are equal; otherwise the sign of the first
// differing byte pair, read unsigned.
int compare(const char* a, const char* b);

// A buffer of at least `size` bytes from the free store, or null when memory
// is exhausted: no handler runs, nothing is retried, nothing is thrown.
char* allocate(std::size_t size) noexcept;

// Returns a buffer from allocate to the free store; null is ignored.
void release(char* buffer) noexcept;

}  // namespace lorvane::runtime

#endif  // LORVANE_TEXTLIB_RUNTIME_TEXT_H_
