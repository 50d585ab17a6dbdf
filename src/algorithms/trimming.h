// Trimming the members of a byte set from either end of a text. `set` is a
// NUL-terminated text of members, or null for the default set: space, tab,
// newline and carriage return. The terminator is never a member.
#ifndef LORVANE_ALGORITHMS_TRIMMING_H_
#define LORVANE_ALGORITHMS_TRIMMING_H_

#include <cstddef>

#include "kernels/kernel_set.h"

namespace lorvane::algorithms {

inline constexpr kernels::SmallSet kDefaultMembers = {{' ', '\t', '\n', '\r'}};

// Most leading runs are none, an indent or a line's padding: that many bytes
// cost less one at a time than a kernel call.
inline constexpr std::size_t kShortRun = 8;

// The first non-member of `few` among the first kShortRun bytes of `text`, or
// null when they are all members. The terminator is never a member, so the
// walk stops at it.
inline const char* end_of_short_run(const char* text, const kernels::SmallSet& few) {
    for (std::size_t i = 0; i < kShortRun; ++i) {
        if (!few.contains(static_cast<unsigned char>(text[i]))) {
            return text + i;
        }
    }
    return nullptr;
}

// skip_leading_members for a text whose first kShortRun bytes are members of
// `few`.
const char* skip_long_run(const char* text, kernels::SmallSet few);

// skip_leading_members for a set given.
const char* skip_leading_members_of(const char* text, const char* set);

// The first byte of `text` that is not a member of `set`, which may be the
// terminator. For the default set, a short run costs no call.
inline const char* skip_leading_members(const char* text, const char* set) {
    if (set != nullptr) {
        return skip_leading_members_of(text, set);
    }
    const char* end = end_of_short_run(text, kDefaultMembers);
    return end != nullptr ? end : skip_long_run(text, kDefaultMembers);
}

// Zeroes the trailing members of `set` in `text`, from the terminator back. A
// set that lies inside the text reads as the zeroing leaves it.
void zero_trailing_members(char* text, const char* set);

}  // namespace lorvane::algorithms

#endif  // LORVANE_ALGORITHMS_TRIMMING_H_
