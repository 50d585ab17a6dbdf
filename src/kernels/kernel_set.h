// The table of hot loops that the routines call through. Each instruction set
// describes itself in one KernelSetInfo: its name, whether this CPU can run
// it, and its table; dispatch.cpp picks the one in use from its list.
//
// Every kernel gives exactly the result of the plain loop in portable.cpp: the
// same return value, the same bytes written, every other byte left alone. A
// table starts from the portable one and overrides what it does better, so no
// entry is ever null.
// The vector kernels read whole aligned blocks, so they may read bytes past a
// text's terminator, but never past the aligned block that holds it, which
// lies in the same page; they never write outside the bytes the plain loop
// writes.
#ifndef LORVANE_KERNELS_KERNEL_SET_H_
#define LORVANE_KERNELS_KERNEL_SET_H_

#include <cstddef>
#include <cstdint>

namespace lorvane::kernels {

// One or two byte values that a kernel treats alike; `first` == `second` when
// there is only one. Never zero.
struct BytePair {
    unsigned char first;
    unsigned char second;
};

// Up to four set members, repeated to fill the four slots. Never zero.
struct SmallSet {
    unsigned char members[4];

    constexpr bool contains(unsigned char b) const {
        return b == members[0] || b == members[1] || b == members[2] || b == members[3];
    }
};

// Any set of byte values as two tables indexed by a byte's low four bits:
// bit r of low_rows[l] is set when byte 16 * r + l is a member, bit r of
// high_rows[l] when byte 16 * (r + 8) + l is. Zero is never a member.
struct NibbleTable {
    unsigned char low_rows[16];
    unsigned char high_rows[16];
};

// A text byte b passes as the pattern byte `keyed` when (b | fold) == keyed:
// `fold` is 0x20 for a letter compared folded (`keyed` then lower case), 0
// otherwise, so one OR and one compare test both cases.
struct FoldedByte {
    unsigned char keyed;
    unsigned char fold;
};

// The first bytes of a pattern, up to kHeadMax, lane by lane as FoldedByte
// tests them, how many there are, and whether they are the whole pattern.
inline constexpr std::size_t kHeadMax = 32;

struct PatternHead {
    unsigned char keyed[kHeadMax];
    unsigned char fold[kHeadMax];
    std::size_t length;
    bool whole;
};

// A byte of a pattern at `offset` and its test.
struct FilterByte {
    std::size_t offset;
    FoldedByte test;
};

// What a substring search hands to the candidate scans: its rarest byte,
// which scan_probe tests alone, and a second byte unlike it, which
// scan_candidates tests too. Both rule out candidates whose first bytes
// differ from `head`, and give up once they have ruled out too many (see
// too_many_misses).
struct CandidateFilter {
    FilterByte rare;
    FilterByte other;
    PatternHead head;
    unsigned miss_shift;
};

// Whether `ruled_out` candidates in `scanned` bytes are more than `filter`
// allows: one per 2^miss_shift bytes, past a small allowance; any number when
// miss_shift is 0. A shift rather than a division, since a search with many
// occurrences asks after every scan.
inline bool too_many_misses(const CandidateFilter& filter, std::size_t ruled_out,
                            std::size_t scanned) {
    constexpr std::size_t kAllowance = 16;
    return filter.miss_shift != 0 && ruled_out > kAllowance + (scanned >> filter.miss_shift);
}

// Candidates found by one call of a candidate scan: bit i of `mask` is set
// when position `base` + i may start an occurrence, positions before `base`
// and those not marked up to `resume` cannot, and no byte before `clear` is
// the terminator. The positions from `resume` on are left to the caller. When
// `end` is not null it is the text's terminator. When `mask` is 0 and `end`
// null, the scan gave up: its filter passed too many candidates that failed.
// The bits of `mask` also set in `matched` start an occurrence: the scan
// compared the whole pattern there. `ruled_out` counts the candidates that
// passed the filter and failed the head test.
struct CandidateScan {
    const char* base;
    std::uint64_t mask;
    const char* resume;
    const char* clear;
    const char* end;
    std::uint64_t matched;
    std::size_t ruled_out;
};

// A pattern of 1 to kShortPatternMax bytes as the removal kernel compares it:
// folded by runtime::fold_ascii when `folded`, bytes as given otherwise.
inline constexpr std::size_t kShortPatternMax = 16;

struct ShortPattern {
    unsigned char keyed[kShortPatternMax];
    std::size_t length;
    bool folded;
};

// The text's terminator on entry and the one a removal wrote.
struct RemovalEnds {
    const char* old_terminator;
    char* new_terminator;
};

// What count_short_pattern found: the occurrences and the text's terminator.
struct PatternCount {
    std::size_t count;
    const char* terminator;
};

// The bytes that replace each occurrence, written exactly as they are.
struct Replacement {
    const char* bytes;
    std::size_t length;
};

struct KernelSet {
    // Bytes before the terminator.
    std::size_t (*length)(const char* text);

    // Bytes before the terminator equal to `c` (not zero).
    std::size_t (*count_byte)(const char* text, unsigned char c);

    // Removes every byte of `text` equal to either byte of `removed`, keeping
    // the order of the others, writes the new terminator and leaves every byte
    // after it as it was.
    void (*remove_bytes)(char* text, BytePair removed);

    // Writes `replacement` over every byte before the terminator (as it was on
    // entry) equal to either byte of `replaced`; writes no other byte.
    void (*replace_bytes)(char* text, BytePair replaced, unsigned char replacement);

    // Zeroes the trailing bytes of `text` (whose length is `end`) that are
    // members of `set` and returns the length left; writes no other byte.
    std::size_t (*zero_trailing_members)(char* text, std::size_t end, SmallSet set);

    // Bytes at the start of `text` that are members of `set`. The terminator
    // is never a member, so the count stops at it at the latest.
    std::size_t (*leading_members)(const char* text, SmallSet set);

    // The same for a set of any size.
    std::size_t (*leading_members_of_table)(const char* text, const NibbleTable& set);

    // Scans from `from` (inside a text) for positions that pass `filter`;
    // the caller knows that no byte from `from` to `clear` is the terminator
    // (`clear` may lie before `from`).
    CandidateScan (*scan_candidates)(const CandidateFilter& filter, const char* from,
                                     const char* clear);

    // Removes every occurrence of `pattern` that starts at or after `read`, left to right
    // and never overlapping, writing the bytes kept from `read` on from
    // `write` (not past `read`) on, then a terminator; writes no byte past
    // that terminator. Its result is that of the routines' cutting loop.
    RemovalEnds (*remove_short_pattern)(char* write, const char* read, const ShortPattern& pattern);

    // The occurrences of `pattern` that start at or after `read`, taken as
    // remove_short_pattern takes them.
    PatternCount (*count_short_pattern)(const char* read, const ShortPattern& pattern);

    // Writes the text from `read` on (whose terminator is `end`) with each
    // occurrence of `pattern`, taken as remove_short_pattern takes them,
    // replaced, then a terminator, to `write`, which overlaps neither the text
    // nor the replacement; writes no byte past that terminator, and returns it.
    char* (*replace_short_pattern)(char* write, const char* read, const char* end,
                                   const ShortPattern& pattern, Replacement replacement);

    // As scan_candidates, with the probe byte alone, for a pattern whose
    // rarest byte is rare in the text.
    CandidateScan (*scan_probe)(const CandidateFilter& filter, const char* from, const char* clear);
};

// The plain loops, which every table starts from.
namespace portable {
std::size_t length(const char* text);
std::size_t count_byte(const char* text, unsigned char c);
void remove_bytes(char* text, BytePair removed);
void replace_bytes(char* text, BytePair replaced, unsigned char replacement);
std::size_t zero_trailing_members(char* text, std::size_t end, SmallSet set);
std::size_t leading_members(const char* text, SmallSet set);
std::size_t leading_members_of_table(const char* text, const NibbleTable& set);
CandidateScan scan_candidates(const CandidateFilter& filter, const char* from, const char* clear);
RemovalEnds remove_short_pattern(char* write, const char* read, const ShortPattern& pattern);
PatternCount count_short_pattern(const char* read, const ShortPattern& pattern);
char* replace_short_pattern(char* write, const char* read, const char* end,
                            const ShortPattern& pattern, Replacement replacement);
}  // namespace portable

inline constexpr KernelSet kPortableKernels = {
    portable::length,
    portable::count_byte,
    portable::remove_bytes,
    portable::replace_bytes,
    portable::zero_trailing_members,
    portable::leading_members,
    portable::leading_members_of_table,
    portable::scan_candidates,
    portable::remove_short_pattern,
    portable::count_short_pattern,
    portable::replace_short_pattern,
    // Leaving every position to the caller suits either filter.
    portable::scan_candidates,
};

// A kernel set as dispatch sees it.
struct KernelSetInfo {
    const char* name;
    // Whether this build holds the set and this CPU can run it. Allocates
    // nothing and may be called from any thread.
    bool (*runs_here)();
    const KernelSet* kernels;
};

// For a set that every CPU of the build's target runs.
inline bool always_runs() {
    return true;
}

// For a set whose instructions this build's target lacks; its entry still
// names it, with the portable table.
inline bool never_runs() {
    return false;
}

// Every kernel set, each defined in its own file; a set whose instructions
// the build's target lacks is still named, and never runs.
extern const KernelSetInfo kPortableSet;
extern const KernelSetInfo kSse2Set;
extern const KernelSetInfo kAvx2Set;
extern const KernelSetInfo kNeonSet;

}  // namespace lorvane::kernels

#endif  // LORVANE_KERNELS_KERNEL_SET_H_
