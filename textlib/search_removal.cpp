// _tcsistr and the four removals: _tcscrem, _tcsicrem, _tcsstrrem, _tcsistrrem.
#include <cstring>

#include "textlib/kernels/search.h"
#include "textlib/runtime_text.h"
#include "textlib/text_routines.h"

namespace {

using lorvane::runtime::byte_at;
using lorvane::runtime::length;
using lorvane::runtime::lowercase_byte;

using Finder = const char* (*)(const char* text, const char* pattern, std::size_t pattern_length);

// Keeps, in order, the bytes for which `removed` is false and terminates the
// text after them; the bytes past the new terminator are left as they were.
template <typename Predicate>
char* remove_bytes(char* text, Predicate removed) {
    char* write = text;
    for (const char* read = text; *read != '\0'; ++read) {
        if (!removed(byte_at(read))) {
            *write++ = *read;
        }
    }
    *write = '\0';
    return text;
}

// Cuts every occurrence `find_next` reports, in one left-to-right pass that
// resumes after each cut. The result is byte for byte that of cutting each
// occurrence by moving the whole remainder, terminator included, down over it:
// every such move leaves the remainder's last n bytes behind, and since the
// remainder still holds the next occurrence those are always the text's own
// last n - 1 characters and its terminator. So after k cuts the k blocks past
// the new terminator are all copies of the original last n bytes, the
// outermost of which is still in place.
char* remove_occurrences(char* text, const char* pattern, Finder find_next) {
    if (text == nullptr || pattern == nullptr || *pattern == '\0') {
        return text;
    }
    const std::size_t n = length(pattern);
    const char* read = text;
    char* write = text;
    std::size_t cuts = 0;
    for (const char* hit; (hit = find_next(read, pattern, n)) != nullptr; read = hit + n) {
        const auto kept = static_cast<std::size_t>(hit - read);
        if (cuts++ > 0) {
            std::memmove(write, read, kept);
        }
        write += kept;
    }
    if (cuts == 0) {
        return text;
    }
    const std::size_t rest = length(read);
    std::memmove(write, read, rest + 1);
    const char* last_bytes = read + rest + 1 - n;
    char* block = write + rest + 1;
    for (std::size_t i = 1; i < cuts; ++i, block += n) {
        std::memcpy(block, last_bytes, n);
    }
    return text;
}

}  // namespace

extern "C" {

char* _tcsistr(const char* text, const char* pattern) {
    if (text == nullptr) {
        return nullptr;
    }
    if (pattern == nullptr || *pattern == '\0') {
        return const_cast<char*>(text);
    }
    return const_cast<char*>(lorvane::kernels::find_folded(text, pattern, length(pattern)));
}

char* _tcscrem(char* text, char c) {
    if (text == nullptr) {
        return nullptr;
    }
    const auto target = static_cast<unsigned char>(c);
    return remove_bytes(text, [target](unsigned char b) { return b == target; });
}

char* _tcsicrem(char* text, char c) {
    if (text == nullptr) {
        return nullptr;
    }
    const unsigned char target = lowercase_byte(static_cast<unsigned char>(c));
    return remove_bytes(text, [target](unsigned char b) { return lowercase_byte(b) == target; });
}

char* _tcsstrrem(char* text, const char* pattern) {
    return remove_occurrences(text, pattern, lorvane::kernels::find_exact);
}

char* _tcsistrrem(char* text, const char* pattern) {
    return remove_occurrences(text, pattern, lorvane::kernels::find_folded);
}

}  // extern "C"
