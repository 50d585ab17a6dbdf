// The kernel table of a vector instruction set, built from the block
// algorithms written once in scans.h and rewrites.h over that set's vector
// layer V. Each instruction set's file defines V and includes this header
// where its instructions are enabled.
//
// V is a register of V::kLanes bytes (16 or 32) with:
//   V::load(p)          a load from an address aligned to kLanes
//   V::loadu(p)         a load from any address
//   V::splat(b), V::zero()
//   v.store(p)          to an aligned address; v.storeu(p) to any address
//   a == b              all ones in the lanes where a and b are equal, else 0
//   a | b, a & b, a - b lane-wise, bytes wrapping
//   V::min(a, b)        lane-wise minimum, unsigned
//   V::select(m, a, b)  a in the lanes where m is all ones, b elsewhere
//   m.lanes()           of a compare result: bit i set when lane i is all ones
//   m.any()             of a compare result: whether any lane is all ones
//   V::from_lanes(m)    the compare result whose lane mask is m
//   v.sum_bytes()       the sum of the lanes, unsigned
//   V::kCanGather       whether V::gather_half, V::lookup, V::high_nibbles,
//                       V::repeat16 and a ^ b exist:
//   V::lookup(t, i)     in each lane, the byte of t's 16-byte group at the
//                       lane's index in i when below 16; 0 when the index
//                       has its high bit set
//   V::high_nibbles(v)  each lane shifted right by four
//   V::repeat16(p)      the 16 bytes at p in every 16-byte group
//   V::gather_half(v, half, low, high)
//                       the two 8-byte groups of the 16-byte half `half` of v,
//                       each permuted by its control word (`low` for the first
//                       group, `high` for the second; one control byte per
//                       output byte, the index of an input byte of the half,
//                       or 0x80 for zero), as two words in memory order.
// How a layer builds the lane mask is its own affair: an instruction set
// without a byte mask instruction builds it from weighted lanes.
#ifndef LORVANE_KERNELS_GENERIC_BLOCK_KERNELS_H_
#define LORVANE_KERNELS_GENERIC_BLOCK_KERNELS_H_

#include "kernels/generic/rewrites.h"
#include "kernels/generic/scans.h"
#include "kernels/kernel_set.h"

namespace lorvane::kernels::generic {
// Each instruction set's file compiles this code for its own target: the
// anonymous namespace keeps every copy to its file, so no definition built
// for one instruction set can stand in for another's at link time.
namespace {

// The portable table with every kernel V does better put in its place. A layer
// that cannot gather keeps the portable short-pattern removal and table scan,
// and the portable replacement where that compacts.
template <typename V>
constexpr KernelSet block_kernels() {
    KernelSet set = kPortableKernels;
    set.length = length<V>;
    set.count_byte = count_byte<V>;
    set.replace_bytes = replace_bytes<V>;
    set.zero_trailing_members = zero_trailing_members<V>;
    set.leading_members = leading_members<V>;
    set.scan_candidates = scan_candidates<V>;
    set.count_short_pattern = count_short_pattern<V>;
    set.replace_short_pattern = replace_short_pattern<V>;
    set.scan_probe = scan_probe<V>;
    if constexpr (V::kCanGather) {
        set.remove_bytes = remove_bytes_gathering<V>;
        set.remove_short_pattern = remove_short_pattern<V>;
        set.leading_members_of_table = leading_members_of_table<V>;
    } else {
        set.remove_bytes = remove_bytes_lane_by_lane<V>;
    }
    return set;
}

}  // namespace
}  // namespace lorvane::kernels::generic

#endif  // LORVANE_KERNELS_GENERIC_BLOCK_KERNELS_H_
