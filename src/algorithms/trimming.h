// Trimming the members of a byte set from either end of a text. `set` is a
// NUL-terminated text of members, or null for the default set: space, tab,
// newline and carriage return. The terminator is never a member.
#ifndef LORVANE_ALGORITHMS_TRIMMING_H_
#define LORVANE_ALGORITHMS_TRIMMING_H_

#include "kernels/kernel_set.h"

namespace lorvane::algorithms {

inline constexpr kernels::SmallSet kDefaultMembers = {{' ', '\t', '\n', '\r'}};

inline bool is_member(const kernels::SmallSet& few, unsigned char b) {
    return b == few.members[0] || b == few.members[1] || b == few.members[2] || b == few.members[3];
}

// skip_leading_members past its first byte.
const char* skip_leading_run(const char* text, const char* set);

// The first byte of `text` that is not a member of `set`, which may be the
// terminator. Most texts start with a non-member; for the default set that
// costs no call.
inline const char* skip_leading_members(const char* text, const char* set) {
    if (set == nullptr && !is_member(kDefaultMembers, static_cast<unsigned char>(*text))) {
        return text;
    }
    return skip_leading_run(text, set);
}

// Zeroes the trailing members of `set` in `text`, from the terminator back. A
// set that lies inside the text reads as the zeroing leaves it.
void zero_trailing_members(char* text, const char* set);

}  // namespace lorvane::algorithms

#endif  // LORVANE_ALGORITHMS_TRIMMING_H_
