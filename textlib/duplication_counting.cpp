// _tcszdup, _tcsnzdup, _tcsccnt and lorvane_free.
#include <cstdint>
#include <cstring>

#include "textlib/kernels/dispatch.h"
#include "textlib/runtime_text.h"
#include "textlib/text_routines.h"

namespace {

// Every duplicate is followed by at least this many zero bytes.
constexpr std::size_t kZeroPadding = 16;

// A buffer of `capacity` + kZeroPadding bytes: the first `copied` bytes of
// `text` (at most `capacity`), then zeros.
char* padded_copy(const char* text, std::size_t copied, std::size_t capacity) {
    char* copy = lorvane::runtime::allocate(capacity + kZeroPadding);
    if (copy == nullptr) {
        return nullptr;
    }
    std::memcpy(copy, text, copied);
    std::memset(copy + copied, 0, capacity - copied + kZeroPadding);
    return copy;
}

}  // namespace

extern "C" {

char* _tcszdup(const char* text) {
    if (text == nullptr) {
        return nullptr;
    }
    const std::size_t text_length = lorvane::kernels::active_kernels().length(text);
    return padded_copy(text, text_length, text_length);
}

char* _tcsnzdup(const char* text, size_t n) {
    if (text == nullptr || n > SIZE_MAX - kZeroPadding) {
        return nullptr;
    }
    return padded_copy(text, strnlen(text, n), n);
}

int32_t _tcsccnt(const char* text, char c) {
    if (text == nullptr || c == '\0') {
        return 0;
    }
    const std::size_t count =
        lorvane::kernels::active_kernels().count_byte(text, static_cast<unsigned char>(c));
    return count > INT32_MAX ? INT32_MAX : static_cast<int32_t>(count);
}

void lorvane_free(char* duplicate) {
    lorvane::runtime::release(duplicate);
}

}  // extern "C"
