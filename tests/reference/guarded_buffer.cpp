/*
 * Keeps a block of whole read-write pages between two inaccessible ones, so an access just outside
 * it faults at once. The constructor maps, the destructor unmaps, and reserve() maps afresh only
 * to grow, which drops the old contents and makes earlier pointers stale.
 */
#include "tests/reference/guarded_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace lorvane::testing {

namespace {

std::size_t page_size() {
    return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

[[noreturn]] void fail(const char* what) {
    std::perror(what);
    std::abort();
}

}  // namespace

GuardedBuffer::GuardedBuffer(std::size_t capacity) {
    map(capacity);
}

GuardedBuffer::~GuardedBuffer() {
    unmap();
}

void GuardedBuffer::reserve(std::size_t capacity) {
    if (capacity > capacity_) {
        unmap();
        map(capacity);
    }
}

void GuardedBuffer::map(std::size_t capacity) {
    const std::size_t page = page_size();
    // Rounds up to whole pages: with 4096-byte pages, 100 becomes 4096 and 4097 becomes 8192.
    capacity_ = (capacity + page - 1) / page * page;
    if (capacity_ == 0) {
        capacity_ = page;
    }
    mapping_size_ = capacity_ + 2 * page;
    void* mapping = mmap(nullptr, mapping_size_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) {
        fail("mmap");
    }
    mapping_ = static_cast<char*>(mapping);
    usable_ = mapping_ + page;
    // Opens only the middle; the first and last pages stay PROT_NONE.
    if (mprotect(usable_, capacity_, PROT_READ | PROT_WRITE) != 0) {
        fail("mprotect");
    }
}

void GuardedBuffer::unmap() {
    if (mapping_ != nullptr && munmap(mapping_, mapping_size_) != 0) {
        fail("munmap");
    }
    mapping_ = nullptr;
}

}  // namespace lorvane::testing
