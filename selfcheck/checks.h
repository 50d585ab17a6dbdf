// The four blocks of checks, run in this order.
#ifndef LORVANE_SELFCHECK_CHECKS_H_
#define LORVANE_SELFCHECK_CHECKS_H_

#include "check_report.h"

namespace lorvane::selfcheck {

// The subjects shared by several blocks.
inline constexpr const char* kTwoSentences =
    "The woods are lovely, dark and deep.  But I have promises to keep.";
inline constexpr const char* kThreeSentences =
    "The woods are lovely, dark and deep.  But I have promises to keep. And miles to go "
    "before I sleep.";

void run_search_removal_checks(WorkBuffers& buffers);
void run_replacement_checks(WorkBuffers& buffers);
void run_trimming_checks(WorkBuffers& buffers);
void run_duplication_counting_checks(WorkBuffers& buffers);

}  // namespace lorvane::selfcheck

#endif  // LORVANE_SELFCHECK_CHECKS_H_
