// In-place byte replacement and replace-all of a substring into a buffer.
#ifndef LORVANE_ALGORITHMS_REPLACEMENT_H_
#define LORVANE_ALGORITHMS_REPLACEMENT_H_

#include <cstddef>

namespace lorvane::algorithms {

// Writes `replacement` over every byte before the terminator (as it was on
// entry) equal to `c` (not zero); no other byte changes.
void replace_byte(char* text, unsigned char c, unsigned char replacement);

// The same for every byte whose runtime::lowercase_byte form is that of `c`.
void replace_byte_ignoring_case(char* text, unsigned char c, unsigned char replacement);

// Replace-all of `old_s` (not empty) by `new_s` in `text`, ignoring case under
// runtime::fold_ascii, occurrences left to right and never overlapping.
struct ReplaceAll {
    // The result's length, or 0 when there is no occurrence or the length
    // exceeds `max_length`.
    std::size_t length;
    // Whether the result (when `result` is not null) was written.
    bool written;
};

// Writes the result and its terminator to `result` when it is not null and the
// length is not 0; `result` may overlap any input (the result is then built
// aside first, and nothing is written when memory for that runs out).
ReplaceAll replace_all_ignoring_case(const char* text, const char* old_s, const char* new_s,
                                     char* result, std::size_t max_length);

}  // namespace lorvane::algorithms

#endif  // LORVANE_ALGORITHMS_REPLACEMENT_H_
