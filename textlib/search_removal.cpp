// _tcsistr and the four removals: _tcscrem, _tcsicrem, _tcsstrrem, _tcsistrrem.
#include <cstring>

#include "textlib/kernels/byte_classes.h"
#include "textlib/kernels/kernel_set.h"
#include "textlib/kernels/search.h"
#include "textlib/runtime_text.h"
#include "textlib/text_routines.h"

namespace {

using lorvane::kernels::active_kernels;
using lorvane::runtime::byte_at;
using lorvane::runtime::length;
using lorvane::runtime::lowercase_byte;

// Keeps, in order, the bytes whose lowercase form differs from `target` and
// terminates the text after them; the bytes past the new terminator are left
// as they were. For case tables where more than two bytes share a lowercase
// form.
char* remove_lowering_to(char* text, unsigned char target) {
    char* write = text;
    for (const char* read = text; *read != '\0'; ++read) {
        if (lowercase_byte(byte_at(read)) != target) {
            *write++ = *read;
        }
    }
    *write = '\0';
    return text;
}

// Cuts every occurrence the searcher reports, in one left-to-right pass that
// resumes after each cut. The result is byte for byte that of cutting each
// occurrence by moving the whole remainder, terminator included, down over it:
// every such move leaves the remainder's last n bytes behind, and since the
// remainder still holds the next occurrence those are always the text's own
// last n - 1 characters and its terminator. So after k cuts the k blocks past
// the new terminator are all copies of the original last n bytes, the
// outermost of which is still in place.
template <typename Searcher>
char* remove_occurrences(char* text, const char* pattern) {
    if (text == nullptr || pattern == nullptr || *pattern == '\0') {
        return text;
    }
    const std::size_t n = length(pattern);
    Searcher searcher(pattern, n);
    const char* read = text;
    char* write = text;
    std::size_t cuts = 0;
    for (const char* hit; (hit = searcher.next(read)) != nullptr; read = hit + n) {
        const auto kept = static_cast<std::size_t>(hit - read);
        if (cuts++ > 0) {
            std::memmove(write, read, kept);
        }
        write += kept;
    }
    if (cuts == 0) {
        return text;
    }
    const std::size_t rest = active_kernels().length(read);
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
    lorvane::kernels::FoldedSearcher searcher(pattern, length(pattern));
    return const_cast<char*>(searcher.next(text));
}

char* _tcscrem(char* text, char c) {
    if (text != nullptr && c != '\0') {
        const auto target = static_cast<unsigned char>(c);
        active_kernels().remove_bytes(text, {target, target});
    }
    return text;
}

char* _tcsicrem(char* text, char c) {
    if (text == nullptr) {
        return nullptr;
    }
    const unsigned char target = lowercase_byte(static_cast<unsigned char>(c));
    const lorvane::kernels::LoweringClass removed = lorvane::kernels::bytes_lowering_to(target);
    if (removed.count > 2) {
        return remove_lowering_to(text, target);
    }
    if (removed.count > 0) {
        active_kernels().remove_bytes(text, removed.pair);
    }
    return text;
}

char* _tcsstrrem(char* text, const char* pattern) {
    return remove_occurrences<lorvane::kernels::ExactSearcher>(text, pattern);
}

char* _tcsistrrem(char* text, const char* pattern) {
    return remove_occurrences<lorvane::kernels::FoldedSearcher>(text, pattern);
}

}  // extern "C"
