// A set of byte values, built once per call so that membership costs one
// lookup whatever the size of the set text.
#ifndef LORVANE_BYTES_BYTE_SET_H_
#define LORVANE_BYTES_BYTE_SET_H_

#include <cstdint>

namespace lorvane::bytes {

class ByteSet {
  public:
    // The members are the bytes of `members`, a NUL-terminated text.
    explicit ByteSet(const char* members) {
        for (; *members != '\0'; ++members) {
            const auto b = static_cast<unsigned char>(*members);
            words_[b >> 6] |= std::uint64_t{1} << (b & 63);
        }
    }

    bool contains(unsigned char b) const { return ((words_[b >> 6] >> (b & 63)) & 1) != 0; }

  private:
    std::uint64_t words_[4] = {0, 0, 0, 0};
};

}  // namespace lorvane::bytes

#endif  // LORVANE_BYTES_BYTE_SET_H_
