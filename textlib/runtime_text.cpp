/*
 * Byte-at-a-time loops and thin wrappers over the C library and the free store, none of which
 * checks its text pointers for null.
 */
#include "textlib/runtime_text.h"

#include <cstring>
#include <new>

namespace lorvane::runtime {

std::size_t length(const char* text) {
    return std::strlen(text);
}

void copy_text(char* destination, const char* source) {
    // The size is taken before any byte moves, and memmove allows the two ranges to overlap.
    std::memmove(destination, source, std::strlen(source) + 1);
}

char* find(const char* text, const char* pattern) {
    return const_cast<char*>(std::strstr(text, pattern));
}

int compare_ignoring_case(const char* text, const char* pattern, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char a = fold_ascii(byte_at(text + i));
        const unsigned char b = fold_ascii(byte_at(pattern + i));
        if (a != b) {
            return a < b ? -1 : 1;
        }
        // Both bytes are zero here, so the texts ended together and nothing past the terminators
        // may be read.
        if (a == 0) {
            break;
        }
    }
    return 0;
}

bool in_set(const char* set, unsigned char c) {
    for (; *set != '\0'; ++set) {
        if (byte_at(set) == c) {
            return true;
        }
    }
    return false;
}

void copy_bounded(char* destination, const char* source, std::size_t n) {
    std::size_t i = 0;
    for (; i < n && source[i] != '\0'; ++i) {
        destination[i] = source[i];
    }
    // With n = 5 and "ab", two bytes are copied and three zeroed; a source of n or more bytes
    // leaves nothing to zero.
    if (i < n) {
        std::memset(destination + i, 0, n - i);
    }
}

void lowercase(char* text) {
    for (; *text != '\0'; ++text) {
        *text = static_cast<char>(lowercase_byte(byte_at(text)));
    }
}

int compare(const char* a, const char* b) {
    for (; *a != '\0' && *a == *b; ++a, ++b) {
    }
    // The loop stops at the first difference or at a shared end. A shorter text sorts first: "ab"
    // against "abc" compares 0 with 'c' and gives -1.
    return byte_at(a) < byte_at(b) ? -1 : (byte_at(a) > byte_at(b) ? 1 : 0);
}

char* allocate(std::size_t size) noexcept {
    // The bytes are left uninitialized, and the array form of new must be paired with the delete[]
    // in release().
    return new (std::nothrow) char[size];
}

void release(char* buffer) noexcept {
    delete[] buffer;
}

}  // namespace lorvane::runtime
