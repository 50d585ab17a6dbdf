/*
 * Builds both kinds of copy through padded_copy, whose null on failed allocation reaches the
 * caller, and leaves counting to the active kernel.
 */
#include "algorithms/duplication_counting.h"

#include <cstring>

#include "kernels/dispatch.h"
#include "runtime/runtime_text.h"

namespace lorvane::algorithms {
namespace {

char* padded_copy(const char* text, std::size_t copied, std::size_t capacity) {
    char* copy = runtime::allocate(capacity + kZeroPadding);
    if (copy == nullptr) {
        return nullptr;
    }
    std::memcpy(copy, text, copied);
    // `copied` must not exceed `capacity`, or the subtraction wraps. A 3-byte text with n = 9 gets
    // 9 - 3 + 16 = 22 zeros.
    std::memset(copy + copied, 0, capacity - copied + kZeroPadding);
    return copy;
}

}  // namespace

char* duplicate_padded(const char* text) {
    const std::size_t text_length = kernels::active_kernels().length(text);
    return padded_copy(text, text_length, text_length);
}

char* duplicate_prefix_padded(const char* text, std::size_t n) {
    // strnlen looks at no more than `n` bytes, so the text needs no terminator within them.
    return padded_copy(text, strnlen(text, n), n);
}

std::size_t count_byte(const char* text, unsigned char c) {
    return kernels::active_kernels().count_byte(text, c);
}

}  // namespace lorvane::algorithms
