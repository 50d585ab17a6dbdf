// Substring search shared by the search, removal and replacement routines.
//
// A Searcher finds the occurrences of one pattern in one text, left to right.
// It first runs the probe scan of the kernels in use: the pattern's rarest
// byte (for text) alone, in both cases, tested with the terminator in one
// pass. When that byte turns up too often, it moves to the pair scan: two
// bytes of the pattern tested at 64 start positions at once. Both scans rule
// out most candidates by the pattern's first bytes before returning; each
// candidate left is verified byte by byte. When verification costs more than
// a few times the length scanned (a text and pattern built of one repeated
// letter, say), it hands the rest of the text to a Two-Way search, which is
// linear on every input. So the whole search, across every call of next(),
// costs time linear in the text's length plus the pattern's.
#ifndef LORVANE_SEARCH_SEARCHER_H_
#define LORVANE_SEARCH_SEARCHER_H_

#include <cstddef>
#include <cstdint>

#include "kernels/kernel_set.h"

namespace lorvane::search {

using kernels::CandidateFilter;
using kernels::KernelSet;

// kFolded: compare under runtime::fold_ascii ('A'..'Z' match 'a'..'z'; every
// other byte only itself); otherwise bytes must be equal.
template <bool kFolded>
class Searcher {
  public:
    // `pattern` holds `pattern_length` >= 1 bytes, none of them zero; it must
    // outlive the searcher.
    Searcher(const char* pattern, std::size_t pattern_length);

    // The first occurrence that starts at or after `from`, or null when the
    // text ends first. Calls on one text pass non-decreasing `from` values.
    const char* next(const char* from);

  private:
    bool matches_at(const char* p);
    bool word_matches_at(const char* p) const;
    bool passes_filter(const char* p) const;
    bool verification_too_costly(const char* p) const;
    const char* next_in_tail(const char* from);
    const char* two_way_next(const char* from);
    bool text_holds(const char* p, std::size_t count);
    void prepare_two_way();
    void next_stage();

    const char* pattern_;
    std::size_t length_;
    // A pattern of up to 8 bytes, keyed, as one little-endian word, and the
    // mask of its bytes.
    std::uint64_t word_ = 0;
    std::uint64_t word_mask_ = 0;
    CandidateFilter filter_;
    // The byte that takes the other byte's place in the last stage.
    kernels::FilterByte neighbour_;
    const KernelSet& kernels_;

    // Candidate scan state: `mask_` marks untested candidates from `base_`,
    // `matched_` those the scan found to match; positions before `resume_`
    // need no scan.
    const char* origin_ = nullptr;
    const char* base_ = nullptr;
    std::uint64_t mask_ = 0;
    std::uint64_t matched_ = 0;
    const char* resume_ = nullptr;
    std::size_t verified_bytes_ = 0;
    // Which scan finds candidates; see next_stage().
    enum class Stage { kProbe, kPair, kLastPair };
    Stage stage_ = Stage::kProbe;
    // Where the stage began, and the candidates its scans have ruled out.
    const char* stage_start_ = nullptr;
    std::size_t misses_ = 0;

    // The text's terminator once found, and how far the text is known to run
    // without one.
    const char* end_ = nullptr;
    const char* clear_until_ = nullptr;

    bool two_way_ = false;
    std::size_t critical_ = 0;
    std::size_t period_ = 0;
    bool periodic_ = false;
};

extern template class Searcher<true>;
extern template class Searcher<false>;

using FoldedSearcher = Searcher<true>;
using ExactSearcher = Searcher<false>;

}  // namespace lorvane::search

#endif  // LORVANE_SEARCH_SEARCHER_H_
