// The NEON kernel set, 16-byte blocks: every AArch64 CPU has it, so it needs
// no run-time check. NEON has no byte mask instruction; the lane mask is
// built from lanes weighted 1, 2, ..., 128 in each half and summed across.
#include "kernels/kernel_set.h"

#if defined(__aarch64__) && defined(__ARM_NEON) && !defined(__AARCH64EB__) && \
    !defined(LORVANE_PORTABLE_ONLY)
#include <arm_neon.h>

#include "kernels/generic/block_kernels.h"

namespace lorvane::kernels {
namespace {

// The vector layer V for one 16-byte register. Comparisons yield lanes of 0xFF or 0, and select,
// lanes and any are meant for such masks.
struct NeonVector {
    static constexpr unsigned kLanes = 16;
    static constexpr bool kCanGather = true;

    uint8x16_t v;

    static LORVANE_HELPER const std::uint8_t* bytes(const char* p) {
        return reinterpret_cast<const std::uint8_t*>(p);
    }

    static LORVANE_HELPER NeonVector load(const char* p) { return {vld1q_u8(bytes(p))}; }
    // The same as load, because vld1q_u8 accepts any byte address; the two names exist for layers
    // where alignment matters.
    static LORVANE_HELPER NeonVector loadu(const char* p) { return {vld1q_u8(bytes(p))}; }
    static LORVANE_HELPER NeonVector splat(unsigned char b) { return {vdupq_n_u8(b)}; }
    static LORVANE_HELPER NeonVector zero() { return {vdupq_n_u8(0)}; }
    LORVANE_HELPER void store(char* p) const { vst1q_u8(reinterpret_cast<std::uint8_t*>(p), v); }
    LORVANE_HELPER void storeu(char* p) const { store(p); }

    friend LORVANE_HELPER NeonVector operator==(NeonVector a, NeonVector b) {
        return {vceqq_u8(a.v, b.v)};
    }
    friend LORVANE_HELPER NeonVector operator|(NeonVector a, NeonVector b) {
        return {vorrq_u8(a.v, b.v)};
    }
    friend LORVANE_HELPER NeonVector operator&(NeonVector a, NeonVector b) {
        return {vandq_u8(a.v, b.v)};
    }
    friend LORVANE_HELPER NeonVector operator^(NeonVector a, NeonVector b) {
        return {veorq_u8(a.v, b.v)};
    }
    friend LORVANE_HELPER NeonVector operator-(NeonVector a, NeonVector b) {
        return {vsubq_u8(a.v, b.v)};
    }
    static LORVANE_HELPER NeonVector min(NeonVector a, NeonVector b) {
        return {vminq_u8(a.v, b.v)};
    }
    static LORVANE_HELPER NeonVector select(NeonVector mask, NeonVector a, NeonVector b) {
        // vbslq_u8 chooses bit by bit, so a mask lane that is neither all ones nor zero would
        // blend `a` and `b`.
        return {vbslq_u8(mask.v, a.v, b.v)};
    }

    LORVANE_HELPER std::uint32_t lanes() const {
        constexpr std::uint8_t kWeights[16] = {1, 2, 4, 8, 16, 32, 64, 128,
                                               1, 2, 4, 8, 16, 32, 64, 128};
        const uint8x16_t weighted = vandq_u8(v, vld1q_u8(kWeights));
        // Each half sums to at most 255, so the 8-bit sums cannot overflow. With lanes 0, 3 and 9
        // set, the low half gives 1 + 8 = 9 and the high half 2, so the mask is 0x0209.
        return std::uint32_t{vaddv_u8(vget_low_u8(weighted))} |
               std::uint32_t{vaddv_u8(vget_high_u8(weighted))} << 8;
    }
    LORVANE_HELPER bool any() const { return vmaxvq_u8(v) != 0; }
    // Each byte of the mask spread over its 8 lanes, each lane then testing
    // its own bit.
    static LORVANE_HELPER NeonVector from_lanes(std::uint32_t mask) {
        const uint8x16_t spread = vcombine_u8(vdup_n_u8(static_cast<std::uint8_t>(mask)),
                                              vdup_n_u8(static_cast<std::uint8_t>(mask >> 8)));
        // The inverse of lanes: 0x0209 puts 0x09 in the low eight lanes and 0x02 in the high
        // eight, and the bit tests succeed in lanes 0, 3 and 9. The constant holds weight 1 in its
        // lowest byte, which is lane 0. Mask bits above 15 are dropped.
        return {vtstq_u8(spread, vreinterpretq_u8_u64(vdupq_n_u64(0x8040201008040201)))};
    }
    // The widening sum is needed: sixteen lanes of 255 add up to 4080, which a byte sum would
    // wrap.
    LORVANE_HELPER std::size_t sum_bytes() const { return vaddlvq_u8(v); }

    static LORVANE_HELPER NeonVector lookup(NeonVector table, NeonVector indices) {
        // Any index of 16 or more gives 0 here, which covers the high-bit case that the layer
        // promises.
        return {vqtbl1q_u8(table.v, indices.v)};
    }
    static LORVANE_HELPER NeonVector high_nibbles(NeonVector v) { return {vshrq_n_u8(v.v, 4)}; }
    // The register is a single 16-byte group, so repeating the group is a plain load.
    static LORVANE_HELPER NeonVector repeat16(const unsigned char* p) { return {vld1q_u8(p)}; }

    // A table lookup zeroes the lanes whose index is out of range, as 0x80 is.
    static LORVANE_HELPER generic::GatheredHalf gather_half(NeonVector v, unsigned /*half*/,
                                                            std::uint64_t low, std::uint64_t high) {
        // The register has just one half, so `half` is ignored. The lowest byte of `low` controls
        // output byte 0: 0x8080808080030100 packs input bytes 0, 1 and 3 to the front and zeroes
        // the other five. Indices count from the start of the half, so bytes of the second group
        // are 8 to 15.
        const uint8x16_t control = vcombine_u8(vcreate_u8(low), vcreate_u8(high));
        const uint64x2_t gathered = vreinterpretq_u64_u8(vqtbl1q_u8(v.v, control));
        return {{vgetq_lane_u64(gathered, 0), vgetq_lane_u64(gathered, 1)}};
    }
};

// Built at compile time, so the table is ready before any dynamic initialization; kCanGather
// selects the gathering removals and the table scan.
constexpr KernelSet kNeonKernels = generic::block_kernels<NeonVector>();

}  // namespace

const KernelSetInfo kNeonSet = {"neon", always_runs, &kNeonKernels};

}  // namespace lorvane::kernels

#else

// Builds without these instructions still define the symbol, since the dispatch list takes its
// address. never_runs makes the choice pass over it, and the portable table keeps `kernels` valid.
const lorvane::kernels::KernelSetInfo lorvane::kernels::kNeonSet = {
    "neon", lorvane::kernels::never_runs, &lorvane::kernels::kPortableKernels};

#endif
