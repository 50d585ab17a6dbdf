/*
 * Wraps strlen and the array forms of new and delete, which must stay paired for every buffer.
 */
#include "runtime/runtime_text.h"

#include <cstring>
#include <new>

namespace lorvane::runtime {

std::size_t length(const char* text) {
    return std::strlen(text);
}

char* allocate(std::size_t size) noexcept {
    return new (std::nothrow) char[size];
}

void release(char* buffer) noexcept {
    delete[] buffer;
}

}  // namespace lorvane::runtime
