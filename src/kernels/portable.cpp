// The reference kernels, on every platform: the plain loop of each job, which
// the vector sets must match byte for byte. Where a test of a whole word pays,
// a kernel takes the text a word at a time (kernels/portable/words.h) and
// leaves the bytes before the first aligned word, and those of the word that
// holds the terminator, to the byte loop.
#include <cstring>

#include "kernels/kernel_set.h"
#include "kernels/portable/words.h"
#include "runtime/runtime_text.h"

namespace lorvane::kernels {
namespace {

using words::kWordBytes;
using words::Word;

const unsigned char* bytes_of(const char* text) {
    return reinterpret_cast<const unsigned char*>(text);
}

unsigned char* bytes_of(char* text) {
    return reinterpret_cast<unsigned char*>(text);
}

bool is_either(unsigned char b, BytePair pair) {
    return b == pair.first || b == pair.second;
}

// The two bytes of a pair, each repeated over a word.
struct PairKeys {
    Word first;
    Word second;

    explicit PairKeys(BytePair pair)
        : first(words::repeated(pair.first)), second(words::repeated(pair.second)) {}

    Word lanes_in(Word w) const {
        return words::equal_lanes(w, first) | words::equal_lanes(w, second);
    }
};

// The plain loop over the bytes of `w`, in memory order: each is stored at
// `write`, which moves past the bytes `removed` does not mark. Returns where
// the next byte goes.
unsigned char* compact(unsigned char* write, Word w, Word removed) {
    const Word kept = words::kLaneTops & ~removed;
    for (std::size_t i = 0; i < kWordBytes; ++i) {
        const unsigned shift = words::lane_shift(i);
        *write = static_cast<unsigned char>(w >> shift);
        write += (kept >> (shift + 7)) & 1;
    }
    return write;
}

// The four members of a small set, each repeated over a word.
struct SetKeys {
    Word members[4];

    explicit SetKeys(const SmallSet& set)
        : members{words::repeated(set.members[0]), words::repeated(set.members[1]),
                  words::repeated(set.members[2]), words::repeated(set.members[3])} {}

    // Marks the lanes of `w` that are not members.
    Word others_in(Word w) const {
        const Word in = words::equal_lanes(w, members[0]) | words::equal_lanes(w, members[1]) |
                        words::equal_lanes(w, members[2]) | words::equal_lanes(w, members[3]);
        return words::kLaneTops & ~in;
    }
};

// Counts held in a word's lanes are summed before one could pass 255.
constexpr int kWordsPerSum = 255;

// Leading and trailing runs of members are most often a few bytes or none,
// which bytes settle sooner than words; the kernels below take on a run
// longer than a word.

// A run of members from `end` down: bytes to an aligned end, whole aligned
// words inside the text, then the bytes before the first of them.
__attribute__((noinline)) std::size_t trailing_by_words(const unsigned char* p, std::size_t end,
                                                        SmallSet set) {
    for (; !words::is_aligned(p + end); --end) {
        if (end == 0 || !set.contains(p[end - 1])) {
            return end;
        }
    }
    const SetKeys keys(set);
    for (; end >= kWordBytes; end -= kWordBytes) {
        const Word others = keys.others_in(words::load(p + end - kWordBytes));
        if (others != 0) {
            return end - kWordBytes + words::last_marked(others) + 1;
        }
    }
    while (end > 0 && set.contains(p[end - 1])) {
        --end;
    }
    return end;
}

// A run of members from `count` on: bytes to an aligned position, then whole
// aligned words up to the first that holds a non-member, which the
// terminator is at the latest.
__attribute__((noinline)) LORVANE_WORD_READER std::size_t leading_by_words(const unsigned char* p,
                                                                           std::size_t count,
                                                                           SmallSet set) {
    for (; !words::is_aligned(p + count); ++count) {
        if (!set.contains(p[count])) {
            return count;
        }
    }
    const SetKeys keys(set);
    for (;; count += kWordBytes) {
        const Word others = keys.others_in(words::load(p + count));
        if (others != 0) {
            return count + words::first_marked(others);
        }
    }
}

}  // namespace

namespace portable {

// The C library's strlen already reads a word or a vector at a time.
std::size_t length(const char* text) {
    return std::strlen(text);
}

LORVANE_WORD_READER std::size_t count_byte(const char* text, unsigned char c) {
    const unsigned char* p = bytes_of(text);
    std::size_t count = 0;
    for (; !words::is_aligned(p) && *p != 0; ++p) {
        count += static_cast<std::size_t>(*p == c);
    }
    if (words::is_aligned(p)) {
        const Word key = words::repeated(c);
        for (bool more = true; more;) {
            Word counts = 0;
            for (int i = 0; i < kWordsPerSum; ++i, p += kWordBytes) {
                const Word w = words::load(p);
                if (words::has_zero(w)) {
                    more = false;
                    break;
                }
                counts += words::equal_lanes(w, key) >> 7;
            }
            count += words::sum_lanes(counts);
        }
    }
    for (; *p != 0; ++p) {
        count += static_cast<std::size_t>(*p == c);
    }
    return count;
}

// Every byte is stored at the write position, which advances only past kept
// bytes, so nothing is ever written beyond the new terminator. The write
// position never passes the read one, and a word is read before any of its
// bytes is overwritten.
LORVANE_WORD_READER void remove_bytes(char* text, BytePair removed) {
    unsigned char* write = bytes_of(text);
    const unsigned char* read = write;
    const auto move_byte = [&write, &read, removed] {
        *write = *read;
        write += static_cast<int>(!is_either(*read, removed));
        ++read;
    };
    while (!words::is_aligned(read) && *read != 0) {
        move_byte();
    }
    if (words::is_aligned(read)) {
        const PairKeys keys(removed);
        for (Word w; !words::has_zero(w = words::load(read)); read += kWordBytes) {
            const Word marks = keys.lanes_in(w);
            if (marks == 0) {
                words::store(write, w);
                write += kWordBytes;
            } else {
                write = compact(write, w, marks);
            }
        }
    }
    while (*read != 0) {
        move_byte();
    }
    *write = 0;
}

// Each byte is read before it is written, so a replacement by zero does not
// move the terminator the loop stops at.
LORVANE_WORD_READER void replace_bytes(char* text, BytePair replaced, unsigned char replacement) {
    unsigned char* p = bytes_of(text);
    const auto replace_byte = [&p, replaced, replacement] {
        if (is_either(*p, replaced)) {
            *p = replacement;
        }
        ++p;
    };
    while (!words::is_aligned(p) && *p != 0) {
        replace_byte();
    }
    if (words::is_aligned(p)) {
        const PairKeys keys(replaced);
        const Word fill = words::repeated(replacement);
        for (Word w; !words::has_zero(w = words::load(p)); p += kWordBytes) {
            const Word hit = words::spread(keys.lanes_in(w));
            if (hit != 0) {
                words::store(p, (w & ~hit) | (fill & hit));
            }
        }
    }
    while (*p != 0) {
        replace_byte();
    }
}

std::size_t zero_trailing_members(char* text, std::size_t end, SmallSet set) {
    const unsigned char* p = bytes_of(text);
    const std::size_t bytes_down_to = end > kWordBytes ? end - kWordBytes : 0;
    std::size_t kept = end;
    while (kept > bytes_down_to && set.contains(p[kept - 1])) {
        --kept;
    }
    if (kept == bytes_down_to && kept > 0) {
        kept = trailing_by_words(p, kept, set);
    }
    std::memset(text + kept, 0, end - kept);
    return kept;
}

// No filter: the caller tests every position up to the terminator.
CandidateScan scan_candidates(const CandidateFilter& /*filter*/, const char* from,
                              const char* /*clear*/) {
    const char* end = from + std::strlen(from);
    return {from, 0, from, end, end, 0, 0};
}

namespace {

// The keyed pattern holds no zero, so the comparison stops at the terminator
// at the latest.
bool keyed_match(const char* p, const ShortPattern& pattern) {
    for (std::size_t i = 0; i < pattern.length; ++i) {
        const auto b = static_cast<unsigned char>(p[i]);
        if ((pattern.folded ? runtime::fold_ascii(b) : b) != pattern.keyed[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

// At each position either the whole pattern matches and is skipped, or one
// byte is kept.
RemovalEnds remove_short_pattern(char* write, const char* read, const ShortPattern& pattern) {
    for (;;) {
        if (keyed_match(read, pattern)) {
            read += pattern.length;
        } else if (*read != '\0') {
            *write++ = *read++;
        } else {
            break;
        }
    }
    *write = '\0';
    return {read, write};
}

// The terminator is never a member, so no word read passes the one that
// holds it.
std::size_t leading_members(const char* text, SmallSet set) {
    const unsigned char* p = bytes_of(text);
    std::size_t count = 0;
    while (count < kWordBytes && set.contains(p[count])) {
        ++count;
    }
    return count == kWordBytes ? leading_by_words(p, count, set) : count;
}

std::size_t leading_members_of_table(const char* text, const NibbleTable& set) {
    std::size_t count = 0;
    for (;; ++count) {
        const auto b = static_cast<unsigned char>(text[count]);
        const unsigned char rows = b < 0x80 ? set.low_rows[b & 15] : set.high_rows[b & 15];
        if ((rows >> (b >> 4 & 7) & 1) == 0) {
            return count;
        }
    }
}

PatternCount count_short_pattern(const char* read, const ShortPattern& pattern) {
    std::size_t count = 0;
    while (*read != '\0') {
        if (keyed_match(read, pattern)) {
            ++count;
            read += pattern.length;
        } else {
            ++read;
        }
    }
    return {count, read};
}

char* replace_short_pattern(char* write, const char* read, const char* /*end*/,
                            const ShortPattern& pattern, Replacement replacement) {
    while (*read != '\0') {
        if (keyed_match(read, pattern)) {
            std::memcpy(write, replacement.bytes, replacement.length);
            write += replacement.length;
            read += pattern.length;
        } else {
            *write++ = *read++;
        }
    }
    *write = '\0';
    return write;
}

}  // namespace portable

const KernelSetInfo kPortableSet = {"portable", always_runs, &kPortableKernels};

}  // namespace lorvane::kernels
