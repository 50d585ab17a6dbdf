// The block kernels that read a text without writing it: its length, the
// count of a byte, the count of leading set members, and the candidate scan
// of the substring search. Written once over a vector layer V
// (see block_kernels.h for what V provides).
#ifndef LORVANE_KERNELS_GENERIC_SCANS_H_
#define LORVANE_KERNELS_GENERIC_SCANS_H_

#include "kernels/generic/blocks.h"
#include "kernels/kernel_set.h"

namespace lorvane::kernels::generic {
// Each instruction set's file compiles this code for its own target: the
// anonymous namespace keeps every copy to its file, so no definition built
// for one instruction set can stand in for another's at link time.
namespace {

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
    constexpr unsigned kStep = 4 * kLanes;
    const V zero = V::zero();
    const char* block = Block::of(text);
    std::uint32_t nul = (V::load(block) == zero).lanes() >> Block::offset(text);
    if (nul != 0) {
        return lowest_bit(nul);
    }
    // Block by block up to a boundary of four, then four blocks per step: the
    // minimum of the four holds a zero exactly when one of them does, and four
    // aligned blocks never cross a page.
    for (block += kLanes; (Block::address(block) & (kStep - 1)) != 0; block += kLanes) {
        nul = (V::load(block) == zero).lanes();
        if (nul != 0) {
            return distance(text, block) + lowest_bit(nul);
        }
    }
    for (;; block += kStep) {
        const V b0 = V::load(block);
        const V b1 = V::load(block + kLanes);
        const V b2 = V::load(block + 2 * kLanes);
        const V b3 = V::load(block + 3 * kLanes);
        if ((V::min(V::min(b0, b1), V::min(b2, b3)) == zero).any()) {
            for (const char* at = block;; at += kLanes) {
                nul = (V::load(at) == zero).lanes();
                if (nul != 0) {
                    return distance(text, at) + lowest_bit(nul);
                }
            }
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

// The lanes equal to one of up to four set members.
template <typename V>
struct SmallSetTest {
    V member[4];

    LORVANE_HELPER explicit SmallSetTest(SmallSet set)
        : member{V::splat(set.members[0]), V::splat(set.members[1]), V::splat(set.members[2]),
                 V::splat(set.members[3])} {}

    LORVANE_HELPER V operator()(V v) const {
        return ((v == member[0]) | (v == member[1])) | ((v == member[2]) | (v == member[3]));
    }
};

// The first non-member ends the scan; the terminator is one, so no block past
// the pair of blocks that holds it is read. Two blocks per step, from a pair
// boundary, as in length(): both are all members exactly when their tests'
// conjunction is.
template <typename V>
LORVANE_BLOCK_READER std::size_t leading_members(const char* text, SmallSet set) {
    using Block = Blocks<V::kLanes>;
    constexpr unsigned kLanes = V::kLanes;
    const SmallSetTest<V> is_member(set);
    const char* block = Block::of(text);
    std::uint32_t other =
        ~(is_member(V::load(block)).lanes() | Block::lanes_before(text)) & Block::kAllLanes;
    if (other != 0) {
        return lowest_bit(other) - Block::offset(text);
    }
    block += kLanes;
    if ((Block::address(block) & kLanes) != 0) {
        other = ~is_member(V::load(block)).lanes() & Block::kAllLanes;
        if (other != 0) {
            return distance(text, block) + lowest_bit(other);
        }
        block += kLanes;
    }
    for (;; block += 2 * kLanes) {
        const V low = is_member(V::load(block));
        const V high = is_member(V::load(block + kLanes));
        if ((low & high).lanes() != Block::kAllLanes) {
            other = ~low.lanes() & Block::kAllLanes;
            if (other != 0) {
                return distance(text, block) + lowest_bit(other);
            }
            return distance(text, block) + kLanes + lowest_bit(~high.lanes() & Block::kAllLanes);
        }
    }
}

// The lanes that are not members of a NibbleTable: each lane's row bits are
// looked up by its low four bits in both tables, with the high bit kept in the
// index so that only the lane's own table answers (a lookup at an index with
// the high bit set gives zero), and tested against the bit of its row; for
// layers that can look bytes up.
template <typename V>
struct NibbleTableTest {
    V low_rows;
    V high_rows;
    V row_bit;

    LORVANE_HELPER explicit NibbleTableTest(const NibbleTable& set)
        : low_rows(V::repeat16(set.low_rows)),
          high_rows(V::repeat16(set.high_rows)),
          row_bit(V::repeat16(kRowBits)) {}

    LORVANE_HELPER V non_members(V v) const {
        const V index = v & V::splat(0x8F);
        const V rows = V::lookup(low_rows, index) | V::lookup(high_rows, index ^ V::splat(0x80));
        return (rows & V::lookup(row_bit, V::high_nibbles(v))) == V::zero();
    }

    static constexpr unsigned char kRowBits[16] = {1, 2, 4, 8, 16, 32, 64, 128,
                                                   1, 2, 4, 8, 16, 32, 64, 128};
};

// As leading_members, for a set of any size.
template <typename V>
LORVANE_BLOCK_READER std::size_t leading_members_of_table(const char* text,
                                                          const NibbleTable& set) {
    using Block = Blocks<V::kLanes>;
    constexpr unsigned kLanes = V::kLanes;
    const NibbleTableTest<V> test(set);
    const char* block = Block::of(text);
    std::uint32_t other = test.non_members(V::load(block)).lanes() & ~Block::lanes_before(text);
    if (other != 0) {
        return lowest_bit(other) - Block::offset(text);
    }
    block += kLanes;
    if ((Block::address(block) & kLanes) != 0) {
        other = test.non_members(V::load(block)).lanes();
        if (other != 0) {
            return distance(text, block) + lowest_bit(other);
        }
        block += kLanes;
    }
    for (;; block += 2 * kLanes) {
        const V low = test.non_members(V::load(block));
        const V high = test.non_members(V::load(block + kLanes));
        if ((low | high).any()) {
            other = low.lanes();
            if (other != 0) {
                return distance(text, block) + lowest_bit(other);
            }
            return distance(text, block) + kLanes + lowest_bit(high.lanes());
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
    // The probe scan tests one byte: its earlier byte is that byte, so that
    // no offset into the pattern is ever negative.
    const FilterByte paired = later.offset == filter.rare.offset ? filter.other : filter.rare;
    const FilterByte earlier = kPair ? paired : later;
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

}  // namespace
}  // namespace lorvane::kernels::generic

#endif  // LORVANE_KERNELS_GENERIC_SCANS_H_
