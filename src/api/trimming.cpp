// _tcsltrim, _tcsrtrim and _tcstrim.
#include "algorithms/trimming.h"
#include "textlib/text_routines.h"

extern "C" {

// Writes nothing: the result points into `text` at its first non-member, so it may not be the
// pointer to free.
char* _tcsltrim(const char* text, const char* set) {
    if (text == nullptr) {
        return nullptr;
    }
    return const_cast<char*>(lorvane::algorithms::skip_leading_members(text, set));
}

char* _tcsrtrim(char* text, const char* set) {
    if (text != nullptr) {
        lorvane::algorithms::zero_trailing_members(text, set);
    }
    return text;
}

char* _tcstrim(char* text, const char* set) {
    // Trimming the end first lets the second pass read the shortened text: with the default set, "
    // x " becomes " x" in place and the result points at "x". A null text comes back null from
    // both.
    return _tcsltrim(_tcsrtrim(text, set), set);
}

}  // extern "C"
