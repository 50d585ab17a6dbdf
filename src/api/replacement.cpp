// _tcscrep, _tcsicrep and _tcsistrrep.
#include <cstdint>

#include "algorithms/replacement.h"
#include "textlib/text_routines.h"

extern "C" {

char* _tcscrep(char* text, char old_c, char new_c) {
    // replace_byte requires a non-zero byte to look for. A zero `new_c` does pass: the text then
    // ends at the first match, and later matches up to the old terminator are overwritten too.
    if (text != nullptr && old_c != '\0') {
        lorvane::algorithms::replace_byte(text, static_cast<unsigned char>(old_c),
                                          static_cast<unsigned char>(new_c));
    }
    return text;
}

char* _tcsicrep(char* text, char old_c, char new_c) {
    if (text != nullptr && old_c != '\0') {
        lorvane::algorithms::replace_byte_ignoring_case(text, static_cast<unsigned char>(old_c),
                                                        static_cast<unsigned char>(new_c));
    }
    return text;
}

// Returns the length of the result, also when `result` is null and only the length is wanted. 0
// covers an empty or null input, no occurrence, and a result longer than INT32_MAX.
int32_t _tcsistrrep(const char* text, const char* old_s, const char* new_s, char* result) {
    if (text == nullptr || old_s == nullptr || new_s == nullptr || *text == '\0' ||
        *old_s == '\0') {
        return 0;
    }
    const lorvane::algorithms::ReplaceAll replaced = lorvane::algorithms::replace_all_ignoring_case(
        text, old_s, new_s, result, static_cast<std::size_t>(INT32_MAX));
    // A result that could not be written, for want of memory, reports 0.
    if (result != nullptr && !replaced.written) {
        return 0;
    }
    // The limit passed above makes this narrowing lossless.
    return static_cast<int32_t>(replaced.length);
}

}  // extern "C"
