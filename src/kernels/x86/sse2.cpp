// The SSE2 kernels: the x86-64 baseline, 16-byte blocks.
#include "kernels/kernel_set.h"
#include "kernels/x86/common.h"

#if defined(LORVANE_X86_KERNELS)
#include <emmintrin.h>

namespace lorvane::kernels {
namespace {

using x86::below_lowest;
using x86::distance;
using x86::lowest_bit;
using Block = x86::Blocks<16>;

LORVANE_HELPER __m128i load(const char* aligned) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(aligned));
}

LORVANE_HELPER std::uint32_t lanes_equal(__m128i v, __m128i value) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, value)));
}

LORVANE_HELPER __m128i either(__m128i v, BytePair pair) {
    return _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(pair.first))),
                        _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(pair.second))));
}

LORVANE_BLOCK_READER std::size_t length(const char* text) {
    const __m128i zero = _mm_setzero_si128();
    const char* block = Block::of(text);
    std::uint32_t nul = lanes_equal(load(block), zero) >> Block::offset(text);
    if (nul != 0) {
        return lowest_bit(nul);
    }
    do {
        block += 16;
        nul = lanes_equal(load(block), zero);
    } while (nul == 0);
    return distance(text, block) + lowest_bit(nul);
}

// Byte counters of up to 255 blocks are summed before they can wrap.
LORVANE_BLOCK_READER std::size_t count_byte(const char* text, unsigned char c) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i target = _mm_set1_epi8(static_cast<char>(c));
    const char* block = Block::of(text);
    const std::uint32_t outside = Block::lanes_before(text);
    __m128i v = load(block);
    std::uint32_t nul = lanes_equal(v, zero) & ~outside;
    std::uint32_t hits = lanes_equal(v, target) & ~outside;
    if (nul != 0) {
        return static_cast<std::size_t>(__builtin_popcount(hits & below_lowest(nul)));
    }
    std::size_t count = static_cast<std::size_t>(__builtin_popcount(hits));
    for (;;) {
        __m128i counters = zero;
        for (int i = 0; i < 255; ++i) {
            block += 16;
            v = load(block);
            nul = lanes_equal(v, zero);
            if (nul != 0) {
                hits = lanes_equal(v, target) & below_lowest(nul);
                counters = _mm_sad_epu8(counters, zero);
                return count + static_cast<std::size_t>(__builtin_popcount(hits)) +
                       static_cast<std::size_t>(_mm_cvtsi128_si64(counters)) +
                       static_cast<std::size_t>(_mm_extract_epi16(counters, 4));
            }
            counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(v, target));
        }
        counters = _mm_sad_epu8(counters, zero);
        count += static_cast<std::size_t>(_mm_cvtsi128_si64(counters)) +
                 static_cast<std::size_t>(_mm_extract_epi16(counters, 4));
    }
}

// A block with nothing to remove is stored whole at the write position; any
// other block is compacted byte by byte, each byte stored at the write
// position, which advances past kept bytes only. So every store lands below
// the final terminator or is overwritten by a later one.
LORVANE_BLOCK_READER void remove_bytes(char* text, BytePair removed) {
    const __m128i zero = _mm_setzero_si128();
    char* write = text;
    const char* block = Block::of(text);
    std::uint32_t outside = Block::lanes_before(text);
    for (;;) {
        const __m128i v = load(block);
        const std::uint32_t nul = lanes_equal(v, zero) & ~outside;
        const std::uint32_t dropped =
            static_cast<std::uint32_t>(_mm_movemask_epi8(either(v, removed))) | outside;
        if (nul == 0 && dropped == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(write), v);
            write += 16;
        } else {
            const unsigned end = nul != 0 ? lowest_bit(nul) : 16;
            for (unsigned i = Block::offset(text) * (outside != 0); i < end; ++i) {
                *write = block[i];
                write += (dropped >> i & 1) ^ 1;
            }
            if (nul != 0) {
                *write = '\0';
                return;
            }
        }
        outside = 0;
        block += 16;
    }
}

LORVANE_BLOCK_READER void replace_bytes(char* text, BytePair replaced, unsigned char replacement) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i fill = _mm_set1_epi8(static_cast<char>(replacement));
    char* block = Block::of(text);
    std::uint32_t outside = Block::lanes_before(text);
    for (;;) {
        const __m128i v = load(block);
        const __m128i hit = either(v, replaced);
        const std::uint32_t nul = lanes_equal(v, zero) & ~outside;
        std::uint32_t hits = static_cast<std::uint32_t>(_mm_movemask_epi8(hit)) & ~outside;
        if (nul != 0) {
            x86::write_lanes(block, hits & below_lowest(nul), replacement);
            return;
        }
        if (hits != 0 && outside != 0) {
            x86::write_lanes(block, hits, replacement);
        } else if (hits != 0) {
            const __m128i merged = _mm_or_si128(_mm_and_si128(hit, fill), _mm_andnot_si128(hit, v));
            _mm_store_si128(reinterpret_cast<__m128i*>(block), merged);
        }
        outside = 0;
        block += 16;
    }
}

LORVANE_BLOCK_READER std::size_t trimmed_length(const char* text, std::size_t end, SmallSet set) {
    if (end == 0) {
        return 0;
    }
    const __m128i m0 = _mm_set1_epi8(static_cast<char>(set.members[0]));
    const __m128i m1 = _mm_set1_epi8(static_cast<char>(set.members[1]));
    const __m128i m2 = _mm_set1_epi8(static_cast<char>(set.members[2]));
    const __m128i m3 = _mm_set1_epi8(static_cast<char>(set.members[3]));
    const char* first = Block::of(text);
    const char* block = Block::of(text + end - 1);
    std::uint32_t inside = (2u << Block::offset(text + end - 1)) - 1;
    for (;;) {
        if (block == first) {
            inside &= ~Block::lanes_before(text);
        }
        const __m128i v = load(block);
        const __m128i member =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, m0), _mm_cmpeq_epi8(v, m1)),
                         _mm_or_si128(_mm_cmpeq_epi8(v, m2), _mm_cmpeq_epi8(v, m3)));
        const std::uint32_t kept = ~static_cast<std::uint32_t>(_mm_movemask_epi8(member)) & inside;
        if (kept != 0) {
            return distance(text, block) + 32 - static_cast<std::size_t>(__builtin_clz(kept));
        }
        if (block == first) {
            return 0;
        }
        block -= 16;
        inside = 0xFFFF;
    }
}

// Candidates are tested one block of start positions at a time. Before the
// bytes at both filter offsets are loaded (unaligned), every aligned block
// they touch has been checked for the terminator, so no load reaches past the
// block that holds it.
LORVANE_BLOCK_READER CandidateScan scan_candidates(const CandidateFilter& filter, const char* from,
                                                   const char* clear) {
    const __m128i zero = _mm_setzero_si128();
    const char* checked = Block::of(from);
    std::uint32_t outside = Block::lanes_before(from);
    if (Block::address(Block::of(clear)) > Block::address(checked)) {
        checked = Block::of(clear);
        outside = 0;
    }
    for (const char* start = from;; start += 16) {
        while (Block::address(checked) < Block::address(start) + filter.max_offset + 16) {
            const std::uint32_t nul = lanes_equal(load(checked), zero) & ~outside;
            if (nul != 0) {
                return {start, 0, start, checked, checked + lowest_bit(nul)};
            }
            outside = 0;
            checked += 16;
        }
        const __m128i first =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(start + filter.offset[0]));
        const __m128i second =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(start + filter.offset[1]));
        const auto mask = static_cast<std::uint32_t>(_mm_movemask_epi8(
            _mm_and_si128(either(first, filter.accepted[0]), either(second, filter.accepted[1]))));
        if (mask != 0) {
            return {start, mask, start + 16, checked, nullptr};
        }
    }
}

constexpr KernelSet sse2_kernels() {
    KernelSet set = kPortableKernels;
    set.length = length;
    set.count_byte = count_byte;
    set.remove_bytes = remove_bytes;
    set.replace_bytes = replace_bytes;
    set.trimmed_length = trimmed_length;
    set.scan_candidates = scan_candidates;
    return set;
}

constexpr KernelSet kSse2Kernels = sse2_kernels();

}  // namespace

const KernelSetInfo kSse2Set = {"sse2", always_runs, &kSse2Kernels};

}  // namespace lorvane::kernels

#else

const lorvane::kernels::KernelSetInfo lorvane::kernels::kSse2Set =
    lorvane::kernels::not_built("sse2");

#endif
