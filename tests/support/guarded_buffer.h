// Memory that makes a read or write just outside a text fault at once: a run
// of read-write pages with an inaccessible page on each side. A text laid at
// the run's end has its terminator as the last byte before a guard page; one
// laid at the run's start has its first byte right after the other guard.
#ifndef LORVANE_TESTS_SUPPORT_GUARDED_BUFFER_H_
#define LORVANE_TESTS_SUPPORT_GUARDED_BUFFER_H_

#include <cstddef>

namespace lorvane::testing {

class GuardedBuffer {
  public:
    // At least `capacity` usable bytes; aborts when the pages cannot be had.
    explicit GuardedBuffer(std::size_t capacity);
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;
    ~GuardedBuffer();

    // Grows the usable run to at least `capacity` bytes; its bytes are lost.
    void reserve(std::size_t capacity);

    std::size_t capacity() const { return capacity_; }
    // The first usable byte (page aligned) and one past the last.
    char* begin() const { return usable_; }
    char* end() const { return usable_ + capacity_; }

  private:
    void map(std::size_t capacity);
    void unmap();

    char* mapping_ = nullptr;
    std::size_t mapping_size_ = 0;
    char* usable_ = nullptr;
    std::size_t capacity_ = 0;
};

}  // namespace lorvane::testing

#endif  // LORVANE_TESTS_SUPPORT_GUARDED_BUFFER_H_
