// The block kernels that rewrite a text: replacing bytes, removing bytes and
// removing a short pattern in place, and replacing a short pattern into
// another buffer (with its count). Written once over a vector layer V (see
// block_kernels.h for what V provides).
#ifndef LORVANE_KERNELS_GENERIC_REWRITES_H_
#define LORVANE_KERNELS_GENERIC_REWRITES_H_

#include "kernels/generic/blocks.h"
#include "kernels/generic/scans.h"
#include "kernels/kernel_set.h"

namespace lorvane::kernels::generic {
// Each instruction set's file compiles this code for its own target: the
// anonymous namespace keeps every copy to its file, so no definition built
// for one instruction set can stand in for another's at link time.
namespace {

// A block that holds the terminator, or the first block when the text starts
// inside it, is written lane by lane; every other block that holds a hit is
// stored whole, merged.
template <typename V>
LORVANE_BLOCK_READER void replace_bytes(char* text, BytePair replaced, unsigned char replacement) {
    using Block = Blocks<V::kLanes>;
    const V zero = V::zero();
    const V fill = V::splat(replacement);
    const PairTest<V> is_replaced(replaced);
    char* block = Block::of(text);
    std::uint32_t outside = Block::lanes_before(text);
    for (;; block += V::kLanes, outside = 0) {
        const V v = V::load(block);
        const V hit = is_replaced(v);
        const std::uint32_t nul = (v == zero).lanes() & ~outside;
        const std::uint32_t hits = hit.lanes() & ~outside;
        if (nul != 0) {
            write_lanes(block, hits & below_lowest(nul), replacement);
            return;
        }
        if (hits != 0 && outside != 0) {
            write_lanes(block, hits, replacement);
        } else if (hits != 0) {
            V::select(hit, fill, v).store(block);
        }
    }
}

// From the last block back: a block made of the text's last byte repeated (a
// run of spaces, say) is zeroed after a single compare; any other block after the full test. A
// block that holds the start of the text or of the zeroed run is zeroed byte by byte over exactly
// its part of the run.
template <typename V>
LORVANE_BLOCK_READER std::size_t zero_trailing_members(char* text, std::size_t end, SmallSet set) {
    using Block = Blocks<V::kLanes>;
    const auto last = static_cast<unsigned char>(end != 0 ? text[end - 1] : 0);
    if (last == 0 || !set.contains(last)) {
        return end;
    }
    const SmallSetTest<V> is_member(set);
    const V run = V::splat(last);
    char* first = Block::of(text);
    char* block = Block::of(text + end - 1);
    const unsigned last_lane = Block::offset(text + end - 1);
    std::uint32_t inside = last_lane == V::kLanes - 1 ? Block::kAllLanes : (2u << last_lane) - 1;
    std::size_t kept = end;
    for (;; block -= V::kLanes, inside = Block::kAllLanes) {
        if (block == first) {
            inside &= ~Block::lanes_before(text);
        }
        const V v = V::load(block);
        if (inside == Block::kAllLanes && (v == run).lanes() == Block::kAllLanes) {
            V::zero().store(block);
            kept -= V::kLanes;
            if (block == first) {
                return kept;
            }
            // Inside the run, two whole blocks a step while both hold it.
            while (Block::address(block) - 2 * V::kLanes > Block::address(first)) {
                const V low = V::load(block - 2 * V::kLanes);
                const V high = V::load(block - V::kLanes);
                if (((low == run) & (high == run)).lanes() != Block::kAllLanes) {
                    break;
                }
                V::zero().store(block - V::kLanes);
                V::zero().store(block - 2 * V::kLanes);
                block -= 2 * V::kLanes;
                kept -= 2 * V::kLanes;
            }
            continue;
        }
        const std::uint32_t other = ~is_member(v).lanes() & inside;
        const std::size_t block_start = block == first ? 0 : distance(text, block);
        const std::size_t stop =
            other != 0 ? distance(text, block) + 32 - static_cast<std::size_t>(__builtin_clz(other))
                       : block_start;
        __builtin_memset(text + stop, 0, kept - stop);
        kept = stop;
        if (other != 0 || block == first) {
            return kept;
        }
    }
}

// For a layer that cannot gather bytes: a block with nothing to remove is
// stored whole at the write position; any other block is compacted byte by
// byte, each byte stored at the write position, which advances past kept
// bytes only. So every store lands below the final terminator or is
// overwritten by a later one.
template <typename V>
LORVANE_BLOCK_READER void remove_bytes_lane_by_lane(char* text, BytePair removed) {
    using Block = Blocks<V::kLanes>;
    const V zero = V::zero();
    const PairTest<V> is_removed(removed);
    char* write = text;
    const char* block = Block::of(text);
    std::uint32_t outside = Block::lanes_before(text);
    for (;; block += V::kLanes, outside = 0) {
        const V v = V::load(block);
        const std::uint32_t nul = (v == zero).lanes() & ~outside;
        const std::uint32_t dropped = is_removed(v).lanes() | outside;
        if (nul == 0 && dropped == 0) {
            v.storeu(write);
            write += V::kLanes;
            continue;
        }
        const unsigned end = nul != 0 ? lowest_bit(nul) : V::kLanes;
        for (unsigned i = Block::offset(text) * (outside != 0); i < end; ++i) {
            *write = block[i];
            write += (dropped >> i & 1) ^ 1;
        }
        if (nul != 0) {
            *write = '\0';
            return;
        }
    }
}

// Gather controls that move the kept bytes of an 8-byte group to its front
// and zero the rest, one control byte per output byte (0x80: zero); indexed
// by the group's mask of dropped bytes.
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

inline constexpr GatherTable kGather = make_gather_table();

// The kept bytes of the 16-byte half `half` of `v`, whose dropped lanes are
// the low 16 bits of `dropped`: each 8-byte group gathered to the front of
// its word, zeros after. Words hold bytes in memory order, first byte lowest.
struct GatheredHalf {
    std::uint64_t group[2];
};

template <typename V>
LORVANE_HELPER GatheredHalf gather_half(V v, unsigned half, std::uint32_t dropped) {
    constexpr std::uint64_t kSecondGroup = 0x0808080808080808;
    return V::gather_half(v, half, kGather.control[dropped & 0xFF],
                          kGather.control[dropped >> 8 & 0xFF] + kSecondGroup);
}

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

// One block of the text, loaded, with the lanes that are not kept.
template <typename V>
struct LoadedBlock {
    V bytes;
    std::uint32_t dropped;
    bool holds_end;
};

template <typename V>
LORVANE_HELPER void push_block(PendingBytes& pending, V bytes, std::uint32_t block_dropped) {
    for (unsigned half = 0; half < V::kLanes / 16; ++half) {
        const std::uint32_t dropped = block_dropped >> (16 * half);
        const GatheredHalf gathered = gather_half(bytes, half, dropped);
        pending.push(gathered.group[0], 8 - ones(dropped & 0xFF));
        pending.push(gathered.group[1], 8 - ones(dropped >> 8 & 0xFF));
    }
}

// Gathers each 8-byte group of the block to the write position with one
// 8-byte store, whose bytes past the group's kept ones are junk. The caller
// makes sure that at least 8 bytes are kept after the block, so the next
// stores cover the junk; and since the write position never passes the read
// position, no store reaches a byte not yet loaded.
template <typename V>
LORVANE_HELPER char* store_gathered(char* write, V bytes, std::uint32_t block_dropped) {
    for (unsigned half = 0; half < V::kLanes / 16; ++half) {
        const std::uint32_t dropped = block_dropped >> (16 * half);
        const GatheredHalf gathered = gather_half(bytes, half, dropped);
        __builtin_memcpy(write, &gathered.group[0], 8);
        write += 8 - ones(dropped & 0xFF);
        __builtin_memcpy(write, &gathered.group[1], 8);
        write += 8 - ones(dropped >> 8 & 0xFF);
    }
    return write;
}

// Each block is written one of three ways: whole, when nothing in it is
// removed; gathered with junk-tailed stores, when the next block keeps enough
// bytes to cover the junk; otherwise through the pending word, which stores
// only whole words of kept bytes. The pending bytes are flushed with an 8-byte
// store before either of the first two ways, whose stores then cover its junk.
// A whole block's store ends where the block does, so a run of them is copied
// in a loop of its own, without looking ahead; a block with every lane
// dropped writes nothing. `blocks.next()` gives the text's blocks in order, up
// to the one that holds the terminator (which always has lanes dropped: the
// terminator's own at least); the written terminator is returned. A source
// whose blocks are seldom kept whole sets kOftenWhole false: the gathered
// stores serve for those too, which spares a branch that would be hard to
// predict.
template <typename V, typename BlockSource>
LORVANE_HELPER char* compact(char* write, BlockSource& blocks) {
    PendingBytes pending{write};
    // The current block's bytes and dropped lanes are carried from step to
    // step apart from the LoadedBlock the source returns: carried inside it,
    // g++ keeps the block on the stack, a store and a load more per block.
    LoadedBlock<V> loaded = blocks.next();
    V bytes = loaded.bytes;
    std::uint32_t dropped = loaded.dropped;
    while (!loaded.holds_end) {
        if (BlockSource::kOftenWhole && dropped == 0) {
            __builtin_memcpy(pending.write, &pending.bytes, 8);
            char* copy = pending.write + pending.count;
            do {
                bytes.storeu(copy);
                copy += V::kLanes;
                loaded = blocks.next();
                bytes = loaded.bytes;
                dropped = loaded.dropped;
            } while (dropped == 0);
            pending = PendingBytes{copy};
            if (loaded.holds_end) {
                break;
            }
        }
        loaded = blocks.next();
        if (ones(loaded.dropped) <= V::kLanes - 8) {
            __builtin_memcpy(pending.write, &pending.bytes, 8);
            pending = PendingBytes{store_gathered(pending.write + pending.count, bytes, dropped)};
        } else if (dropped != Blocks<V::kLanes>::kAllLanes) {
            push_block(pending, bytes, dropped);
        }
        bytes = loaded.bytes;
        dropped = loaded.dropped;
    }
    push_block(pending, bytes, dropped);
    pending.finish();
    return pending.write + pending.count;
}

// The blocks of a text with the lanes equal to either byte of a pair dropped.
template <typename V>
struct BlocksDroppingPair {
    using Block = Blocks<V::kLanes>;
    static constexpr bool kOftenWhole = true;

    const char* block;
    std::uint32_t outside;
    PairTest<V> is_removed;

    LORVANE_HELPER LoadedBlock<V> next() {
        const V v = V::load(block);
        const std::uint32_t nul = (v == V::zero()).lanes() & ~outside;
        std::uint32_t dropped = is_removed(v).lanes() | outside;
        if (nul != 0) {
            dropped |= ~below_lowest(nul) & Block::kAllLanes;
        }
        block += V::kLanes;
        outside = 0;
        return {v, dropped, nul != 0};
    }
};

template <typename V>
LORVANE_BLOCK_READER void remove_bytes_gathering(char* text, BytePair removed) {
    using Block = Blocks<V::kLanes>;
    BlocksDroppingPair<V> blocks{Block::of(text), Block::lanes_before(text), PairTest<V>(removed)};
    compact<V>(text, blocks);
}

// One block of a text with the occurrences of a short pattern marked.
template <typename V>
struct MarkedBlock {
    const char* block;
    V bytes;
    // Lanes where an occurrence starts.
    std::uint32_t starts;
    // Lanes inside an occurrence, this block's or one that runs into it.
    std::uint32_t occupied;
    // Lanes outside the text: before its start and from the terminator on.
    std::uint32_t outside;
    bool holds_end;
};

// The blocks of a text with the occurrences of a short pattern marked. Bit i
// of a block's starts is set when the pattern matches from lane i: lane
// i + j is compared with the pattern's byte j through a load from the block's
// lane j on, which reaches into the next block only when this one holds no
// terminator, and then no further than the next block's end (the pattern is
// at most 16 bytes, a block at least 16). Bytes past the terminator need no
// mask there, as a match that reached them would have to match the terminator
// first. Occurrences are taken left to right, each starting after the last
// one ends; `covered_` carries the lanes of one that runs into the next block.
template <typename V, bool kFolded>
class PatternMarker {
    using Block = Blocks<V::kLanes>;

  public:
    LORVANE_HELPER PatternMarker(const char* read, const ShortPattern& pattern)
        : block_(Block::of(read)),
          outside_(Block::lanes_before(read)),
          length_(pattern.length),
          occurrence_((std::uint32_t{1} << length_) - 1) {
        for (std::size_t j = 0; j < length_; ++j) {
            const unsigned char b = pattern.keyed[j];
            keyed_[j] = V::splat(b);
            case_bit_[j] = V::splat(kFolded && b >= 'a' && b <= 'z' ? 0x20 : 0);
        }
        for (std::size_t shift = 1; shift < length_ && !overlaps_; ++shift) {
            overlaps_ =
                __builtin_memcmp(pattern.keyed, pattern.keyed + shift, length_ - shift) == 0;
        }
    }

    LORVANE_HELPER MarkedBlock<V> next() {
        const V v = V::load(block_);
        const std::uint32_t nul = (v == V::zero()).lanes() & ~outside_;
        std::uint32_t starts = nul != 0 ? starts_before(v, below_lowest(nul)) : starts_at();
        starts &= ~outside_;
        std::uint32_t occupied = covered_;
        // An occurrence of a pattern that cannot overlap itself never starts
        // inside the last one, so only such a pattern's starts need masking
        // with covered_; the others' blocks are marked independently, with no
        // chain of multiplications from block to block.
        if (overlaps_) {
            starts &= ~covered_;
            occupied |= take_left_to_right(starts);
        } else {
            occupied |= take_all(starts);
        }
        MarkedBlock<V> marked{block_, v, starts, occupied, outside_, nul != 0};
        if (nul != 0) {
            marked.outside |= ~below_lowest(nul) & Block::kAllLanes;
            terminator_ = block_ + lowest_bit(nul);
        }
        block_ += V::kLanes;
        outside_ = 0;
        return marked;
    }

    // Once the block that holds it has been marked.
    const char* terminator() const { return terminator_; }

    // For a count, from a chunk boundary: the occurrences that start in the
    // whole chunks of four blocks from here, up to the first chunk that holds
    // the terminator, which is left to next(). Only a pattern that cannot
    // overlap itself is counted this way, as each of its matches is then an
    // occurrence: they are summed in byte counters, with no lane mask and no
    // left-to-right resolution per block. The loads at the pattern's later
    // bytes end in the block after the chunk, which a chunk without the
    // terminator makes safe to read.
    LORVANE_HELPER std::size_t count_in_chunks() {
        constexpr unsigned kChunk = 4 * V::kLanes;
        // Each lane counts at most one match a block, four a chunk, so 63
        // chunks stay below a byte's wrap.
        constexpr int kRounds = 63;
        if (overlaps_ || Block::address(block_) % kChunk != 0) {
            return 0;
        }
        const char* const first = block_;
        std::size_t count = 0;
        V last = V::zero();
        for (bool open = true; open;) {
            V counters = V::zero();
            for (int round = 0; round < kRounds; ++round, block_ += kChunk) {
                V blocks[4];
                for (unsigned i = 0; i < 4; ++i) {
                    blocks[i] = V::load(block_ + i * V::kLanes);
                }
                if ((V::min(V::min(blocks[0], blocks[1]), V::min(blocks[2], blocks[3])) ==
                     V::zero())
                        .any()) {
                    open = false;
                    break;
                }
                match_blocks(block_, blocks);
                // A matching lane is all ones, -1: subtracting it counts one.
                counters = counters - blocks[0] - blocks[1] - blocks[2] - blocks[3];
                last = blocks[3];
            }
            count += counters.sum_bytes();
        }
        if (block_ != first) {
            take_all(last.lanes());
        }
        return count;
    }

  private:
    // The lanes of the occurrences at `starts`, none of which can overlap
    // another; sets `covered_` for the next block. Since the occurrences are
    // disjoint, adding the n shifted copies of `starts` carries nowhere and
    // sets the same bits as or-ing them: one multiplication.
    LORVANE_HELPER std::uint32_t take_all(std::uint32_t starts) {
        const std::uint64_t spread = std::uint64_t{starts} * occurrence_;
        covered_ = static_cast<std::uint32_t>(spread >> V::kLanes);
        return static_cast<std::uint32_t>(spread) & Block::kAllLanes;
    }

    // The lanes of the occurrences at `starts` taken left to right, each one
    // starting after the last one ends; leaves in `starts` those taken and
    // sets `covered_` for the next block.
    LORVANE_HELPER std::uint32_t take_left_to_right(std::uint32_t& starts) {
        std::uint32_t taken = 0;
        std::uint32_t left = starts;
        starts = 0;
        covered_ = 0;
        while (left != 0) {
            const unsigned start = lowest_bit(left);
            const std::size_t stop = start + length_;
            starts |= std::uint32_t{1} << start;
            if (stop >= V::kLanes) {
                covered_ = (std::uint32_t{1} << (stop - V::kLanes)) - 1;
                return taken | (Block::kAllLanes << start & Block::kAllLanes);
            }
            taken |= occurrence_ << start;
            left &= ~std::uint32_t{0} << stop;
        }
        return taken;
    }

    // The lanes of `v` that match the pattern's byte j. Under fold_ascii a
    // lowercase letter is matched by itself and by the byte 0x20 below it,
    // exactly the bytes that give it when 0x20 is or-ed in; any other byte
    // only by itself.
    LORVANE_HELPER V matches(V v, std::size_t j) const {
        return (kFolded ? v | case_bit_[j] : v) == keyed_[j];
    }

    // For a block that holds no terminator.
    LORVANE_HELPER std::uint32_t starts_at() const {
        V starts[1] = {V::loadu(block_)};
        match_blocks(block_, starts);
        return starts[0].lanes();
    }

    // The N blocks from `at`, whose bytes `blocks` holds, turned into the
    // lanes where the pattern matches: lane i + k of a block is compared with
    // the pattern's byte k through a load from the block's lane k on. Byte by
    // byte over all N blocks, so that the loop over the pattern runs once.
    template <unsigned N>
    LORVANE_HELPER void match_blocks(const char* at, V (&blocks)[N]) const {
        for (unsigned i = 0; i < N; ++i) {
            blocks[i] = matches(blocks[i], 0);
        }
        for (std::size_t j = 1; j < length_; ++j) {
            for (unsigned i = 0; i < N; ++i) {
                blocks[i] = blocks[i] & matches(V::loadu(at + i * V::kLanes + j), j);
            }
        }
    }

    // For the block `v` that holds the terminator, whose lanes before it are
    // `inside`: no lane after it is read.
    LORVANE_HELPER std::uint32_t starts_before(V v, std::uint32_t inside) const {
        std::uint32_t starts = inside;
        for (std::size_t j = 0; j < length_; ++j) {
            starts &= (matches(v, j).lanes() & inside) >> j;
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
    V keyed_[kShortPatternMax] = {};
    // 0x20 in every lane for a letter of a folded pattern, else 0.
    V case_bit_[kShortPatternMax] = {};
    std::uint32_t covered_ = 0;
    const char* terminator_ = nullptr;
};

template <typename V, bool kFolded>
LORVANE_HELPER PatternCount count_pattern_blocks(const char* read, const ShortPattern& pattern) {
    PatternMarker<V, kFolded> marker(read, pattern);
    std::size_t count = 0;
    for (;;) {
        const MarkedBlock<V> marked = marker.next();
        count += ones(marked.starts);
        if (marked.holds_end) {
            return {count, marker.terminator()};
        }
        count += marker.count_in_chunks();
    }
}

template <typename V>
LORVANE_BLOCK_READER PatternCount count_short_pattern(const char* read,
                                                      const ShortPattern& pattern) {
    return pattern.folded ? count_pattern_blocks<V, true>(read, pattern)
                          : count_pattern_blocks<V, false>(read, pattern);
}

// The blocks of a text with the occurrences of a short pattern replaced by
// `kept` bytes, no more than the pattern's: the first `kept` lanes of each
// occurrence take the replacement's bytes and its other lanes are dropped. So
// with nothing kept it drops the occurrences whole. Replacement byte j lies j
// lanes after a start, which may be in the block before: the starts of both
// blocks, as one word, shifted by j, give its lanes.
template <typename V, bool kFolded>
class BlocksReplacingPattern {
    using Block = Blocks<V::kLanes>;

  public:
    static constexpr bool kOftenWhole = false;

    LORVANE_HELPER BlocksReplacingPattern(const char* read, const ShortPattern& pattern,
                                          Replacement kept)
        : marker_(read, pattern), kept_(kept.length) {
        for (std::size_t j = 0; j < kept_; ++j) {
            replacement_[j] = V::splat(static_cast<unsigned char>(kept.bytes[j]));
        }
    }

    LORVANE_HELPER LoadedBlock<V> next() {
        const MarkedBlock<V> marked = marker_.next();
        V bytes = marked.bytes;
        std::uint32_t dropped = marked.occupied;
        const std::uint64_t starts = previous_starts_ | std::uint64_t{marked.starts} << V::kLanes;
        previous_starts_ = marked.starts;
        if (kept_ != 0 && starts != 0) {
            for (std::size_t j = 0; j < kept_; ++j) {
                const auto lanes =
                    static_cast<std::uint32_t>(starts << j >> V::kLanes) & Block::kAllLanes;
                bytes = V::select(V::from_lanes(lanes), replacement_[j], bytes);
                dropped &= ~lanes;
            }
        }
        return {bytes, dropped | marked.outside, marked.holds_end};
    }

    const char* terminator() const { return marker_.terminator(); }

  private:
    PatternMarker<V, kFolded> marker_;
    std::size_t kept_;
    V replacement_[kShortPatternMax] = {};
    std::uint64_t previous_starts_ = 0;
};

// The blocks of a text with the occurrences of a short pattern dropped.
template <typename V, bool kFolded>
class BlocksDroppingPattern {
  public:
    static constexpr bool kOftenWhole = false;

    LORVANE_HELPER BlocksDroppingPattern(const char* read, const ShortPattern& pattern)
        : marker_(read, pattern) {}

    LORVANE_HELPER LoadedBlock<V> next() {
        const MarkedBlock<V> marked = marker_.next();
        return {marked.bytes, marked.occupied | marked.outside, marked.holds_end};
    }

    const char* terminator() const { return marker_.terminator(); }

  private:
    PatternMarker<V, kFolded> marker_;
};

template <typename V, bool kFolded>
LORVANE_HELPER RemovalEnds remove_pattern_blocks(char* write, const char* read,
                                                 const ShortPattern& pattern) {
    BlocksDroppingPattern<V, kFolded> blocks(read, pattern);
    char* new_terminator = compact<V>(write, blocks);
    return {blocks.terminator(), new_terminator};
}

template <typename V>
LORVANE_BLOCK_READER RemovalEnds remove_short_pattern(char* write, const char* read,
                                                      const ShortPattern& pattern) {
    return pattern.folded ? remove_pattern_blocks<V, true>(write, read, pattern)
                          : remove_pattern_blocks<V, false>(write, read, pattern);
}

// Copies `size` bytes by whole vectors, storing up to kLanes - 1 bytes of
// junk past them; the caller makes sure that those bytes can be read and
// that later stores cover the junk before the terminator is written.
template <typename V>
LORVANE_HELPER char* copy_vectors(char* write, const char* from, std::size_t size) {
    for (std::size_t i = 0; i < size; i += V::kLanes) {
        V::loadu(from + i).storeu(write + i);
    }
    return write + size;
}

inline char* copy_exact(char* write, const char* from, std::size_t size) {
    __builtin_memcpy(write, from, size);
    return write + size;
}

// A replacement longer than the pattern: each gap and each replacement is
// copied by whole vectors, whose junk the next copy covers. The result grows
// at each occurrence, so everything written while the terminator lies three
// blocks or more past the occurrence's block ends before the result does;
// and the gap's loads end no more than two blocks past that block. Closer to
// the terminator, exact copies. A replacement of up to kPadded bytes is copied
// from a padded buffer, so its loads stay inside it; a longer one's copy
// costs little beside its length.
template <typename V, bool kFolded>
LORVANE_HELPER char* expand_pattern_blocks(char* write, const char* read, const char* end,
                                           const ShortPattern& pattern, Replacement replacement) {
    constexpr std::size_t kPadded = 64;
    alignas(V::kLanes) char padded[kPadded] = {};
    const bool short_replacement = replacement.length <= kPadded;
    if (short_replacement) {
        __builtin_memcpy(padded, replacement.bytes, replacement.length);
    }
    PatternMarker<V, kFolded> marker(read, pattern);
    for (;;) {
        const MarkedBlock<V> marked = marker.next();
        const bool far_from_end = distance(marked.block, end) >= 3 * V::kLanes;
        for (std::uint32_t starts = marked.starts; starts != 0; starts &= starts - 1) {
            const char* hit = marked.block + lowest_bit(starts);
            const std::size_t gap = distance(read, hit);
            if (far_from_end && short_replacement) {
                write = copy_vectors<V>(write, read, gap);
                write = copy_vectors<V>(write, padded, replacement.length);
            } else if (far_from_end) {
                write = copy_vectors<V>(write, read, gap);
                write = copy_exact(write, replacement.bytes, replacement.length);
            } else {
                write = copy_exact(write, read, gap);
                write = copy_exact(write, replacement.bytes, replacement.length);
            }
            read = hit + pattern.length;
        }
        if (marked.holds_end) {
            const std::size_t rest = distance(read, end);
            copy_exact(write, read, rest + 1);
            return write + rest;
        }
    }
}

// A layer that cannot gather leaves a replacement no longer than the pattern
// to the portable loop.
template <typename V, bool kFolded>
LORVANE_HELPER char* replace_pattern_blocks(char* write, const char* read, const char* end,
                                            const ShortPattern& pattern, Replacement replacement) {
    if (replacement.length > pattern.length) {
        return expand_pattern_blocks<V, kFolded>(write, read, end, pattern, replacement);
    }
    if constexpr (V::kCanGather) {
        BlocksReplacingPattern<V, kFolded> blocks(read, pattern, replacement);
        return compact<V>(write, blocks);
    } else {
        return portable::replace_short_pattern(write, read, end, pattern, replacement);
    }
}

template <typename V>
LORVANE_BLOCK_READER char* replace_short_pattern(char* write, const char* read, const char* end,
                                                 const ShortPattern& pattern,
                                                 Replacement replacement) {
    return pattern.folded
               ? replace_pattern_blocks<V, true>(write, read, end, pattern, replacement)
               : replace_pattern_blocks<V, false>(write, read, end, pattern, replacement);
}

}  // namespace
}  // namespace lorvane::kernels::generic

#endif  // LORVANE_KERNELS_GENERIC_REWRITES_H_
