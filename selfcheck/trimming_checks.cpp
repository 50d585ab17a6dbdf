/*
 * Checks trimming at the left end, the right end and both, with the set of bytes to trim given or
 * null.
 */
#include "checks.h"
#include "textlib/text_routines.h"

namespace lorvane::selfcheck {

void run_trimming_checks(WorkBuffers& buffers) {
    // The set names tab before space, the text starts the other way round: the order must not
    // matter.
    run_text_check(buffers, "_tcsltrim", " \tThe woods are lovely, dark and deep.", nullptr,
                   "The woods are lovely, dark and deep.",
                   [](WorkBuffers& b) { return _tcsltrim(b.subject, "\t "); });
    // A null set must still take the tab and three spaces at the end, while the leading blanks
    // stay.
    run_text_check(buffers, "_tcsrtrim", " \tThe woods are lovely, dark and deep.\t   ", nullptr,
                   " \tThe woods are lovely, dark and deep.",
                   [](WorkBuffers& b) { return _tcsrtrim(b.subject, nullptr); });
    run_text_check(buffers, "_tcstrim", "    \tThe woods are lovely, dark and deep.\t   ", nullptr,
                   "The woods are lovely, dark and deep.",
                   [](WorkBuffers& b) { return _tcstrim(b.subject, nullptr); });
}

}  // namespace lorvane::selfcheck
