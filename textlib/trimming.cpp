// _tcsltrim, _tcsrtrim and _tcstrim.
#include <cstring>

#include "textlib/kernels/byte_classes.h"
#include "textlib/kernels/byte_set.h"
#include "textlib/kernels/dispatch.h"
#include "textlib/runtime_text.h"
#include "textlib/text_routines.h"

namespace {

using lorvane::kernels::ByteSet;
using lorvane::runtime::byte_at;
using lorvane::runtime::length;

constexpr const char* kDefaultSet = " \t\n\r";

ByteSet members_of(const char* set) {
    return ByteSet(set != nullptr ? set : kDefaultSet);
}

// The set as a walk that re-reads it before every byte sees it, for a set that
// lies among the very bytes the walk zeroes: zeroing one of its bytes ends the
// set there, dropping that byte and those after it.
class ShrinkingSet {
  public:
    explicit ShrinkingSet(const char* set) : set_(set), length_(lorvane::runtime::length(set)) {
        for (std::size_t i = 0; i < length_; ++i) {
            ++members_[byte_at(set_ + i)];
        }
    }

    bool contains(unsigned char b) const { return members_[b] != 0; }

    // Called before the byte at `p` is zeroed.
    void zeroing(const char* p) {
        if (!lorvane::runtime::ranges_overlap(p, 1, set_, length_)) {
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

}  // namespace

extern "C" {

char* _tcsltrim(const char* text, const char* set) {
    if (text == nullptr) {
        return nullptr;
    }
    const ByteSet members = members_of(set);
    while (*text != '\0' && members.contains(byte_at(text))) {
        ++text;
    }
    return const_cast<char*>(text);
}

char* _tcsrtrim(char* text, const char* set) {
    if (text == nullptr) {
        return nullptr;
    }
    const std::size_t end = lorvane::kernels::active_kernels().length(text);
    if (set != nullptr && lorvane::runtime::ranges_overlap(text, end, set, length(set) + 1)) {
        zero_trailing_members_of_own_bytes(text, end, set);
        return text;
    }
    std::size_t kept = end;
    lorvane::kernels::SmallSet few;
    if (lorvane::kernels::as_small_set(set != nullptr ? set : kDefaultSet, &few)) {
        kept = lorvane::kernels::active_kernels().trimmed_length(text, end, few);
    } else {
        const ByteSet members = members_of(set);
        while (kept > 0 && members.contains(byte_at(text + kept - 1))) {
            --kept;
        }
    }
    std::memset(text + kept, 0, end - kept);
    return text;
}

char* _tcstrim(char* text, const char* set) {
    return _tcsltrim(_tcsrtrim(text, set), set);
}

}  // extern "C"
