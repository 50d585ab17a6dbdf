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

// Candidates are tested 64 start positions at a time. Before the bytes at
// both filter offsets are loaded (unaligned), every aligned block they touch
// has been checked for the terminator, so no load reaches past the block that
// holds it.
template <typename V>
LORVANE_BLOCK_READER CandidateScan scan_candidates(const CandidateFilter& filter, const char* from,
                                                   const char* clear) {
    using Block = Blocks<V::kLanes>;
    constexpr unsigned kStarts = 64;
    constexpr unsigned kGroups = kStarts / V::kLanes;
    const V zero = V::zero();
    const PairTest<V> first_test(filter.accepted[0]);
    const PairTest<V> second_test(filter.accepted[1]);
    const char* checked = Block::of(from);
    std::uint32_t outside = Block::lanes_before(from);
    if (Block::address(Block::of(clear)) > Block::address(checked)) {
        checked = Block::of(clear);
        outside = 0;
    }
    for (const char* start = from;; start += kStarts) {
        while (Block::address(checked) < Block::address(start) + filter.max_offset + kStarts) {
            const std::uint32_t nul = (V::load(checked) == zero).lanes() & ~outside;
            if (nul != 0) {
                return {start, 0, start, checked, checked + lowest_bit(nul)};
            }
            outside = 0;
            checked += V::kLanes;
        }
        const char* first = start + filter.offset[0];
        const char* second = start + filter.offset[1];
        V passed[kGroups];
        V any = zero;
        for (unsigned g = 0; g < kGroups; ++g) {
            passed[g] = first_test(V::loadu(first + g * V::kLanes)) &
                        second_test(V::loadu(second + g * V::kLanes));
            any = any | passed[g];
        }
        if (any.any()) {
            std::uint64_t mask = 0;
            for (unsigned g = 0; g < kGroups; ++g) {
                mask |= std::uint64_t{passed[g].lanes()} << (g * V::kLanes);
            }
            return {start, mask, start + kStarts, checked, nullptr};
        }
    }
}

}  // namespace
}  // namespace lorvane::kernels::generic

#endif  // LORVANE_KERNELS_GENERIC_SCANS_H_
