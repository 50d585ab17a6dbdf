#include "search/searcher.h"

#include <algorithm>
#include <cstring>

#include "kernels/dispatch.h"
#include "runtime/runtime_text.h"

namespace lorvane::search {
namespace {

using kernels::active_kernels;
using kernels::CandidateScan;
using kernels::FilterByte;
using kernels::FoldedByte;
using kernels::kHeadMax;
using kernels::too_many_misses;

using runtime::fold_ascii;

template <bool kFolded>
unsigned char key(unsigned char b) {
    return kFolded ? fold_ascii(b) : b;
}

template <bool kFolded>
unsigned char key_at(const char* p, std::size_t i) {
    return key<kFolded>(static_cast<unsigned char>(p[i]));
}

// How often each byte turns up in English-like text, on a rough scale of 0
// to 255: the filter tests the rarest bytes of a pattern. A table, since a
// search looks up every pattern byte.
struct Commonness {
    unsigned char of[256];
};

constexpr Commonness make_commonness() {
    Commonness table = {};
    for (unsigned b = 0; b < 256; ++b) {
        table.of[b] = b >= '0' && b <= '9' ? 40 : 10;
    }
    for (const char c : {'.', ',', '\'', '"', '-', '\n'}) {
        table.of[static_cast<unsigned char>(c)] = 60;
    }
    constexpr const char kByFrequency[] = "etaoinshrdlcumwfgypbvkjxqz";
    for (unsigned rank = 0; rank < 26; ++rank) {
        const auto lower = static_cast<unsigned char>(kByFrequency[rank]);
        table.of[lower] = static_cast<unsigned char>(250 - 8 * rank);
        table.of[lower - 'a' + 'A'] = static_cast<unsigned char>((250 - 8 * rank) / 4);
    }
    table.of[static_cast<unsigned char>(' ')] = 255;
    return table;
}

constexpr Commonness kCommonness = make_commonness();

// A folded search meets both cases of a letter, so it ranks them alike.
template <bool kFolded>
unsigned commonness_at(const char* pattern, std::size_t i) {
    return kCommonness
        .of[kFolded ? key_at<kFolded>(pattern, i) : static_cast<unsigned char>(pattern[i])];
}

template <bool kFolded>
FoldedByte folded_byte_at(const char* pattern, std::size_t i) {
    const unsigned char keyed = key_at<kFolded>(pattern, i);
    const bool letter = kFolded && keyed >= 'a' && keyed <= 'z';
    return {keyed, static_cast<unsigned char>(letter ? 0x20 : 0)};
}

// The probe byte alone costs less than a pair while fewer than one byte in
// 2^10 passes it in vain: a candidate that fails costs about as much as
// scanning a few hundred bytes, and the pair scan only a little more per
// byte than the probe.
constexpr unsigned kProbeMissShift = 10;

// The rarest byte of the pattern, then the rarest byte that differs from it
// (the last byte when all are alike), so one repeated letter in the text
// rarely passes both tests.
template <bool kFolded>
CandidateFilter make_filter(const char* pattern, std::size_t length) {
    std::size_t rarest = 0;
    for (std::size_t i = 1; i < length; ++i) {
        if (commonness_at<kFolded>(pattern, i) < commonness_at<kFolded>(pattern, rarest)) {
            rarest = i;
        }
    }
    std::size_t other = rarest == 0 ? length - 1 : 0;
    bool other_differs = false;
    for (std::size_t i = 0; i < length; ++i) {
        if (key_at<kFolded>(pattern, i) == key_at<kFolded>(pattern, rarest)) {
            continue;
        }
        if (!other_differs ||
            commonness_at<kFolded>(pattern, i) < commonness_at<kFolded>(pattern, other)) {
            other = i;
            other_differs = true;
        }
    }
    CandidateFilter filter = {};
    filter.rare = {rarest, folded_byte_at<kFolded>(pattern, rarest)};
    filter.other = {other, folded_byte_at<kFolded>(pattern, other)};
    filter.miss_shift = kProbeMissShift;
    filter.head.length = std::min(length, kHeadMax);
    filter.head.whole = length <= kHeadMax;
    for (std::size_t i = 0; i < filter.head.length; ++i) {
        const FoldedByte byte = folded_byte_at<kFolded>(pattern, i);
        filter.head.keyed[i] = byte.keyed;
        filter.head.fold[i] = byte.fold;
    }
    return filter;
}

// The rarer of the rarest byte's neighbours that differs from it, or the
// filter's other byte when neither does.
template <bool kFolded>
FilterByte neighbour_of(const char* pattern, std::size_t length, const CandidateFilter& filter) {
    const std::size_t rare = filter.rare.offset;
    FilterByte neighbour = filter.other;
    for (const std::size_t i : {rare - 1, rare + 1}) {
        if (i >= length || key_at<kFolded>(pattern, i) == key_at<kFolded>(pattern, rare)) {
            continue;
        }
        if (neighbour.offset == filter.other.offset ||
            commonness_at<kFolded>(pattern, i) <
                commonness_at<kFolded>(pattern, neighbour.offset)) {
            neighbour = {i, folded_byte_at<kFolded>(pattern, i)};
        }
    }
    return neighbour;
}

bool passes(FilterByte byte, const char* p) {
    const auto b = static_cast<unsigned char>(p[byte.offset]);
    return (b | byte.test.fold) == byte.test.keyed;
}

std::uintptr_t address(const char* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

constexpr std::uint64_t kEveryByte = 0x0101010101010101;

// fold_ascii on each byte of a word: 0x20 is added to exactly the bytes from
// 'A' to 'Z'. No sum below carries into the next byte.
std::uint64_t fold_word(std::uint64_t w) {
    const std::uint64_t seven_bits = w & ~(0x80 * kEveryByte);
    const std::uint64_t at_least_a = seven_bits + (0x80 - 'A') * kEveryByte;
    const std::uint64_t beyond_z = seven_bits + (0x80 - 'Z' - 1) * kEveryByte;
    const std::uint64_t upper = at_least_a & ~beyond_z & ~w & (0x80 * kEveryByte);
    return w | upper >> 2;
}

template <bool kFolded>
std::uint64_t key_word(std::uint64_t w) {
    return kFolded ? fold_word(w) : w;
}

// Start of the lexicographically greatest suffix of the keyed pattern (under
// the reversed byte order when `reversed`), and that suffix's period.
template <bool kFolded>
std::size_t maximal_suffix(const char* pattern, std::size_t length, bool reversed,
                           std::size_t* period) {
    std::size_t suffix = 0;  // candidate start
    std::size_t j = 1;       // start of the suffix compared against it
    std::size_t k = 0;       // bytes of the two found equal
    std::size_t p = 1;
    while (j + k < length) {
        const unsigned char a = key_at<kFolded>(pattern, j + k);
        const unsigned char b = key_at<kFolded>(pattern, suffix + k);
        if (a == b) {
            ++k;
            if (k == p) {
                j += p;
                k = 0;
            }
        } else if ((a < b) != reversed) {
            j += k + 1;
            k = 0;
            p = j - suffix;
        } else {
            suffix = j;
            j = suffix + 1;
            k = 0;
            p = 1;
        }
    }
    *period = p;
    return suffix;
}

}  // namespace

template <bool kFolded>
Searcher<kFolded>::Searcher(const char* pattern, std::size_t pattern_length)
    : pattern_(pattern),
      length_(pattern_length),
      filter_(make_filter<kFolded>(pattern, pattern_length)),
      neighbour_(neighbour_of<kFolded>(pattern, pattern_length, filter_)),
      kernels_(active_kernels()) {
    // The word and its mask are laid out in memory as the text's 8 bytes are
    // loaded, so the comparison holds in either byte order.
    if (pattern_length <= 8) {
        unsigned char keyed[8] = {};
        unsigned char compared[8] = {};
        for (std::size_t i = 0; i < pattern_length; ++i) {
            keyed[i] = key_at<kFolded>(pattern, i);
            compared[i] = 0xFF;
        }
        std::memcpy(&word_, keyed, 8);
        std::memcpy(&word_mask_, compared, 8);
    }
}

template <bool kFolded>
const char* Searcher<kFolded>::next(const char* from) {
    if (origin_ == nullptr) {
        origin_ = from;
        resume_ = from;
        clear_until_ = from;
        stage_start_ = from;
    }
    if (two_way_) {
        return two_way_next(from);
    }
    for (;;) {
        if (mask_ != 0 && from > base_) {
            const auto skipped = static_cast<std::size_t>(from - base_);
            mask_ = skipped >= 64 ? 0 : mask_ & (~std::uint64_t{0} << skipped);
        }
        while (mask_ != 0) {
            const std::uint64_t bit = mask_ & (0 - mask_);
            const char* candidate = base_ + __builtin_ctzll(mask_);
            mask_ &= mask_ - 1;
            if ((matched_ & bit) != 0 || matches_at(candidate)) {
                return candidate;
            }
            if (verification_too_costly(candidate)) {
                two_way_ = true;
                return two_way_next(candidate + 1);
            }
        }
        if (end_ != nullptr) {
            return next_in_tail(from);
        }
        const char* start = std::max(from, resume_);
        const CandidateScan scan = stage_ == Stage::kProbe
                                       ? kernels_.scan_probe(filter_, start, clear_until_)
                                       : kernels_.scan_candidates(filter_, start, clear_until_);
        base_ = scan.base;
        mask_ = scan.mask;
        matched_ = scan.matched;
        resume_ = scan.resume;
        clear_until_ = std::max(clear_until_, scan.clear);
        misses_ += scan.ruled_out;
        if (scan.end != nullptr) {
            end_ = scan.end;
        } else if (too_many_misses(filter_, misses_,
                                   static_cast<std::size_t>(resume_ - stage_start_))) {
            next_stage();
        }
    }
}

// The probe byte alone, then with the other byte, then with the probe's
// neighbour: a byte passes at a rate of its own, but a pair of bytes at the
// pattern's distance passes at a rate that only the text tells (adjacent
// letters may form a rare bigram or a common one). A stage ends when its
// filter has passed more candidates in vain, over all its scans, than its
// filter allows; the last stage never ends.
template <bool kFolded>
void Searcher<kFolded>::next_stage() {
    constexpr unsigned kPairMissShift = 11;
    misses_ = 0;
    stage_start_ = resume_;
    if (stage_ == Stage::kProbe) {
        stage_ = Stage::kPair;
        filter_.miss_shift = neighbour_.offset == filter_.other.offset ? 0 : kPairMissShift;
    } else {
        stage_ = Stage::kLastPair;
        filter_.other = neighbour_;
        filter_.miss_shift = 0;
    }
}

// The positions from resume_ on, where the text is too short for a vector
// scan: each is tested in place.
template <bool kFolded>
const char* Searcher<kFolded>::next_in_tail(const char* from) {
    for (const char* p = std::max(from, resume_); address(p) + length_ <= address(end_); ++p) {
        if (!passes_filter(p)) {
            continue;
        }
        if (matches_at(p)) {
            return p;
        }
        if (verification_too_costly(p)) {
            two_way_ = true;
            return two_way_next(p + 1);
        }
    }
    return nullptr;
}

template <bool kFolded>
bool Searcher<kFolded>::passes_filter(const char* p) const {
    return passes(filter_.rare, p) && passes(filter_.other, p);
}

// Stops at the first difference, and the text's terminator differs from
// every pattern byte, so this never reads past the text.
// A pattern of up to 8 bytes whose candidate's 8 bytes are known to lie
// before the terminator is compared as one word.
template <bool kFolded>
bool Searcher<kFolded>::word_matches_at(const char* p) const {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return ((key_word<kFolded>(w) ^ word_) & word_mask_) == 0;
}

template <bool kFolded>
bool Searcher<kFolded>::matches_at(const char* p) {
    if (word_mask_ != 0 && address(p) + 8 <= address(clear_until_)) {
        verified_bytes_ += length_;
        return word_matches_at(p);
    }
    std::size_t i = 0;
    while (i < length_ && key_at<kFolded>(p, i) == key_at<kFolded>(pattern_, i)) {
        ++i;
    }
    verified_bytes_ += i + 1;
    return i == length_;
}

template <bool kFolded>
bool Searcher<kFolded>::verification_too_costly(const char* p) const {
    constexpr std::size_t kAllowance = 256;
    return verified_bytes_ > 4 * static_cast<std::size_t>(p - origin_) + 4 * length_ + kAllowance;
}

// Whether `count` bytes from `p` lie before the terminator; finds the
// terminator a page at a time, so the whole search reads the text once.
template <bool kFolded>
bool Searcher<kFolded>::text_holds(const char* p, std::size_t count) {
    constexpr std::size_t kStride = 4096;
    while (end_ == nullptr && address(clear_until_) < address(p) + count) {
        const std::size_t wanted =
            std::max(kStride, static_cast<std::size_t>(address(p) + count - address(clear_until_)));
        const std::size_t run = strnlen(clear_until_, wanted);
        clear_until_ += run;
        if (run < wanted) {
            end_ = clear_until_;
        }
    }
    return end_ == nullptr || address(p) + count <= address(end_);
}

// The critical factorization of the keyed pattern: its left part ends where
// the greater of the two maximal suffixes starts.
template <bool kFolded>
void Searcher<kFolded>::prepare_two_way() {
    std::size_t forward_period = 0;
    std::size_t reversed_period = 0;
    const std::size_t forward = maximal_suffix<kFolded>(pattern_, length_, false, &forward_period);
    const std::size_t reversed = maximal_suffix<kFolded>(pattern_, length_, true, &reversed_period);
    critical_ = forward > reversed ? forward : reversed;
    period_ = forward > reversed ? forward_period : reversed_period;
    periodic_ = true;
    for (std::size_t i = 0; i < critical_ && periodic_; ++i) {
        periodic_ = key_at<kFolded>(pattern_, i) == key_at<kFolded>(pattern_, i + period_);
    }
    if (!periodic_) {
        period_ = std::max(critical_, length_ - critical_) + 1;
    }
}

// Two-Way: match the right part left to right, then the left part right to
// left. A periodic pattern remembers how much of its start is known to match
// after a shift by its period, which keeps the search linear.
template <bool kFolded>
const char* Searcher<kFolded>::two_way_next(const char* from) {
    if (period_ == 0) {
        prepare_two_way();
    }
    const char* x = pattern_;
    std::size_t memory = 0;
    for (const char* pos = from; text_holds(pos, length_);) {
        std::size_t i = std::max(critical_, memory);
        while (i < length_ && key_at<kFolded>(x, i) == key_at<kFolded>(pos, i)) {
            ++i;
        }
        if (i < length_) {
            pos += i - critical_ + 1;
            memory = 0;
            continue;
        }
        std::size_t j = critical_;
        while (j > memory && key_at<kFolded>(x, j - 1) == key_at<kFolded>(pos, j - 1)) {
            --j;
        }
        if (j <= memory) {
            return pos;
        }
        pos += period_;
        memory = periodic_ ? length_ - period_ : 0;
    }
    return nullptr;
}

template class Searcher<true>;
template class Searcher<false>;

}  // namespace lorvane::search
