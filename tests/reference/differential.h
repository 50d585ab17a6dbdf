// Runs the library's routines and the reference model side by side on the
// same inputs and describes every difference: the answer (a returned pointer
// as an offset into its text), every byte of the text's buffer up to its old
// terminator, the guard bytes before and after it, and any result buffer.
// Each text is laid in a GuardedBuffer, so a read or write outside its pages
// faults at once.
// Shared by the differential test and the fuzz targets; not thread-safe.
#ifndef LORVANE_TESTS_REFERENCE_DIFFERENTIAL_H_
#define LORVANE_TESTS_REFERENCE_DIFFERENTIAL_H_

#include <cstddef>
#include <optional>
#include <string>

namespace lorvane::testing {

// The arguments of one case; each routine takes those it needs. A missing
// text is passed as a null pointer.
struct Inputs {
    std::optional<std::string> text;
    std::optional<std::string> pattern;      // also the old substring and the set
    std::optional<std::string> replacement;  // the new substring
    char c = 'a';                            // also the old character
    char new_c = 'b';
    std::size_t n = 0;  // the count of _tcsnzdup
};

enum class Placement {
    kAligned,      // first byte `alignment` bytes into a page, guard bytes around
    kAfterGuard,   // first byte right after an inaccessible page, guard bytes after
    kBeforeGuard,  // last byte (the terminator) right before an inaccessible page,
                   // guard bytes before
};

struct Where {
    Placement placement = Placement::kAligned;
    unsigned alignment = 0;  // 0..63, for kAligned
};

enum class Family { kSearchRemoval, kReplacement, kTrimming, kDuplicationCounting };

// Every routine of `family` on `inputs` laid out as `where` says. Empty when
// the library and the model agree, else one line per difference.
std::string compare_family(Family family, const Inputs& inputs, const Where& where);

// Printable form of a text: bytes outside ' '..'~' and the quote and
// backslash are escaped as \xHH.
std::string quoted(const std::optional<std::string>& text);

}  // namespace lorvane::testing

#endif  // LORVANE_TESTS_REFERENCE_DIFFERENTIAL_H_
