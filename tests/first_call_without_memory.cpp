// A process in which no allocation ever succeeds: every operator new throws,
// every nothrow one returns null, from before main on. The library's first
// call chooses its kernels; that must not allocate, and nothing may throw out
// of any routine. A failure is the exit status; an escaped exception aborts.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "textlib/text_routines.h"

void* operator new(std::size_t) {
    throw std::bad_alloc();
}
void* operator new[](std::size_t) {
    throw std::bad_alloc();
}
void* operator new(std::size_t, const std::nothrow_t&) noexcept {
    return nullptr;
}
void* operator new[](std::size_t, const std::nothrow_t&) noexcept {
    return nullptr;
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}

namespace {

int failures = 0;

void expect(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "failed: %s\n", what);
        ++failures;
    }
}

}  // namespace

int main() {
    expect(_tcsccnt("banana", 'a') == 3, "the first call counts");
    expect(_tcszdup("banana") == nullptr, "_tcszdup gives null");
    expect(_tcsnzdup("banana", 3) == nullptr, "_tcsnzdup gives null");
    // A result buffer that overlaps the text needs a working copy.
    char text[16] = "banana";
    expect(_tcsistrrep(text, "an", "AN", text) == 0, "_tcsistrrep into its own text gives 0");
    expect(std::strcmp(text, "banana") == 0, "_tcsistrrep wrote nothing");
    char other[] = "The woods";
    expect(_tcsistr(other, "WOODS") == other + 4, "_tcsistr still finds");
    return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
