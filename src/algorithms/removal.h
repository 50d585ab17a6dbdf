// In-place removal of a byte or of a substring, with case kept or ignored.
// Each takes a text that is not null, rewrites it in place, and leaves every
// byte past the new terminator as the removal's cutting loop leaves it.
#ifndef LORVANE_ALGORITHMS_REMOVAL_H_
#define LORVANE_ALGORITHMS_REMOVAL_H_

namespace lorvane::algorithms {

// Every byte equal to `c` (not zero).
void remove_byte(char* text, unsigned char c);

// Every byte whose runtime::lowercase_byte form is that of `c`.
void remove_byte_ignoring_case(char* text, unsigned char c);

// Every occurrence of `pattern` (not empty), left to right, never overlapping;
// under runtime::fold_ascii when `folded`. The pattern may lie inside the
// text: it then reads as the cuts leave it.
void remove_substring(char* text, const char* pattern, bool folded);

}  // namespace lorvane::algorithms

#endif  // LORVANE_ALGORITHMS_REMOVAL_H_
