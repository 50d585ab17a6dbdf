/* The C form of first_call_without_memory.cpp: from the start of main,
 * malloc, calloc and realloc fail, so every allocation layered on them fails
 * too, the C++ runtime's included. Before main they pass to glibc's own, so
 * that the runtimes start as they would in any process. */
#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include "textlib/text_routines.h"

#if defined(__GLIBC__)
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void __libc_free(void* block);

static int memory_exhausted;

void* malloc(size_t size) {
    return memory_exhausted ? NULL : __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
    return memory_exhausted ? NULL : __libc_calloc(count, size);
}

void* realloc(void* block, size_t size) {
    return memory_exhausted ? NULL : __libc_realloc(block, size);
}

void free(void* block) {
    __libc_free(block);
}

int main(void) {
    char text[16] = "banana";
    memory_exhausted = 1;
    if (_tcsccnt("banana", 'a') != 3) {
        return 1;
    }
    if (_tcszdup("banana") != NULL || _tcsnzdup("banana", 3) != NULL) {
        return 2;
    }
    if (_tcsistrrep(text, "an", "AN", text) != 0 || strcmp(text, "banana") != 0) {
        return 3;
    }
    return 0;
}
#else
/* Without glibc's own entry points there is no allocator to pass to. */
int main(void) {
    return 77;
}
#endif
