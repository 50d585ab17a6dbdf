/*
 * Maps one block of inaccessible pages and then opens all but its first and last page, which stay
 * behind as guards. The platform branches supply the same four page helpers, so the class code is
 * shared. Any refused system call in them that is checked ends the process through fail(), so
 * callers get no error to handle.
 */
#include "support/guarded_buffer.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>

namespace lorvane::testing {

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "GuardedBuffer: %s failed\n", what);
    std::abort();
}

#ifdef _WIN32
std::size_t page_size() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwPageSize;
}

char* inaccessible_pages(std::size_t size) {
    // The pages are committed at once, though inaccessible, because VirtualProtect can only change
    // committed pages.
    void* pages = VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_NOACCESS);
    if (pages == nullptr) {
        fail("VirtualAlloc");
    }
    return static_cast<char*>(pages);
}

void make_accessible(char* pages, std::size_t size) {
    DWORD previous;
    if (VirtualProtect(pages, size, PAGE_READWRITE, &previous) == 0) {
        fail("VirtualProtect");
    }
}

void release_pages(char* pages, std::size_t /*size*/) {
    // MEM_RELEASE demands a size of 0 and the address VirtualAlloc returned, so the whole mapping
    // goes at once.
    if (VirtualFree(pages, 0, MEM_RELEASE) == 0) {
        fail("VirtualFree");
    }
}
#else
std::size_t page_size() {
    return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

char* inaccessible_pages(std::size_t size) {
    void* pages = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) {
        fail("mmap");
    }
    return static_cast<char*>(pages);
}

void make_accessible(char* pages, std::size_t size) {
    if (mprotect(pages, size, PROT_READ | PROT_WRITE) != 0) {
        fail("mprotect");
    }
}

void release_pages(char* pages, std::size_t size) {
    if (munmap(pages, size) != 0) {
        fail("munmap");
    }
}
#endif

}  // namespace

GuardedBuffer::GuardedBuffer(std::size_t capacity) {
    map(capacity);
}

GuardedBuffer::~GuardedBuffer() {
    unmap();
}

void GuardedBuffer::reserve(std::size_t capacity) {
    // A request that already fits keeps the mapping, its addresses and its bytes.
    if (capacity > capacity_) {
        unmap();
        map(capacity);
    }
}

void GuardedBuffer::map(std::size_t capacity) {
    const std::size_t page = page_size();
    // Whole pages only, and at least one. With 4096-byte pages, 5000 becomes 8192, and the mapping
    // with its guards takes 16384.
    capacity_ = capacity == 0 ? page : (capacity + page - 1) / page * page;
    mapping_size_ = capacity_ + 2 * page;
    mapping_ = inaccessible_pages(mapping_size_);
    usable_ = mapping_ + page;
    make_accessible(usable_, capacity_);
}

void GuardedBuffer::unmap() {
    if (mapping_ != nullptr) {
        release_pages(mapping_, mapping_size_);
    }
    mapping_ = nullptr;
}

}  // namespace lorvane::testing
