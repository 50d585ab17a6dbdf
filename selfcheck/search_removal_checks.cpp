/*
 * Checks the search and the four removals by the text at the pointer each returns. run_text_check
 * loads the subject anew for every check, so what a removal did to it cannot reach the next one.
 */
#include "checks.h"
#include "textlib/text_routines.h"

namespace lorvane::selfcheck {

void run_search_removal_checks(WorkBuffers& buffers) {
    run_text_check(buffers, "_tcsistr", kTwoSentences, "woods",
                   "woods are lovely, dark and deep.  But I have promises to keep.",
                   [](WorkBuffers& b) { return _tcsistr(b.subject, b.auxiliary); });
    run_text_check(buffers, "_tcscrem", kTwoSentences, nullptr,
                   "he woods are lovely, dark and deep.  But I have promises to keep.",
                   [](WorkBuffers& b) { return _tcscrem(b.subject, 'T'); });
    // Three bytes go, from "The", "But" and "to"; with case kept, the check above loses just the
    // first.
    run_text_check(buffers, "_tcsicrem", kTwoSentences, nullptr,
                   "he woods are lovely, dark and deep.  Bu I have promises o keep.",
                   [](WorkBuffers& b) { return _tcsicrem(b.subject, 't'); });
    run_text_check(buffers, "_tcsstrrem", kThreeSentences, "And",
                   "The woods are lovely, dark and deep.  But I have promises to keep.  miles to "
                   "go before I sleep.",
                   [](WorkBuffers& b) { return _tcsstrrem(b.subject, b.auxiliary); });
    // Both "and" and "And" go, each leaving its two neighbouring spaces; the case-sensitive check
    // above keeps "and".
    run_text_check(buffers, "_tcsistrrem", kThreeSentences, "And",
                   "The woods are lovely, dark  deep.  But I have promises to keep.  miles to go "
                   "before I sleep.",
                   [](WorkBuffers& b) { return _tcsistrrem(b.subject, b.auxiliary); });
}

}  // namespace lorvane::selfcheck
