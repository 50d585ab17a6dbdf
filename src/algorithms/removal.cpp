#include "algorithms/removal.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "algorithms/short_patterns.h"
#include "bytes/byte_classes.h"
#include "kernels/dispatch.h"
#include "runtime/runtime_text.h"
#include "search/searcher.h"

namespace lorvane::algorithms {
namespace {

using kernels::active_kernels;
using runtime::byte_at;
using runtime::length;
using runtime::lowercase_byte;
using runtime::ranges_overlap;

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

// After k cuts of an n-byte pattern the k blocks of n bytes past the new
// terminator all hold the text's last n bytes (see remove_occurrences); the
// outermost block, which ends at the old terminator, is still in place, so
// the others are filled from it, in copies that double in size.
void repeat_last_bytes(char* new_terminator, const char* old_terminator, std::size_t n) {
    const char* last_bytes = old_terminator + 1 - n;
    char* fill = new_terminator + 1;
    const auto count = static_cast<std::size_t>(last_bytes - fill);
    if (count == 0) {
        return;
    }
    std::memcpy(fill, last_bytes, n);
    for (std::size_t filled = n; filled < count;) {
        const std::size_t step = std::min(filled, count - filled);
        std::memcpy(fill + filled, fill, step);
        filled += step;
    }
}

// Whether `pattern` starts inside the text, at or before its terminator;
// `first` is a position in the text, so only the bytes from there to the
// pattern may need a look.
bool lies_within(const char* pattern, const char* text, const char* first) {
    const auto known = static_cast<std::size_t>(first - text) + 1;
    if (ranges_overlap(pattern, 1, text, known)) {
        return true;
    }
    const auto at = reinterpret_cast<std::uintptr_t>(pattern);
    if (at < reinterpret_cast<std::uintptr_t>(first)) {
        return false;
    }
    const std::size_t gap = at - reinterpret_cast<std::uintptr_t>(first);
    return strnlen(first, gap) == gap;
}

template <bool kFolded>
char* find_occurrence(char* from, const char* pattern) {
    search::Searcher<kFolded> searcher(pattern, length(pattern));
    return const_cast<char*>(searcher.next(from));
}

// Cuts one occurrence after another, moving the whole remainder down over it
// and searching again from the cut for the pattern as it now reads: for a
// pattern held in the text, whose bytes each cut moves. Such a pattern is the
// text's own tail, so the first cut leaves it empty, which ends the loop.
template <bool kFolded>
char* remove_in_turn(char* text, const char* pattern, std::size_t n) {
    for (char* hit = find_occurrence<kFolded>(text, pattern); hit != nullptr;
         hit = *pattern != '\0' ? find_occurrence<kFolded>(hit, pattern) : nullptr) {
        std::memmove(hit, hit + n, length(hit + n) + 1);
    }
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
//
// Where cuts come dense (DensitySample), a short pattern's remaining ones go
// to the block kernel.
template <bool kFolded>
char* remove_occurrences(char* text, const char* pattern) {
    const std::size_t n = length(pattern);
    search::Searcher<kFolded> searcher(pattern, n);
    const char* hit = searcher.next(text);
    if (hit == nullptr) {
        return text;
    }
    if (lies_within(pattern, text, hit)) {
        return remove_in_turn<kFolded>(text, pattern, n);
    }
    const bool short_pattern = n <= kernels::kShortPatternMax;
    DensitySample sample(text);
    const char* read = text;
    char* write = text;
    do {
        const auto kept = static_cast<std::size_t>(hit - read);
        if (write != read) {
            std::memmove(write, read, kept);
        }
        write += kept;
        read = hit + n;
        if (short_pattern && sample.dense_after(read)) {
            const kernels::RemovalEnds ends = active_kernels().remove_short_pattern(
                write, read, keyed_pattern<kFolded>(pattern, n));
            repeat_last_bytes(ends.new_terminator, ends.old_terminator, n);
            return text;
        }
    } while ((hit = searcher.next(read)) != nullptr);
    const std::size_t rest = active_kernels().length(read);
    std::memmove(write, read, rest + 1);
    repeat_last_bytes(write + rest, read + rest, n);
    return text;
}

}  // namespace

void remove_byte(char* text, unsigned char c) {
    active_kernels().remove_bytes(text, {c, c});
}

void remove_byte_ignoring_case(char* text, unsigned char c) {
    const unsigned char target = lowercase_byte(c);
    const bytes::LoweringClass removed = bytes::bytes_lowering_to(target);
    if (removed.count > 2) {
        remove_lowering_to(text, target);
    } else if (removed.count > 0) {
        active_kernels().remove_bytes(text, removed.pair);
    }
}

void remove_substring(char* text, const char* pattern, bool folded) {
    if (folded) {
        remove_occurrences<true>(text, pattern);
    } else {
        remove_occurrences<false>(text, pattern);
    }
}

}  // namespace lorvane::algorithms
