// The AVX2 kernel set, 32-byte blocks. Every function here carries the AVX2
// target itself, so the rest of the library still runs on any x86-64 CPU;
// dispatch picks this set only where the CPU has AVX2.
#include "kernels/kernel_set.h"
#include "kernels/x86/common.h"

#if defined(LORVANE_X86_KERNELS)
#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,popcnt"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,popcnt")
#endif

#include "kernels/generic/block_kernels.h"

namespace lorvane::kernels {
namespace {

// A lane mask here is a vector whose lanes are 0xFF or 0x00. Comparisons and from_lanes produce
// that form, and select relies on it, since it mixes its inputs bit by bit.
struct Avx2Vector {
    static constexpr unsigned kLanes = 32;
    static constexpr bool kCanGather = true;

    __m256i v;

    // The address must be a multiple of 32, as for store; the aligned instruction faults
    // otherwise. loadu and storeu accept any address.
    static LORVANE_HELPER Avx2Vector load(const char* p) {
        return {_mm256_load_si256(reinterpret_cast<const __m256i*>(p))};
    }
    static LORVANE_HELPER Avx2Vector loadu(const char* p) {
        return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))};
    }
    static LORVANE_HELPER Avx2Vector splat(unsigned char b) {
        return {_mm256_set1_epi8(static_cast<char>(b))};
    }
    static LORVANE_HELPER Avx2Vector zero() { return {_mm256_setzero_si256()}; }
    LORVANE_HELPER void store(char* p) const {
        _mm256_store_si256(reinterpret_cast<__m256i*>(p), v);
    }
    LORVANE_HELPER void storeu(char* p) const {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
    }

    friend LORVANE_HELPER Avx2Vector operator==(Avx2Vector a, Avx2Vector b) {
        return {_mm256_cmpeq_epi8(a.v, b.v)};
    }
    friend LORVANE_HELPER Avx2Vector operator|(Avx2Vector a, Avx2Vector b) {
        return {_mm256_or_si256(a.v, b.v)};
    }
    friend LORVANE_HELPER Avx2Vector operator&(Avx2Vector a, Avx2Vector b) {
        return {_mm256_and_si256(a.v, b.v)};
    }
    friend LORVANE_HELPER Avx2Vector operator^(Avx2Vector a, Avx2Vector b) {
        return {_mm256_xor_si256(a.v, b.v)};
    }
    // Lanes wrap modulo 256, so subtracting a comparison mask counts matches: 3 - 0xFF gives 4. A
    // lane at 255 would wrap to 0.
    friend LORVANE_HELPER Avx2Vector operator-(Avx2Vector a, Avx2Vector b) {
        return {_mm256_sub_epi8(a.v, b.v)};
    }
    // Lanes compare as unsigned bytes, so the result has a zero lane exactly where either input
    // has one.
    static LORVANE_HELPER Avx2Vector min(Avx2Vector a, Avx2Vector b) {
        return {_mm256_min_epu8(a.v, b.v)};
    }
    // With and/or rather than _mm256_blendv_epi8, which g++ 12 folds wrongly
    // under -funsigned-char.
    static LORVANE_HELPER Avx2Vector select(Avx2Vector mask, Avx2Vector a, Avx2Vector b) {
        return {_mm256_or_si256(_mm256_and_si256(mask.v, a.v), _mm256_andnot_si256(mask.v, b.v))};
    }

    // Bit i is the top bit of lane i, lane 0 being the lowest address. The unsigned cast keeps
    // lane 31 from sign-extending into a wider mask.
    LORVANE_HELPER std::uint32_t lanes() const {
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(v));
    }
    // Tests every bit, not just the top bits that lanes() collects, so a lane of 0x01 counts.
    LORVANE_HELPER bool any() const { return _mm256_testz_si256(v, v) == 0; }
    // Each byte of the mask spread over its 8 lanes, each lane then testing
    // its own bit.
    static LORVANE_HELPER Avx2Vector from_lanes(std::uint32_t mask) {
        // The byte shuffle cannot cross 128-bit halves, so the mask is first copied into every
        // 32-bit element; the upper half can then pick mask bytes 2 and 3. For mask 0x100, byte 1
        // is 0x01 and fills lanes 8 to 15, of which only lane 8 finds its bit set.
        const __m256i spread = _mm256_shuffle_epi8(
            _mm256_set1_epi32(static_cast<int>(mask)),
            _mm256_setr_epi64x(0, 0x0101010101010101, 0x0202020202020202, 0x0303030303030303));
        const __m256i bits = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201));
        return {_mm256_cmpeq_epi8(_mm256_and_si256(spread, bits), bits)};
    }
    LORVANE_HELPER std::size_t sum_bytes() const {
        // Each group of 8 bytes sums into its own 64-bit element, at most 2040, so nothing
        // overflows.
        const __m256i sums = _mm256_sad_epu8(v, _mm256_setzero_si256());
        const __m128i pair =
            _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
        return static_cast<std::size_t>(_mm_cvtsi128_si64(pair)) +
               static_cast<std::size_t>(_mm_extract_epi64(pair, 1));
    }

    // Each index reads from its own 16-byte half of the table, hence repeat16. The low four bits
    // select; an index with its top bit set yields 0.
    static LORVANE_HELPER Avx2Vector lookup(Avx2Vector table, Avx2Vector indices) {
        return {_mm256_shuffle_epi8(table.v, indices.v)};
    }
    // There is no byte shift, so the 16-bit shift drags in bits from the neighbouring byte, which
    // the mask clears: 0xAB12 becomes 0x0AB1, then 0x0A01.
    static LORVANE_HELPER Avx2Vector high_nibbles(Avx2Vector v) {
        return {_mm256_and_si256(_mm256_srli_epi16(v.v, 4), _mm256_set1_epi8(0x0F))};
    }
    static LORVANE_HELPER Avx2Vector repeat16(const unsigned char* p) {
        return {_mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)))};
    }

    // The bytes of low, then high, are indices into the chosen 16 lanes, lowest byte first; an
    // index with its top bit set writes a zero.
    static LORVANE_HELPER generic::GatheredHalf gather_half(Avx2Vector v, unsigned half,
                                                            std::uint64_t low, std::uint64_t high) {
        const __m128i bytes =
            half == 0 ? _mm256_castsi256_si128(v.v) : _mm256_extracti128_si256(v.v, 1);
        const __m128i control =
            _mm_set_epi64x(static_cast<long long>(high), static_cast<long long>(low));
        const __m128i gathered = _mm_shuffle_epi8(bytes, control);
        return {{static_cast<std::uint64_t>(_mm_cvtsi128_si64(gathered)),
                 static_cast<std::uint64_t>(_mm_extract_epi64(gathered, 1))}};
    }
};

constexpr KernelSet kAvx2Kernels = generic::block_kernels<Avx2Vector>();

}  // namespace
}  // namespace lorvane::kernels

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace lorvane::kernels {
namespace {

// Defined after the AVX2 target is popped, because it must run on CPUs without AVX2. popcnt is
// checked separately since the kernels are compiled with both features.
bool runs_here() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
}

}  // namespace

const KernelSetInfo kAvx2Set = {"avx2", runs_here, &kAvx2Kernels};

}  // namespace lorvane::kernels

#else

// The symbol exists in every build, and its kernel pointer stays valid even though the set never
// reports itself as runnable.
const lorvane::kernels::KernelSetInfo lorvane::kernels::kAvx2Set = {
    "avx2", lorvane::kernels::never_runs, &lorvane::kernels::kPortableKernels};

#endif
