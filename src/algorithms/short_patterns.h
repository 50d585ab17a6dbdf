// What the removal and replacement of a substring share about handing a
// short pattern's occurrences to the block kernels.
#ifndef LORVANE_ALGORITHMS_SHORT_PATTERNS_H_
#define LORVANE_ALGORITHMS_SHORT_PATTERNS_H_

#include <cstddef>
#include <cstdint>

#include "kernels/kernel_set.h"
#include "runtime/runtime_text.h"

namespace lorvane::algorithms {

// `pattern`, of 1 to kernels::kShortPatternMax bytes, as the kernels compare
// it.
template <bool kFolded>
kernels::ShortPattern keyed_pattern(const char* pattern, std::size_t n) {
    kernels::ShortPattern keyed{};
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char b = runtime::byte_at(pattern + i);
        keyed.keyed[i] = kFolded ? runtime::fold_ascii(b) : b;
    }
    keyed.length = n;
    keyed.folded = kFolded;
    return keyed;
}

// Each occurrence the searcher finds costs a call and a copy or move of the
// run before it; the block kernels cost the same whatever the occurrences'
// number. So once occurrences come closer than kDenseSpacing bytes apart on
// average over kSampled of them, a short pattern's remaining ones go to the
// kernels.
class DensitySample {
  public:
    explicit DensitySample(const char* start) : start_(start) {}

    // Called after each occurrence with the position after it: whether the
    // rest of the text goes to the kernels.
    bool dense_after(const char* read) {
        if (++seen_ % kSampled != 0) {
            return false;
        }
        const auto covered =
            reinterpret_cast<std::uintptr_t>(read) - reinterpret_cast<std::uintptr_t>(start_);
        start_ = read;
        return covered < kSampled * kDenseSpacing;
    }

  private:
    static constexpr std::size_t kSampled = 16;
    static constexpr std::size_t kDenseSpacing = 256;

    const char* start_;
    std::size_t seen_ = 0;
};

}  // namespace lorvane::algorithms

#endif  // LORVANE_ALGORITHMS_SHORT_PATTERNS_H_
