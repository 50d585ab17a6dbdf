/*
 * Searches by trying each start position in turn, or through strstr when case counts.
 */
#include "textlib/kernels/search.h"

#include <cstring>

#include "textlib/runtime_text.h"

namespace lorvane::kernels {

using runtime::byte_at;
using runtime::fold_ascii;

const char* find_folded(const char* text, const char* pattern, std::size_t pattern_length) {
    const unsigned char first = fold_ascii(byte_at(pattern));
    for (; *text != '\0'; ++text) {
        // The first byte filters out most positions cheaply. The full compare stops at the text's
        // terminator: "ab" against "abc" differs at the third byte, so nothing beyond is read.
        if (fold_ascii(byte_at(text)) == first &&
            runtime::compare_ignoring_case(text, pattern, pattern_length) == 0) {
            return text;
        }
    }
    return nullptr;
}

const char* find_exact(const char* text, const char* pattern, std::size_t /*pattern_length*/) {
    return std::strstr(text, pattern);
}

}  // namespace lorvane::kernels
