// Trimming the members of a byte set from either end of a text. `set` is a
// NUL-terminated text of members, or null for the default set: space, tab,
// newline and carriage return. The terminator is never a member.
#ifndef LORVANE_ALGORITHMS_TRIMMING_H_
#define LORVANE_ALGORITHMS_TRIMMING_H_

namespace lorvane::algorithms {

// The first byte of `text` that is not a member of `set`, which may be the
// terminator.
const char* skip_leading_members(const char* text, const char* set);

// Zeroes the trailing members of `set` in `text`, from the terminator back. A
// set that lies inside the text reads as the zeroing leaves it.
void zero_trailing_members(char* text, const char* set);

}  // namespace lorvane::algorithms

#endif  // LORVANE_ALGORITHMS_TRIMMING_H_
