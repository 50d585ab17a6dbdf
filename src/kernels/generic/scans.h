// The block kernels that read a text without writing it: its length, the
// count of a byte, the length without trailing set members, and the
// candidate scan of the substring search. Written once over a vector layer V
// (see block_kernels.h for what V provides).
#ifndef LORVANE_KERNELS_GENERIC_SCANS_H_
#define LORVANE_KERNELS_GENERIC_SCANS_H_

#include "kernels/generic/blocks.h"
#include "kernels/kernel_set.h"

namespace lorvane::kernels::generic {

// The lanes equal to either byte of a pair.
template <typename V>
struct PairTest {
    V first;
    V second;

    LORVANE_HELPER explicit PairTest(BytePair pair)
        : first(V::splat(pair.first)), second(V::splat(pair.second)) {}

    LORVANE_HELPER V operator()(V v) const { return (v == first) | (v == second); }
};

template <typename V>
LORVANE_BLOCK_READER std::size_t length(const char* text) {
    using Block = Blocks<V::kLanes>;
    constexpr unsigned kLanes = V::kLanes;
    const V zero = V::zero();
    const char* block = Block::of(text);
    std::uint32_t nul = (V::load(block) == zero).lanes() >> Block::offset(text);
    if (nul != 0) {
        return lowest_bit(nul);
    }
    // Two blocks per step, from a pair boundary: the minimum of the two holds
    // a zero exactly when one of them does.
    block += kLanes;
    if ((Block::address(block) & kLanes) != 0) {
        nul = (V::load(block) == zero).lanes();
        if (nul != 0) {
            return distance(text, block) + lowest_bit(nul);
        }
        block += kLanes;
    }
    for (;; block += 2 * kLanes) {
        const V low = V::load(block);
        const V high = V::load(block + kLanes);
        if ((V::min(low, high) == zero).any()) {
            nul = (low == zero).lanes();
            if (nul != 0) {
                return distance(text, block) + lowest_bit(nul);
            }
            return distance(text, block) + kLanes + lowest_bit((high == zero).lanes());
        }
    }
}

// Byte counters of up to 255 blocks are summed before they can wrap.
template <typename V>
LORVANE_BLOCK_READER std::size_t count_byte(const char* text, unsigned char c) {
    using Block = Blocks<V::kLanes>;
    const V zero = V::zero();
    const V target = V::splat(c);
    const char* block = Block::of(text);
    const std::uint32_t outside = Block::lanes_before(text);
    V v = V::load(block);
    std::uint32_t nul = (v == zero).lanes() & ~outside;
    std::uint32_t hits = (v == target).lanes() & ~outside;
    if (nul != 0) {
        return ones(hits & below_lowest(nul));
    }
    std::size_t count = ones(hits);
    for (;;) {
        V counters = zero;
        for (int i = 0; i < 255; ++i) {
            block += V::kLanes;
            v = V::load(block);
            nul = (v == zero).lanes();
            if (nul != 0) {
                count += ones((v == target).lanes() & below_lowest(nul));
                break;
            }
            // A matching lane is all ones, -1: subtracting it counts one.
            counters = counters - (v == target);
        }
        count += counters.sum_bytes();
        if (nul != 0) {
            return count;
        }
    }
}

template <typename V>
LORVANE_BLOCK_READER std::size_t trimmed_length(const char* text, std::size_t end, SmallSet set) {
    using Block = Blocks<V::kLanes>;
    if (end == 0) {
        return 0;
    }
    const V m0 = V::splat(set.members[0]);
    const V m1 = V::splat(set.members[1]);
    const V m2 = V::splat(set.members[2]);
    const V m3 = V::splat(set.members[3]);
    const char* first = Block::of(text);
    const char* block = Block::of(text + end - 1);
    const unsigned last_lane = Block::offset(text + end - 1);
    std::uint32_t inside = last_lane == V::kLanes - 1 ? Block::kAllLanes : (2u << last_lane) - 1;
    for (;; block -= V::kLanes, inside = Block::kAllLanes) {
        if (block == first) {
            inside &= ~Block::lanes_before(text);
        }
        const V v = V::load(block);
        const V member = ((v == m0) | (v == m1)) | ((v == m2) | (v == m3));
        const std::uint32_t kept = ~member.lanes() & inside;
        if (kept != 0) {
            return distance(text, block) + 32 - static_cast<std::size_t>(__builtin_clz(kept));
        }
        if (block == first) {
            return 0;
        }
    }
}

// The lanes that pass a FoldedByte test, one per lane or one for all.
template <typename V>
LORVANE_HELPER V folded_equal(V v, V fold, V keyed) {
    return (v | fold) == keyed;
}

// Rules out candidates by the pattern's first bytes, one unaligned load and
// compare each, so a frequent filter byte costs a few instructions a hit
// rather than a return to the caller.
struct HeadVerdict {
    std::uint64_t kept;
    std::uint64_t matched;
};

template <typename V>
struct HeadTest {
    static constexpr std::uintptr_t kPage = 4096;

    V keyed;
    V fold;
    std::uint32_t wanted;
    bool whole;

    LORVANE_HELPER explicit HeadTest(const PatternHead& head)
        : keyed(V::loadu(reinterpret_cast<const char*>(head.keyed))),
          fold(V::loadu(reinterpret_cast<const char*>(head.fold))),
          wanted(head.length >= V::kLanes ? Blocks<V::kLanes>::kAllLanes : (1u << head.length) - 1),
          whole(head.whole && head.length <= V::kLanes) {}

    // The candidates of `mask` (bit i: position `base` + i) not ruled out, and
    // those of them found to match the whole pattern. The text runs unbroken
    // from each candidate to `known`, so a load that ends in `known`'s page or
    // before is safe; a candidate whose load would reach further stays for
    // the caller. A byte past the terminator read here only ever rules out a
    // candidate the text is too short for.
    LORVANE_HELPER HeadVerdict operator()(const char* base, std::uint64_t mask,
                                          const char* known) const {
        const std::uintptr_t last_page = Blocks<V::kLanes>::address(known) / kPage;
        HeadVerdict verdict = {mask, 0};
        for (std::uint64_t rest = mask; rest != 0; rest &= rest - 1) {
            const char* p = base + lowest_bit(rest);
            if ((Blocks<V::kLanes>::address(p) + V::kLanes - 1) / kPage > last_page) {
                continue;
            }
            const std::uint64_t bit = rest & (0 - rest);
            if ((folded_equal(V::loadu(p), fold, keyed).lanes() & wanted) != wanted) {
                verdict.kept &= ~bit;
            } else if (whole) {
                verdict.matched |= bit;
            }
        }
        return verdict;
    }
};

// The filter bytes' test on vectors at the later byte's offset: with t the
// difference (v | fold) - keyed, zero only where a byte passes, a lane of
// min(v, t) is zero exactly where the terminator or a passing byte is. The
// pair scan ORs in the earlier byte's difference, loaded unaligned from the
// text `gap` bytes before.
template <typename V, bool kPair>
struct ChunkTest {
    static constexpr unsigned kChunk = 64;
    static constexpr unsigned kGroups = kChunk / V::kLanes;

    V fold;
    V keyed;
    V earlier_fold;
    V earlier_keyed;
    std::size_t gap;

    LORVANE_HELPER ChunkTest(FilterByte later, FilterByte earlier)
        : fold(V::splat(later.test.fold)),
          keyed(V::splat(later.test.keyed)),
          earlier_fold(V::splat(earlier.test.fold)),
          earlier_keyed(V::splat(earlier.test.keyed)),
          gap(later.offset - earlier.offset) {}

    LORVANE_HELPER V tested(const char* at, V v, bool with_earlier) const {
        V t = (v | fold) - keyed;
        if (kPair && with_earlier) {
            t = t | ((V::loadu(at - gap) | earlier_fold) - earlier_keyed);
        }
        return t;
    }

    // Whether any lane of the `chunks` chunks from `chunk` is zero.
    LORVANE_HELPER bool any_stop(const char* chunk, unsigned chunks) const {
        const V v0 = V::load(chunk);
        V low = V::min(v0, tested(chunk, v0, true));
        for (unsigned g = 1; g < chunks * kGroups; ++g) {
            const V v = V::load(chunk + g * V::kLanes);
            low = V::min(low, V::min(v, tested(chunk + g * V::kLanes, v, true)));
        }
        return (low == V::zero()).any();
    }
};

// Aligned 64-byte chunks at the later filter byte's offset, each tested in
// one pass for the filter bytes and the terminator at once, two at a time
// while nothing stops the scan. Candidates start the later byte's offset
// before it.
template <typename V, bool kPair>
LORVANE_BLOCK_READER CandidateScan scan_chunks(const CandidateFilter& filter, const char* from,
                                               const char* clear) {
    using Block = Blocks<V::kLanes>;
    using Test = ChunkTest<V, kPair>;
    constexpr unsigned kChunk = Test::kChunk;
    constexpr std::uintptr_t kPage = HeadTest<V>::kPage;
    const FilterByte later =
        kPair && filter.other.offset > filter.rare.offset ? filter.other : filter.rare;
    const FilterByte earlier = later.offset == filter.rare.offset ? filter.other : filter.rare;
    const V zero = V::zero();
    const Test test(later, earlier);
    const HeadTest<V> head_test(filter.head);
    const char* first = from + later.offset;
    // The bytes before the first later byte not yet known to be clear come
    // first, so that no chunk is loaded past the terminator's.
    const char* unknown = Block::address(clear) > Block::address(from) ? clear : from;
    for (const char* block = Block::of(unknown); Block::address(block) < Block::address(first);
         block += V::kLanes) {
        const std::uint32_t nul =
            (V::load(block) == zero).lanes() &
            ~(block == Block::of(unknown) ? Block::lanes_before(unknown) : 0u);
        if (nul != 0 && Block::address(block) + lowest_bit(nul) < Block::address(first)) {
            const char* end = block + lowest_bit(nul);
            return {end, 0, end, end, end, 0, 0};
        }
    }
    const char* chunk = first - Block::address(first) % kChunk;
    std::uint64_t outside =
        (std::uint64_t{1} << static_cast<unsigned>(Block::address(first) % kChunk)) - 1;
    // The earlier bytes of the first chunk may lie in the page before the
    // text's; that chunk is then tested with the later byte alone.
    bool earlier_safe = Block::address(chunk - test.gap) / kPage == Block::address(chunk) / kPage ||
                        Block::address(chunk - test.gap) >= Block::address(from);
    std::size_t ruled_out = 0;
    // Whether the last chunk held nothing: in a text where most chunks hold
    // something, testing pairs of chunks first would only add work. A pair of
    // chunks aligned to their size lies in one page.
    bool quiet = false;
    for (;; chunk += kChunk, outside = 0, earlier_safe = true) {
        while (quiet && Block::address(chunk) % (2 * kChunk) == 0 && !test.any_stop(chunk, 2)) {
            chunk += 2 * kChunk;
        }
        std::uint64_t hits = 0;
        std::uint64_t nul = 0;
        for (unsigned g = 0; g < Test::kGroups; ++g) {
            const char* at = chunk + g * V::kLanes;
            const V v = V::load(at);
            hits |= std::uint64_t{(test.tested(at, v, earlier_safe) == zero).lanes()}
                    << (g * V::kLanes);
            nul |= std::uint64_t{(v == zero).lanes()} << (g * V::kLanes);
        }
        hits &= ~outside;
        nul &= ~outside;
        quiet = nul == 0 && hits == 0;
        if (quiet) {
            continue;
        }
        if (nul != 0) {
            hits &= (nul & (0 - nul)) - 1;
        }
        const char* base = chunk - later.offset;
        const HeadVerdict verdict = head_test(base, hits, chunk);
        ruled_out += static_cast<std::size_t>(__builtin_popcountll(hits & ~verdict.kept));
        if (nul != 0) {
            const char* end = chunk + lowest_bit(nul);
            return {base, verdict.kept, end, end, end, verdict.matched, ruled_out};
        }
        const char* next = chunk + kChunk;
        if (verdict.kept != 0) {
            return {base,     verdict.kept, next - later.offset, next, nullptr, verdict.matched,
                    ruled_out};
        }
        if (too_many_misses(filter, ruled_out, distance(first, next))) {
            return {next - later.offset, 0, next - later.offset, next, nullptr, 0, ruled_out};
        }
    }
}

template <typename V>
LORVANE_BLOCK_READER CandidateScan scan_candidates(const CandidateFilter& filter, const char* from,
                                                   const char* clear) {
    return scan_chunks<V, true>(filter, from, clear);
}

template <typename V>
LORVANE_BLOCK_READER CandidateScan scan_probe(const CandidateFilter& filter, const char* from,
                                              const char* clear) {
    return scan_chunks<V, false>(filter, from, clear);
}

}  // namespace lorvane::kernels::generic

#endif  // LORVANE_KERNELS_GENERIC_SCANS_H_
