#include "algorithms/trimming.h"

#include <cstring>

#include "bytes/byte_classes.h"
#include "bytes/byte_set.h"
#include "kernels/dispatch.h"
#include "runtime/runtime_text.h"

namespace lorvane::algorithms {
namespace {

using runtime::byte_at;

// The set as a walk that re-reads it before every byte sees it, for a set that
// lies among the very bytes the walk zeroes: zeroing one of its bytes ends the
// set there, dropping that byte and those after it.
class ShrinkingSet {
  public:
    explicit ShrinkingSet(const char* set) : set_(set), length_(runtime::length(set)) {
        for (std::size_t i = 0; i < length_; ++i) {
            ++members_[byte_at(set_ + i)];
        }
    }

    bool contains(unsigned char b) const { return members_[b] != 0; }

    // Called before the byte at `p` is zeroed.
    void zeroing(const char* p) {
        if (!runtime::ranges_overlap(p, 1, set_, length_)) {
            return;
        }
        const auto cut = static_cast<std::size_t>(p - set_);
        for (std::size_t i = cut; i < length_; ++i) {
            --members_[byte_at(set_ + i)];
        }
        length_ = cut;
    }

  private:
    const char* set_;
    std::size_t length_;
    std::size_t members_[256] = {};
};

// The trailing members of `set` zeroed one at a time, from the last byte back.
void zero_trailing_members_of_own_bytes(char* text, std::size_t end, const char* set) {
    ShrinkingSet members(set);
    for (std::size_t i = end; i > 0 && members.contains(byte_at(text + i - 1)); --i) {
        members.zeroing(text + i - 1);
        text[i - 1] = '\0';
    }
}

// The set as the kernels take it, when it has one to four members.
bool small_set_of(const char* set, kernels::SmallSet* few) {
    if (set == nullptr) {
        *few = kDefaultMembers;
        return true;
    }
    return bytes::as_small_set(set, few);
}

// Zeroes the trailing members of the text, whose length is `end`.
void zero_trailing(char* text, std::size_t end, const char* set) {
    kernels::SmallSet few;
    if (small_set_of(set, &few)) {
        kernels::active_kernels().zero_trailing_members(text, end, few);
        return;
    }
    const bytes::ByteSet members(set);
    std::size_t kept = end;
    while (kept > 0 && members.contains(byte_at(text + kept - 1))) {
        --kept;
    }
    std::memset(text + kept, 0, end - kept);
}

}  // namespace

// A text that starts with a non-member costs no kernel call.
const char* skip_long_run(const char* text, kernels::SmallSet few) {
    text += kShortRun;
    return text + kernels::active_kernels().leading_members(text, few);
}

const char* skip_leading_members_of(const char* text, const char* set) {
    kernels::SmallSet few;
    if (small_set_of(set, &few)) {
        const char* end = end_of_short_run(text, few);
        return end != nullptr ? end : skip_long_run(text, few);
    }
    return text +
           kernels::active_kernels().leading_members_of_table(text, bytes::as_nibble_table(set));
}

void zero_trailing_members(char* text, const char* set) {
    const std::size_t end = kernels::active_kernels().length(text);
    if (set != nullptr && runtime::ranges_overlap(text, end, set, runtime::length(set) + 1)) {
        zero_trailing_members_of_own_bytes(text, end, set);
        return;
    }
    zero_trailing(text, end, set);
}

}  // namespace lorvane::algorithms
