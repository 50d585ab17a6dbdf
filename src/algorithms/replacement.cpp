#include "algorithms/replacement.h"

#include <cstring>

#include "algorithms/short_patterns.h"
#include "bytes/byte_classes.h"
#include "kernels/dispatch.h"
#include "runtime/runtime_text.h"
#include "search/searcher.h"

namespace lorvane::algorithms {
namespace {

using kernels::active_kernels;
using runtime::byte_at;
using runtime::length;
using runtime::lowercase_byte;
using runtime::ranges_overlap;
using search::FoldedSearcher;

// For case tables where more than two bytes share a lowercase form. The end
// is measured first, so a zero replacement does not stop the walk.
void replace_lowering_to(char* text, unsigned char target, unsigned char replacement) {
    const std::size_t end = length(text);
    for (std::size_t i = 0; i < end; ++i) {
        if (lowercase_byte(byte_at(text + i)) == target) {
            text[i] = static_cast<char>(replacement);
        }
    }
}

// A replace-all as the routine sees it: the text and its length, the pattern
// (old) and what replaces it (new), each with its length.
struct Job {
    const char* text;
    std::size_t text_length;
    const char* old_s;
    std::size_t old_length;
    const char* new_s;
    std::size_t new_length;

    bool short_pattern() const { return old_length <= kernels::kShortPatternMax; }
    kernels::ShortPattern keyed() const { return keyed_pattern<true>(old_s, old_length); }
    const char* end() const { return text + text_length; }
};

// Non-overlapping occurrences, each search resuming after the last; `hit` is
// the first. Also the text's length, which the count kernel finds on its way;
// the job's own may not be known yet.
struct Occurrences {
    std::size_t count;
    std::size_t text_length;
};

Occurrences count_occurrences(const Job& job, const char* hit) {
    FoldedSearcher searcher(job.old_s, job.old_length);
    hit = searcher.next(hit);
    DensitySample sample(job.text);
    std::size_t count = 0;
    const char* read = job.text;
    do {
        ++count;
        read = hit + job.old_length;
        if (job.short_pattern() && sample.dense_after(read)) {
            const kernels::PatternCount rest =
                active_kernels().count_short_pattern(read, job.keyed());
            return {count + rest.count, static_cast<std::size_t>(rest.terminator - job.text)};
        }
    } while ((hit = searcher.next(read)) != nullptr);
    return {count, static_cast<std::size_t>(read - job.text) + active_kernels().length(read)};
}

// Writes the replaced text and its terminator to `out`, which overlaps no
// input, and returns the terminator written; `hit` is the first occurrence.
char* build_replaced(char* out, const Job& job, const char* hit) {
    FoldedSearcher searcher(job.old_s, job.old_length);
    hit = searcher.next(hit);
    DensitySample sample(job.text);
    const char* read = job.text;
    do {
        const auto kept = static_cast<std::size_t>(hit - read);
        std::memcpy(out, read, kept);
        std::memcpy(out + kept, job.new_s, job.new_length);
        out += kept + job.new_length;
        read = hit + job.old_length;
        if (job.short_pattern() && sample.dense_after(read)) {
            return active_kernels().replace_short_pattern(out, read, job.end(), job.keyed(),
                                                          {job.new_s, job.new_length});
        }
    } while ((hit = searcher.next(read)) != nullptr);
    const auto rest = static_cast<std::size_t>(job.end() - read);
    std::memcpy(out, read, rest + 1);
    return out + rest;
}

// The longest result the text can give, when it is no more than
// `max_length`: an occurrence takes old_length bytes, so there are at most
// text_length / old_length of them.
bool result_bounded(const Job& job, std::size_t max_length, std::size_t& bound) {
    if (job.text_length > max_length) {
        return false;
    }
    bound = job.text_length;
    if (job.new_length <= job.old_length) {
        return true;
    }
    const std::size_t most = job.text_length / job.old_length;
    const std::size_t growth = job.new_length - job.old_length;
    if (most > (max_length - job.text_length) / growth) {
        return false;
    }
    bound += most * growth;
    return true;
}

bool overlaps_input(const char* out, std::size_t size, const Job& job) {
    return ranges_overlap(out, size, job.text, job.text_length + 1) ||
           ranges_overlap(out, size, job.old_s, job.old_length + 1) ||
           ranges_overlap(out, size, job.new_s, job.new_length + 1);
}

}  // namespace

void replace_byte(char* text, unsigned char c, unsigned char replacement) {
    active_kernels().replace_bytes(text, {c, c}, replacement);
}

void replace_byte_ignoring_case(char* text, unsigned char c, unsigned char replacement) {
    const unsigned char target = lowercase_byte(c);
    const bytes::LoweringClass replaced = bytes::bytes_lowering_to(target);
    if (replaced.count > 2) {
        replace_lowering_to(text, target, replacement);
    } else if (replaced.count > 0) {
        active_kernels().replace_bytes(text, replaced.pair, replacement);
    }
}

// When the longest result the text could give fits and, that long, overlaps
// no input, the result is built straight away, uncounted; otherwise the
// occurrences are counted first.
ReplaceAll replace_all_ignoring_case(const char* text, const char* old_s, const char* new_s,
                                     char* result, std::size_t max_length) {
    const std::size_t old_length = length(old_s);
    const char* hit = FoldedSearcher(old_s, old_length).next(text);
    if (hit == nullptr) {
        return {0, false};
    }
    Job job{text, 0, old_s, old_length, new_s, length(new_s)};
    if (result != nullptr) {
        std::size_t bound = 0;
        job.text_length = static_cast<std::size_t>(hit - text) + active_kernels().length(hit);
        if (result_bounded(job, max_length, bound) && !overlaps_input(result, bound + 1, job)) {
            return {static_cast<std::size_t>(build_replaced(result, job, hit) - result), true};
        }
    }
    const Occurrences found = count_occurrences(job, hit);
    job.text_length = found.text_length;
    // Every occurrence lies inside the text, so count * old_length <= the
    // text's length; only the inserted bytes can push the result past
    // max_length.
    const std::size_t kept = job.text_length - found.count * old_length;
    if (kept > max_length ||
        (job.new_length != 0 && found.count > (max_length - kept) / job.new_length)) {
        return {0, false};
    }
    const std::size_t result_length = kept + found.count * job.new_length;
    if (result == nullptr) {
        return {result_length, false};
    }
    const std::size_t result_size = result_length + 1;
    if (!overlaps_input(result, result_size, job)) {
        build_replaced(result, job, hit);
        return {result_length, true};
    }
    char* working = runtime::allocate(result_size);
    if (working == nullptr) {
        return {result_length, false};
    }
    build_replaced(working, job, hit);
    std::memcpy(result, working, result_size);
    runtime::release(working);
    return {result_length, true};
}

}  // namespace lorvane::algorithms
