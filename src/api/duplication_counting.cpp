// _tcszdup, _tcsnzdup, _tcsccnt and lorvane_free.
#include <cstdint>

#include "algorithms/duplication_counting.h"
#include "runtime/runtime_text.h"
#include "textlib/text_routines.h"

using lorvane::algorithms::kZeroPadding;

extern "C" {

char* _tcszdup(const char* text) {
    return text != nullptr ? lorvane::algorithms::duplicate_padded(text) : nullptr;
}

char* _tcsnzdup(const char* text, size_t n) {
    // Keeps n + kZeroPadding within size_t, so a huge n gives null instead of a sum that wraps to
    // a small size.
    if (text == nullptr || n > SIZE_MAX - kZeroPadding) {
        return nullptr;
    }
    return lorvane::algorithms::duplicate_prefix_padded(text, n);
}

int32_t _tcsccnt(const char* text, char c) {
    // A zero `c` could only match the terminator, which is not part of the text, so its count is
    // 0.
    if (text == nullptr || c == '\0') {
        return 0;
    }
    const std::size_t count = lorvane::algorithms::count_byte(text, static_cast<unsigned char>(c));
    // The count saturates: 2147483648 occurrences report 2147483647, where a plain cast would turn
    // negative.
    return count > INT32_MAX ? INT32_MAX : static_cast<int32_t>(count);
}

void lorvane_free(char* duplicate) {
    lorvane::runtime::release(duplicate);
}

}  // extern "C"
