// _tcscrep, _tcsicrep and _tcsistrrep.
#include <cstdint>
#include <cstring>

#include "textlib/kernels/byte_classes.h"
#include "textlib/kernels/dispatch.h"
#include "textlib/kernels/search.h"
#include "textlib/runtime_text.h"
#include "textlib/text_routines.h"

namespace {

using lorvane::kernels::active_kernels;
using lorvane::kernels::FoldedSearcher;
using lorvane::runtime::byte_at;
using lorvane::runtime::length;
using lorvane::runtime::lowercase_byte;
using lorvane::runtime::ranges_overlap;

// Writes `replacement` over every byte before the terminator whose lowercase
// form is `target`. The end is measured first, so a zero replacement does not
// stop the walk. For case tables where more than two bytes share a lowercase
// form.
char* replace_lowering_to(char* text, unsigned char target, char replacement) {
    const std::size_t end = length(text);
    for (std::size_t i = 0; i < end; ++i) {
        if (lowercase_byte(byte_at(text + i)) == target) {
            text[i] = replacement;
        }
    }
    return text;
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

extern "C" {

char* _tcscrep(char* text, char old_c, char new_c) {
    if (text == nullptr || old_c == '\0') {
        return text;
    }
    const auto target = static_cast<unsigned char>(old_c);
    active_kernels().replace_bytes(text, {target, target}, static_cast<unsigned char>(new_c));
    return text;
}

char* _tcsicrep(char* text, char old_c, char new_c) {
    if (text == nullptr || old_c == '\0') {
        return text;
    }
    const unsigned char target = lowercase_byte(static_cast<unsigned char>(old_c));
    const lorvane::kernels::LoweringClass replaced = lorvane::kernels::bytes_lowering_to(target);
    if (replaced.count > 2) {
        return replace_lowering_to(text, target, new_c);
    }
    if (replaced.count > 0) {
        active_kernels().replace_bytes(text, replaced.pair, static_cast<unsigned char>(new_c));
    }
    return text;
}

int32_t _tcsistrrep(const char* text, const char* old_s, const char* new_s, char* result) {
    if (text == nullptr || old_s == nullptr || new_s == nullptr || *text == '\0' ||
        *old_s == '\0') {
        return 0;
    }
    const std::size_t old_length = length(old_s);
    const std::size_t count = count_occurrences(text, old_s, old_length);
    if (count == 0) {
        return 0;
    }
    // Every occurrence lies inside the text, so count * old_length <= the
    // text's length; only the inserted bytes can push the result past the
    // 32-bit answer.
    const std::size_t text_length = active_kernels().length(text);
    const std::size_t new_length = length(new_s);
    const std::size_t kept = text_length - count * old_length;
    constexpr auto kMaxResult = static_cast<std::size_t>(INT32_MAX);
    if (kept > kMaxResult || (new_length != 0 && count > (kMaxResult - kept) / new_length)) {
        return 0;
    }
    const std::size_t result_length = kept + count * new_length;
    if (result == nullptr) {
        return static_cast<int32_t>(result_length);
    }
    const std::size_t result_size = result_length + 1;
    if (!ranges_overlap(result, result_size, text, text_length + 1) &&
        !ranges_overlap(result, result_size, old_s, old_length + 1) &&
        !ranges_overlap(result, result_size, new_s, new_length + 1)) {
        build_replaced(result, text, old_s, old_length, new_s, new_length);
        return static_cast<int32_t>(result_length);
    }
    char* working = lorvane::runtime::allocate(result_size);
    if (working == nullptr) {
        return 0;
    }
    build_replaced(working, text, old_s, old_length, new_s, new_length);
    std::memcpy(result, working, result_size);
    lorvane::runtime::release(working);
    return static_cast<int32_t>(result_length);
}

}  // extern "C"
