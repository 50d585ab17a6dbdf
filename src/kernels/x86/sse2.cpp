// The SSE2 kernel set: the x86-64 baseline, 16-byte blocks. SSE2 has no byte
// shuffle, so its removals compact lane by lane.
#include "kernels/kernel_set.h"
#include "kernels/x86/common.h"

#if defined(LORVANE_X86_KERNELS)
#include <emmintrin.h>

#include "kernels/generic/block_kernels.h"

namespace lorvane::kernels {
namespace {

struct Sse2Vector {
    static constexpr unsigned kLanes = 16;
    // False because gathering needs a byte shuffle, so this type has no lookup, high_nibbles,
    // repeat16 or gather_half.
    static constexpr bool kCanGather = false;

    __m128i v;

    // Needs an address that is a multiple of 16, as store does; the unaligned forms take any
    // address.
    static LORVANE_HELPER Sse2Vector load(const char* p) {
        return {_mm_load_si128(reinterpret_cast<const __m128i*>(p))};
    }
    static LORVANE_HELPER Sse2Vector loadu(const char* p) {
        return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))};
    }
    static LORVANE_HELPER Sse2Vector splat(unsigned char b) {
        return {_mm_set1_epi8(static_cast<char>(b))};
    }
    static LORVANE_HELPER Sse2Vector zero() { return {_mm_setzero_si128()}; }
    LORVANE_HELPER void store(char* p) const { _mm_store_si128(reinterpret_cast<__m128i*>(p), v); }
    LORVANE_HELPER void storeu(char* p) const {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
    }

    friend LORVANE_HELPER Sse2Vector operator==(Sse2Vector a, Sse2Vector b) {
        return {_mm_cmpeq_epi8(a.v, b.v)};
    }
    friend LORVANE_HELPER Sse2Vector operator|(Sse2Vector a, Sse2Vector b) {
        return {_mm_or_si128(a.v, b.v)};
    }
    friend LORVANE_HELPER Sse2Vector operator&(Sse2Vector a, Sse2Vector b) {
        return {_mm_and_si128(a.v, b.v)};
    }
    // Wraps per lane, so subtracting a 0xFF mask lane adds one to a count.
    friend LORVANE_HELPER Sse2Vector operator-(Sse2Vector a, Sse2Vector b) {
        return {_mm_sub_epi8(a.v, b.v)};
    }
    static LORVANE_HELPER Sse2Vector min(Sse2Vector a, Sse2Vector b) {
        return {_mm_min_epu8(a.v, b.v)};
    }
    static LORVANE_HELPER Sse2Vector select(Sse2Vector mask, Sse2Vector a, Sse2Vector b) {
        return {_mm_or_si128(_mm_and_si128(mask.v, a.v), _mm_andnot_si128(mask.v, b.v))};
    }

    // Only bits 0 to 15 can be set, one per lane.
    LORVANE_HELPER std::uint32_t lanes() const {
        return static_cast<std::uint32_t>(_mm_movemask_epi8(v));
    }
    // Sees only the top bit of each lane, so it is exact for comparison masks, but a lane of 0x01
    // alone gives false, unlike in the AVX2 type.
    LORVANE_HELPER bool any() const { return _mm_movemask_epi8(v) != 0; }
    // Each byte of the mask spread over its 8 lanes by unpacking, each lane
    // then testing its own bit.
    static LORVANE_HELPER Sse2Vector from_lanes(std::uint32_t mask) {
        __m128i spread = _mm_cvtsi32_si128(static_cast<int>(mask));
        // Each unpack doubles the run of every mask byte: 2 copies here, then 4, then 8. The last
        // step keeps only bytes 0 and 1, so mask bits above 15 have no effect.
        spread = _mm_unpacklo_epi8(spread, spread);
        spread = _mm_unpacklo_epi16(spread, spread);
        spread = _mm_unpacklo_epi32(spread, spread);
        const __m128i bits = _mm_set1_epi64x(static_cast<long long>(0x8040201008040201));
        // Comparing with the bit itself, not with zero, turns set bits into 0xFF: mask 0x0002
        // marks lane 1 alone.
        return {_mm_cmpeq_epi8(_mm_and_si128(spread, bits), bits)};
    }
    LORVANE_HELPER std::size_t sum_bytes() const {
        // Leaves one sum of at most 2040 in the low bits of each 64-bit half. The upper one
        // therefore fits in 16-bit element 4, which SSE2 can extract directly.
        const __m128i sums = _mm_sad_epu8(v, _mm_setzero_si128());
        return static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
               static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
    }
};

constexpr KernelSet kSse2Kernels = generic::block_kernels<Sse2Vector>();

}  // namespace

// Needs no CPU check, as every x86-64 CPU has SSE2.
const KernelSetInfo kSse2Set = {"sse2", always_runs, &kSse2Kernels};

}  // namespace lorvane::kernels

#else

// Keeps the symbol defined in builds without x86 kernels, with a valid kernel pointer.
const lorvane::kernels::KernelSetInfo lorvane::kernels::kSse2Set = {
    "sse2", lorvane::kernels::never_runs, &lorvane::kernels::kPortableKernels};

#endif
