#include "algorithms/replacement.h"

#include <cstring>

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
using search::FoldedSearcher;

// For case tables where more than two bytes share a lowercase form. The end
// is measured first, so a zero replacement does not stop the walk.
void replace_lowering_to(char* text, unsigned char target, unsigned char replacement) {
    const std::size_t end = length(text);
    for (std::size_t i = 0; i < end; ++i) {
        if (lowercase_byte(byte_at(text + i)) == target) {
            text[i] = static_cast<char>(replacement);
        }
    }
}

// Number of non-overlapping occurrences, each search resuming after the last.
std::size_t count_occurrences(const char* text, const char* pattern, std::size_t n) {
    FoldedSearcher searcher(pattern, n);
    std::size_t count = 0;
    for (const char* hit = text; (hit = searcher.next(hit)) != nullptr; hit += n) {
        ++count;
    }
    return count;
}

// Writes the replaced text and its terminator to `out`, which must not overlap
// any input.
void build_replaced(char* out, const char* text, const char* old_s, std::size_t old_length,
                    const char* new_s, std::size_t new_length) {
    FoldedSearcher searcher(old_s, old_length);
    const char* read = text;
    for (const char* hit; (hit = searcher.next(read)) != nullptr; read = hit + old_length) {
        const auto kept = static_cast<std::size_t>(hit - read);
        std::memcpy(out, read, kept);
        std::memcpy(out + kept, new_s, new_length);
        out += kept + new_length;
    }
    std::memcpy(out, read, active_kernels().length(read) + 1);
}

}  // namespace

void replace_byte(char* text, unsigned char c, unsigned char replacement) {
    active_kernels().replace_bytes(text, {c, c}, replacement);
}

void replace_byte_ignoring_case(char* text, unsigned char c, unsigned char replacement) {
    const unsigned char target = lowercase_byte(c);
    const bytes::LoweringClass replaced = bytes::bytes_lowering_to(target);
    if (replaced.count > 2) {
        replace_lowering_to(text, target, replacement);
    } else if (replaced.count > 0) {
        active_kernels().replace_bytes(text, replaced.pair, replacement);
    }
}

ReplaceAll replace_all_ignoring_case(const char* text, const char* old_s, const char* new_s,
                                     char* result, std::size_t max_length) {
    const std::size_t old_length = length(old_s);
    const std::size_t count = count_occurrences(text, old_s, old_length);
    if (count == 0) {
        return {0, false};
    }
    // Every occurrence lies inside the text, so count * old_length <= the
    // text's length; only the inserted bytes can push the result past
    // max_length.
    const std::size_t text_length = active_kernels().length(text);
    const std::size_t new_length = length(new_s);
    const std::size_t kept = text_length - count * old_length;
    if (kept > max_length || (new_length != 0 && count > (max_length - kept) / new_length)) {
        return {0, false};
    }
    const std::size_t result_length = kept + count * new_length;
    if (result == nullptr) {
        return {result_length, false};
    }
    const std::size_t result_size = result_length + 1;
    if (!ranges_overlap(result, result_size, text, text_length + 1) &&
        !ranges_overlap(result, result_size, old_s, old_length + 1) &&
        !ranges_overlap(result, result_size, new_s, new_length + 1)) {
        build_replaced(result, text, old_s, old_length, new_s, new_length);
        return {result_length, true};
    }
    char* working = runtime::allocate(result_size);
    if (working == nullptr) {
        return {result_length, false};
    }
    build_replaced(working, text, old_s, old_length, new_s, new_length);
    std::memcpy(result, working, result_size);
    runtime::release(working);
    return {result_length, true};
}

}  // namespace lorvane::algorithms
