/*
 * Checks the replacement of a byte, with case kept and ignored, and of a substring. The byte
 * routines return the text and fit run_text_check; _tcsistrrep returns a length and fills a result
 * buffer, so check_substring_replacement judges both. Its three sub-checks share one loaded
 * subject, which must stay unchanged between them: results go to the auxiliary buffer.
 */
#include <cstdint>
#include <cstring>

#include "checks.h"
#include "textlib/text_routines.h"

namespace lorvane::selfcheck {

namespace {

constexpr const char* kName = "_tcsistrrep";

// One sub-check: the length with a null result buffer (unless `result_only`),
// then the length and text with the auxiliary buffer as the result buffer.
void check_substring_replacement(WorkBuffers& buffers, const char* old_s, const char* new_s,
                                 std::int32_t expected_length, const char* expected,
                                 bool result_only) {
    load(buffers.expected, expected);
    if (!result_only) {
        // A null result buffer asks for the length alone; the ending of three spaces keeps both
        // outcomes on one line.
        const std::int32_t measured = _tcsistrrep(buffers.subject, old_s, new_s, nullptr);
        report_pass_fail(kName, measured == expected_length, "   ");
    }
    const std::int32_t written = _tcsistrrep(buffers.subject, old_s, new_s, buffers.auxiliary);
    report_pass_fail(
        kName, written == expected_length && std::strcmp(buffers.auxiliary, buffers.expected) == 0);
}

}  // namespace

void run_replacement_checks(WorkBuffers& buffers) {
    run_text_check(buffers, "_tcscrep", kThreeSentences, nullptr,
                   "The woods are lovely, dark and deep.  But I have promises to keep. Znd miles "
                   "to go before I sleep.",
                   [](WorkBuffers& b) { return _tcscrep(b.subject, 'A', 'Z'); });
    // Five bytes change, in "are", "dark", "and", "have" and "And"; the case-sensitive check above
    // changes just the last.
    run_text_check(buffers, "_tcsicrep", kThreeSentences, nullptr,
                   "The woods Zre lovely, dZrk Znd deep.  But I hZve promises to keep. Znd miles "
                   "to go before I sleep.",
                   [](WorkBuffers& b) { return _tcsicrep(b.subject, 'A', 'Z'); });

    print_heading(kName);
    load(buffers.subject, kThreeSentences);
    const auto length = static_cast<std::int32_t>(std::strlen(buffers.subject));
    // "to" occurs twice and gains one byte each time: 2 * 1 = 2.
    check_substring_replacement(buffers, "TO", "TOO", length + 2,
                                "The woods are lovely, dark and deep.  But I have promises TOO "
                                "keep. And miles TOO go before I sleep.",
                                false);
    // Plain print, because the newline that print_heading starts with would leave a blank line
    // between sub-checks.
    print("Testing _tcsistrrep...  ");
    // "deep", "keep" and "sleep" each swap three bytes for one: 3 * -2 = -6.
    check_substring_replacement(buffers, "eep", "z", length - 6,
                                "The woods are lovely, dark and dz.  But I have promises to kz. "
                                "And miles to go before I slz.",
                                false);
    print("Testing _tcsistrrep...  ");
    // "and" and "And" take 2 * 3 = 6 bytes with them; the spaces around them stay, hence the
    // double spaces.
    check_substring_replacement(buffers, "and", "", length - 6,
                                "The woods are lovely, dark  deep.  But I have promises to keep.  "
                                "miles to go before I sleep.",
                                true);
}

}  // namespace lorvane::selfcheck
