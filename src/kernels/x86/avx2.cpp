// The AVX2 kernels, 32-byte blocks. Every function carries the AVX2 target
// itself, so the rest of the library still runs on any x86-64 CPU; dispatch
// picks this set only where the CPU has AVX2.
#include "kernels/kernel_set.h"
#include "kernels/x86/common.h"

#if defined(LORVANE_X86_KERNELS)
#include <immintrin.h>

#define LORVANE_AVX2 __attribute__((target("avx2,popcnt")))

namespace lorvane::kernels {
namespace {

using x86::below_lowest;
using x86::distance;
using x86::lowest_bit;
using Block = x86::Blocks<32>;

LORVANE_AVX2 LORVANE_HELPER __m256i load(const char* aligned) {
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(aligned));
}

LORVANE_AVX2 LORVANE_HELPER __m256i loadu(const char* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

LORVANE_AVX2 LORVANE_HELPER std::uint32_t lanes_of(__m256i mask) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(mask));
}

LORVANE_AVX2 LORVANE_HELPER std::uint32_t lanes_equal(__m256i v, __m256i value) {
    return lanes_of(_mm256_cmpeq_epi8(v, value));
}

LORVANE_AVX2 LORVANE_HELPER __m256i either(__m256i v, BytePair pair) {
    return _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(static_cast<char>(pair.first))),
                           _mm256_cmpeq_epi8(v, _mm256_set1_epi8(static_cast<char>(pair.second))));
}

LORVANE_AVX2 LORVANE_BLOCK_READER std::size_t length(const char* text) {
    const __m256i zero = _mm256_setzero_si256();
    const char* block = Block::of(text);
    std::uint32_t nul = lanes_equal(load(block), zero) >> Block::offset(text);
    if (nul != 0) {
        return lowest_bit(nul);
    }
    // Two blocks per step: the lowest byte of their minimum is zero exactly
    // when one of them holds a zero.
    block += 32;
    if ((Block::address(block) & 32) != 0) {
        nul = lanes_equal(load(block), zero);
        if (nul != 0) {
            return distance(text, block) + lowest_bit(nul);
        }
        block += 32;
    }
    for (;; block += 64) {
        const __m256i low = load(block);
        const __m256i high = load(block + 32);
        if (lanes_equal(_mm256_min_epu8(low, high), zero) != 0) {
            nul = lanes_equal(low, zero);
            if (nul != 0) {
                return distance(text, block) + lowest_bit(nul);
            }
            return distance(text, block) + 32 + lowest_bit(lanes_equal(high, zero));
        }
    }
}

// Byte counters of up to 255 blocks are summed before they can wrap.
LORVANE_AVX2 LORVANE_BLOCK_READER std::size_t count_byte(const char* text, unsigned char c) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i target = _mm256_set1_epi8(static_cast<char>(c));
    const char* block = Block::of(text);
    const std::uint32_t outside = Block::lanes_before(text);
    __m256i v = load(block);
    std::uint32_t nul = lanes_equal(v, zero) & ~outside;
    std::uint32_t hits = lanes_equal(v, target) & ~outside;
    if (nul != 0) {
        return static_cast<std::size_t>(__builtin_popcount(hits & below_lowest(nul)));
    }
    std::size_t count = static_cast<std::size_t>(__builtin_popcount(hits));
    for (;;) {
        __m256i counters = zero;
        for (int i = 0; i < 255; ++i) {
            block += 32;
            v = load(block);
            nul = lanes_equal(v, zero);
            if (nul != 0) {
                hits = lanes_equal(v, target) & below_lowest(nul);
                count += static_cast<std::size_t>(__builtin_popcount(hits));
                break;
            }
            counters = _mm256_sub_epi8(counters, _mm256_cmpeq_epi8(v, target));
        }
        const __m256i sums = _mm256_sad_epu8(counters, zero);
        const __m128i pair =
            _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
        count += static_cast<std::size_t>(_mm_cvtsi128_si64(pair)) +
                 static_cast<std::size_t>(_mm_extract_epi64(pair, 1));
        if (nul != 0) {
            return count;
        }
    }
}

// Shuffle controls that gather the kept bytes of an 8-byte group to its front
// and zero the rest; indexed by the group's mask of dropped bytes.
struct GatherTable {
    std::uint64_t control[256];
};

constexpr GatherTable make_gather_table() {
    GatherTable table{};
    for (unsigned dropped = 0; dropped < 256; ++dropped) {
        std::uint64_t control = 0;
        unsigned out = 0;
        for (unsigned lane = 0; lane < 8; ++lane) {
            if ((dropped >> lane & 1) == 0) {
                control |= std::uint64_t{lane} << (8 * out++);
            }
        }
        for (; out < 8; ++out) {
            control |= std::uint64_t{0x80} << (8 * out);
        }
        table.control[dropped] = control;
    }
    return table;
}

constexpr GatherTable kGather = make_gather_table();

// Kept bytes waiting to be written: fewer than 8, in the low bytes of `bytes`,
// all higher bytes zero. push() stores only whole 8-byte words of kept bytes
// and finish() the rest byte by byte, so neither writes past the final
// terminator.
struct PendingBytes {
    char* write;
    std::uint64_t bytes = 0;
    unsigned count = 0;

    void push(std::uint64_t group, unsigned kept) {
        const unsigned shift = 8 * count;
        bytes |= group << shift;
        const std::uint64_t carry = (group >> 1) >> (63 - shift);
        count += kept;
        if (count >= 8) {
            __builtin_memcpy(write, &bytes, 8);
            write += 8;
            bytes = carry;
            count -= 8;
        }
    }

    void finish() {
        for (unsigned i = 0; i < count; ++i) {
            write[i] = static_cast<char>(bytes >> (8 * i));
        }
        write[count] = '\0';
    }
};

LORVANE_AVX2 LORVANE_HELPER __m128i gather_control(std::uint32_t dropped) {
    constexpr std::uint64_t kHighGroup = 0x0808080808080808;
    const std::uint64_t high = kGather.control[dropped >> 8 & 0xFF] + kHighGroup;
    const std::uint64_t low = kGather.control[dropped & 0xFF];
    return _mm_set_epi64x(static_cast<long long>(high), static_cast<long long>(low));
}

LORVANE_AVX2 LORVANE_HELPER void push_half(PendingBytes& pending, __m128i half,
                                           std::uint32_t dropped) {
    const __m128i gathered = _mm_shuffle_epi8(half, gather_control(dropped));
    pending.push(static_cast<std::uint64_t>(_mm_cvtsi128_si64(gathered)),
                 8 - static_cast<unsigned>(__builtin_popcount(dropped & 0xFF)));
    pending.push(static_cast<std::uint64_t>(_mm_extract_epi64(gathered, 1)),
                 8 - static_cast<unsigned>(__builtin_popcount(dropped >> 8 & 0xFF)));
}

// One block of the text, loaded, with the lanes that are not kept.
struct LoadedBlock {
    __m256i bytes;
    std::uint32_t dropped;
    bool holds_end;
};

LORVANE_AVX2 LORVANE_HELPER LoadedBlock load_block(const char* block, std::uint32_t outside,
                                                   BytePair removed) {
    const __m256i v = load(block);
    const std::uint32_t nul = lanes_equal(v, _mm256_setzero_si256()) & ~outside;
    std::uint32_t dropped = lanes_of(either(v, removed)) | outside;
    if (nul != 0) {
        dropped |= ~below_lowest(nul);
    }
    return {v, dropped, nul != 0};
}

// Gathers each 8-byte group of the block to the write position with one
// 8-byte store, whose bytes past the group's kept ones are junk. The caller
// makes sure that at least 8 bytes are kept after the block, so the next
// stores cover the junk; and since the write position never passes the read
// position, no store reaches a byte not yet loaded.
LORVANE_AVX2 LORVANE_HELPER char* store_gathered(char* write, const LoadedBlock& block) {
    const __m128i halves[2] = {_mm256_castsi256_si128(block.bytes),
                               _mm256_extracti128_si256(block.bytes, 1)};
    for (int h = 0; h < 2; ++h) {
        const std::uint32_t dropped = block.dropped >> (16 * h);
        const __m128i gathered = _mm_shuffle_epi8(halves[h], gather_control(dropped));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(write), gathered);
        write += 8 - __builtin_popcount(dropped & 0xFF);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(write), _mm_unpackhi_epi64(gathered, gathered));
        write += 8 - __builtin_popcount(dropped >> 8 & 0xFF);
    }
    return write;
}

// Each block is written one of three ways: whole, when nothing in it is
// removed; gathered with junk-tailed stores, when the next block keeps enough
// bytes to cover the junk; otherwise through the pending word, which stores
// only whole words of kept bytes. The pending bytes are flushed with an 8-byte
// store before either of the first two ways, whose stores then cover its junk.
// `blocks.next()` gives the text's blocks in order, up to the one that holds
// the terminator; the written terminator is returned. A source whose blocks
// are seldom kept whole sets kOftenWhole false: the gathered stores serve for
// those too, which spares a branch that would be hard to predict.
template <typename BlockSource>
LORVANE_AVX2 LORVANE_HELPER char* compact(char* write, BlockSource& blocks) {
    PendingBytes pending{write};
    LoadedBlock current = blocks.next();
    for (;;) {
        if (current.holds_end) {
            push_half(pending, _mm256_castsi256_si128(current.bytes), current.dropped & 0xFFFF);
            push_half(pending, _mm256_extracti128_si256(current.bytes, 1), current.dropped >> 16);
            pending.finish();
            return pending.write + pending.count;
        }
        const LoadedBlock next = blocks.next();
        const bool next_covers = __builtin_popcount(next.dropped) <= 24;
        const bool whole = BlockSource::kOftenWhole && current.dropped == 0;
        if (whole || next_covers) {
            __builtin_memcpy(pending.write, &pending.bytes, 8);
            char* gathered = pending.write + pending.count;
            if (whole) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(gathered), current.bytes);
                gathered += 32;
            } else {
                gathered = store_gathered(gathered, current);
            }
            pending = PendingBytes{gathered};
        } else {
            push_half(pending, _mm256_castsi256_si128(current.bytes), current.dropped & 0xFFFF);
            push_half(pending, _mm256_extracti128_si256(current.bytes, 1), current.dropped >> 16);
        }
        current = next;
    }
}

// The blocks of a text with the lanes equal to either byte of a pair dropped.
struct BlocksDroppingPair {
    static constexpr bool kOftenWhole = true;

    const char* block;
    std::uint32_t outside;
    BytePair removed;

    LORVANE_AVX2 LORVANE_HELPER LoadedBlock next() {
        const LoadedBlock loaded = load_block(block, outside, removed);
        block += 32;
        outside = 0;
        return loaded;
    }
};

LORVANE_AVX2 LORVANE_BLOCK_READER void remove_bytes(char* text, BytePair removed) {
    BlocksDroppingPair blocks{Block::of(text), Block::lanes_before(text), removed};
    compact(text, blocks);
}

// fold_ascii on every lane: 0x20 is set in exactly the lanes from 'A' to 'Z'.
LORVANE_AVX2 LORVANE_HELPER __m256i fold(__m256i v) {
    const __m256i from_a = _mm256_sub_epi8(v, _mm256_set1_epi8('A'));
    const __m256i upper =
        _mm256_cmpeq_epi8(_mm256_min_epu8(from_a, _mm256_set1_epi8('Z' - 'A')), from_a);
    return _mm256_or_si256(v, _mm256_and_si256(upper, _mm256_set1_epi8(0x20)));
}

// The blocks of a text with the bytes of the pattern's occurrences dropped.
// Bit i of a block's starts is set when the pattern matches from lane i: lane
// i + j is compared with the pattern's byte j through a load from the block's
// lane j on, which reaches into the next block only when this one holds no
// terminator, and then no further than the next block's end. Bytes past the
// terminator need no mask there, as a match that reached them would have to
// match the terminator first. Occurrences are taken left to right, each
// starting after the last one ends; `covered_` carries the lanes of one that
// runs into the next block.
template <bool kFolded>
class BlocksDroppingPattern {
  public:
    static constexpr bool kOftenWhole = false;

    LORVANE_AVX2 LORVANE_HELPER BlocksDroppingPattern(const char* read, const ShortPattern& pattern)
        : block_(Block::of(read)),
          outside_(Block::lanes_before(read)),
          length_(pattern.length),
          occurrence_((std::uint32_t{1} << length_) - 1) {
        for (std::size_t j = 0; j < length_; ++j) {
            keyed_[j] = _mm256_set1_epi8(static_cast<char>(pattern.keyed[j]));
        }
        for (std::size_t shift = 1; shift < length_ && !overlaps_; ++shift) {
            overlaps_ =
                __builtin_memcmp(pattern.keyed, pattern.keyed + shift, length_ - shift) == 0;
        }
    }

    LORVANE_AVX2 LORVANE_HELPER LoadedBlock next() {
        const __m256i v = load(block_);
        const std::uint32_t nul = lanes_equal(v, _mm256_setzero_si256()) & ~outside_;
        std::uint32_t starts = nul != 0 ? starts_before(v, below_lowest(nul)) : starts_at();
        starts &= ~outside_ & ~covered_;
        std::uint32_t dropped = covered_ | outside_;
        if (overlaps_) {
            dropped |= take_left_to_right(starts);
        } else {
            dropped |= take_all(starts);
        }
        if (nul != 0) {
            dropped |= ~below_lowest(nul);
            terminator_ = block_ + lowest_bit(nul);
        }
        block_ += 32;
        outside_ = 0;
        return {v, dropped, nul != 0};
    }

    const char* terminator() const { return terminator_; }

  private:
    // The lanes of the occurrences at `starts`, none of which can overlap
    // another; sets `covered_` for the next block. Since the occurrences are
    // disjoint, adding the n shifted copies of `starts` carries nowhere and
    // sets the same bits as or-ing them: one multiplication.
    LORVANE_AVX2 LORVANE_HELPER std::uint32_t take_all(std::uint32_t starts) {
        const std::uint64_t spread = std::uint64_t{starts} * occurrence_;
        covered_ = static_cast<std::uint32_t>(spread >> 32);
        return static_cast<std::uint32_t>(spread);
    }

    // The lanes of the occurrences at `starts` taken left to right, each one
    // starting after the last one ends; sets `covered_` for the next block.
    LORVANE_AVX2 LORVANE_HELPER std::uint32_t take_left_to_right(std::uint32_t starts) {
        std::uint32_t taken = 0;
        covered_ = 0;
        while (starts != 0) {
            const unsigned start = lowest_bit(starts);
            const std::size_t stop = start + length_;
            if (stop >= 32) {
                covered_ = (std::uint32_t{1} << (stop - 32)) - 1;
                return taken | ~std::uint32_t{0} << start;
            }
            taken |= occurrence_ << start;
            starts &= ~std::uint32_t{0} << stop;
        }
        return taken;
    }

    static LORVANE_AVX2 LORVANE_HELPER __m256i keyed(__m256i v) { return kFolded ? fold(v) : v; }

    // For a block that holds no terminator.
    LORVANE_AVX2 LORVANE_HELPER std::uint32_t starts_at() const {
        __m256i starts = _mm256_cmpeq_epi8(keyed(loadu(block_)), keyed_[0]);
        for (std::size_t j = 1; j < length_; ++j) {
            starts =
                _mm256_and_si256(starts, _mm256_cmpeq_epi8(keyed(loadu(block_ + j)), keyed_[j]));
        }
        return lanes_of(starts);
    }

    // For the block `v` that holds the terminator, whose lanes before it are
    // `inside`: no lane after it is read.
    LORVANE_AVX2 LORVANE_HELPER std::uint32_t starts_before(__m256i v, std::uint32_t inside) const {
        const __m256i k = keyed(v);
        std::uint32_t starts = inside;
        for (std::size_t j = 0; j < length_; ++j) {
            starts &= (lanes_equal(k, keyed_[j]) & inside) >> j;
        }
        return starts;
    }

    const char* block_;
    std::uint32_t outside_;
    std::size_t length_;
    // The lanes of an occurrence at lane 0.
    std::uint32_t occurrence_;
    // Whether two occurrences can overlap: whether the pattern ends with a
    // proper prefix of itself.
    bool overlaps_ = false;
    __m256i keyed_[kShortPatternMax] = {};
    std::uint32_t covered_ = 0;
    const char* terminator_ = nullptr;
};

template <bool kFolded>
LORVANE_AVX2 LORVANE_HELPER RemovalEnds remove_pattern_blocks(char* write, const char* read,
                                                              const ShortPattern& pattern) {
    BlocksDroppingPattern<kFolded> blocks(read, pattern);
    char* new_terminator = compact(write, blocks);
    return {blocks.terminator(), new_terminator};
}

LORVANE_AVX2 LORVANE_BLOCK_READER RemovalEnds remove_short_pattern(char* write, const char* read,
                                                                   const ShortPattern& pattern) {
    return pattern.folded ? remove_pattern_blocks<true>(write, read, pattern)
                          : remove_pattern_blocks<false>(write, read, pattern);
}

// Merged with and/or rather than _mm256_blendv_epi8, which g++ 12 folds wrongly
// under -funsigned-char.
LORVANE_AVX2 LORVANE_BLOCK_READER void replace_bytes(char* text, BytePair replaced,
                                                     unsigned char replacement) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i fill = _mm256_set1_epi8(static_cast<char>(replacement));
    char* block = Block::of(text);
    std::uint32_t outside = Block::lanes_before(text);
    for (;; block += 32, outside = 0) {
        const __m256i v = load(block);
        const __m256i hit = either(v, replaced);
        const std::uint32_t nul = lanes_equal(v, zero) & ~outside;
        const std::uint32_t hits = lanes_of(hit) & ~outside;
        if (nul != 0) {
            x86::write_lanes(block, hits & below_lowest(nul), replacement);
            return;
        }
        if (hits != 0 && outside != 0) {
            x86::write_lanes(block, hits, replacement);
        } else if (hits != 0) {
            _mm256_store_si256(
                reinterpret_cast<__m256i*>(block),
                _mm256_or_si256(_mm256_and_si256(hit, fill), _mm256_andnot_si256(hit, v)));
        }
    }
}

LORVANE_AVX2 LORVANE_BLOCK_READER std::size_t trimmed_length(const char* text, std::size_t end,
                                                             SmallSet set) {
    if (end == 0) {
        return 0;
    }
    const __m256i m0 = _mm256_set1_epi8(static_cast<char>(set.members[0]));
    const __m256i m1 = _mm256_set1_epi8(static_cast<char>(set.members[1]));
    const __m256i m2 = _mm256_set1_epi8(static_cast<char>(set.members[2]));
    const __m256i m3 = _mm256_set1_epi8(static_cast<char>(set.members[3]));
    const char* first = Block::of(text);
    const char* block = Block::of(text + end - 1);
    const unsigned last_lane = Block::offset(text + end - 1);
    std::uint32_t inside = last_lane == 31 ? ~0u : (2u << last_lane) - 1;
    for (;; block -= 32, inside = ~0u) {
        if (block == first) {
            inside &= ~Block::lanes_before(text);
        }
        const __m256i v = load(block);
        const __m256i member =
            _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(v, m0), _mm256_cmpeq_epi8(v, m1)),
                            _mm256_or_si256(_mm256_cmpeq_epi8(v, m2), _mm256_cmpeq_epi8(v, m3)));
        const std::uint32_t kept = ~lanes_of(member) & inside;
        if (kept != 0) {
            return distance(text, block) + 32 - static_cast<std::size_t>(__builtin_clz(kept));
        }
        if (block == first) {
            return 0;
        }
    }
}

LORVANE_AVX2 LORVANE_HELPER __m256i either_of(__m256i v, __m256i a, __m256i b) {
    return _mm256_or_si256(_mm256_cmpeq_epi8(v, a), _mm256_cmpeq_epi8(v, b));
}

// As the SSE2 scan, 64 start positions at a time.
LORVANE_AVX2 LORVANE_BLOCK_READER CandidateScan scan_candidates(const CandidateFilter& filter,
                                                                const char* from,
                                                                const char* clear) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i first_a = _mm256_set1_epi8(static_cast<char>(filter.accepted[0].first));
    const __m256i first_b = _mm256_set1_epi8(static_cast<char>(filter.accepted[0].second));
    const __m256i second_a = _mm256_set1_epi8(static_cast<char>(filter.accepted[1].first));
    const __m256i second_b = _mm256_set1_epi8(static_cast<char>(filter.accepted[1].second));
    const char* checked = Block::of(from);
    std::uint32_t outside = Block::lanes_before(from);
    if (Block::address(Block::of(clear)) > Block::address(checked)) {
        checked = Block::of(clear);
        outside = 0;
    }
    for (const char* start = from;; start += 64) {
        while (Block::address(checked) < Block::address(start) + filter.max_offset + 64) {
            const std::uint32_t nul = lanes_equal(load(checked), zero) & ~outside;
            if (nul != 0) {
                return {start, 0, start, checked, checked + lowest_bit(nul)};
            }
            outside = 0;
            checked += 32;
        }
        const char* first = start + filter.offset[0];
        const char* second = start + filter.offset[1];
        const __m256i low = _mm256_and_si256(either_of(loadu(first), first_a, first_b),
                                             either_of(loadu(second), second_a, second_b));
        const __m256i high = _mm256_and_si256(either_of(loadu(first + 32), first_a, first_b),
                                              either_of(loadu(second + 32), second_a, second_b));
        if (_mm256_testz_si256(_mm256_or_si256(low, high), _mm256_or_si256(low, high)) == 0) {
            const std::uint64_t mask = lanes_of(low) | std::uint64_t{lanes_of(high)} << 32;
            return {start, mask, start + 64, checked, nullptr};
        }
    }
}

constexpr KernelSet avx2_kernels() {
    KernelSet set = kPortableKernels;
    set.length = length;
    set.count_byte = count_byte;
    set.remove_bytes = remove_bytes;
    set.replace_bytes = replace_bytes;
    set.trimmed_length = trimmed_length;
    set.scan_candidates = scan_candidates;
    set.remove_short_pattern = remove_short_pattern;
    return set;
}

constexpr KernelSet kAvx2Kernels = avx2_kernels();

bool runs_here() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
}

}  // namespace

const KernelSetInfo kAvx2Set = {"avx2", runs_here, &kAvx2Kernels};

}  // namespace lorvane::kernels

#else

const lorvane::kernels::KernelSetInfo lorvane::kernels::kAvx2Set =
    lorvane::kernels::not_built("avx2");

#endif
