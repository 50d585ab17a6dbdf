// The reference kernels: plain byte loops, on every platform. The vector sets
// must give exactly their results.
#include <cstring>

#include "kernels/kernel_set.h"
#include "runtime/runtime_text.h"

namespace lorvane::kernels {
namespace {

bool is_either(unsigned char b, BytePair pair) {
    return b == pair.first || b == pair.second;
}

bool in_small_set(unsigned char b, const SmallSet& set) {
    return b == set.members[0] || b == set.members[1] || b == set.members[2] || b == set.members[3];
}

}  // namespace

namespace portable {

std::size_t length(const char* text) {
    return std::strlen(text);
}

std::size_t count_byte(const char* text, unsigned char c) {
    std::size_t count = 0;
    for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
        count += static_cast<std::size_t>(*p == c);
    }
    return count;
}

// Every byte is stored at the write position, which advances only past kept
// bytes, so nothing is ever written beyond the new terminator.
void remove_bytes(char* text, BytePair removed) {
    char* write = text;
    for (const char* read = text; *read != '\0'; ++read) {
        *write = *read;
        write += static_cast<int>(!is_either(static_cast<unsigned char>(*read), removed));
    }
    *write = '\0';
}

void replace_bytes(char* text, BytePair replaced, unsigned char replacement) {
    const std::size_t end = std::strlen(text);
    for (std::size_t i = 0; i < end; ++i) {
        if (is_either(static_cast<unsigned char>(text[i]), replaced)) {
            text[i] = static_cast<char>(replacement);
        }
    }
}

std::size_t trimmed_length(const char* text, std::size_t end, SmallSet set) {
    while (end > 0 && in_small_set(static_cast<unsigned char>(text[end - 1]), set)) {
        --end;
    }
    return end;
}

// No filter: the caller tests every position up to the terminator.
CandidateScan scan_candidates(const CandidateFilter& /*filter*/, const char* from,
                              const char* /*clear*/) {
    const char* end = from + std::strlen(from);
    return {from, 0, from, end, end, 0, 0};
}

// At each position either the whole pattern matches and is skipped, or one
// byte is kept. The keyed pattern holds no zero, so a comparison stops at the
// terminator at the latest.
RemovalEnds remove_short_pattern(char* write, const char* read, const ShortPattern& pattern) {
    const auto keyed_at = [&pattern](const char* p) {
        const auto b = static_cast<unsigned char>(*p);
        return pattern.folded ? runtime::fold_ascii(b) : b;
    };
    for (;;) {
        std::size_t matched = 0;
        while (matched < pattern.length && keyed_at(read + matched) == pattern.keyed[matched]) {
            ++matched;
        }
        if (matched == pattern.length) {
            read += matched;
        } else if (*read != '\0') {
            *write++ = *read++;
        } else {
            break;
        }
    }
    *write = '\0';
    return {read, write};
}

}  // namespace portable

const KernelSetInfo kPortableSet = {"portable", always_runs, &kPortableKernels};

}  // namespace lorvane::kernels
