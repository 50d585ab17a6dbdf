// Substring search kernels shared by the search, removal and replacement
// routines.
#ifndef LORVANE_TEXTLIB_KERNELS_SEARCH_H_
#define LORVANE_TEXTLIB_KERNELS_SEARCH_H_

#include <cstddef>

namespace lorvane::kernels {

// First occurrence at or after `text` of the `pattern_length` (>= 1) bytes of
// `pattern`, compared under runtime::fold_ascii, or null when the text ends
// first.
const char* find_folded(const char* text, const char* pattern, std::size_t pattern_length);

// As find_folded with case kept.
const char* find_exact(const char* text, const char* pattern, std::size_t pattern_length);

}  // namespace lorvane::kernels

#endif  // LORVANE_TEXTLIB_KERNELS_SEARCH_H_
