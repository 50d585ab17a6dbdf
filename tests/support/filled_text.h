// Test helpers: a text held inside a larger buffer of known filler bytes, so a
// check sees every byte a routine writes and every byte it leaves alone, before
// the text and past its terminator.
#ifndef LORVANE_TESTS_SUPPORT_FILLED_TEXT_H_
#define LORVANE_TESTS_SUPPORT_FILLED_TEXT_H_

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace lorvane::testing {

// Never part of a text under test.
inline constexpr char kFiller = '#';

class FilledText {
  public:
    // `text` (no NUL inside) and its terminator, then `spare` filler bytes.
    explicit FilledText(std::string_view text, std::size_t spare = 8) : bytes_(kMargin, kFiller) {
        bytes_.append(text);
        bytes_.push_back('\0');
        bytes_.append(spare, kFiller);
    }

    // A buffer of `size` filler bytes and no text, for routines that write one.
    static FilledText blank(std::size_t size) {
        FilledText buffer("", 0);
        buffer.bytes_.assign(kMargin + size, kFiller);
        return buffer;
    }

    char* text() { return bytes_.data() + kMargin; }

    // The whole buffer, the margin before the text included.
    const std::string& bytes() const { return bytes_; }

    // What bytes() holds when the text area starts with `head` and every
    // other byte is still filler.
    std::string with(std::string_view head) const {
        std::string image(kMargin, kFiller);
        image.append(head);
        image.resize(bytes_.size(), kFiller);
        return image;
    }

  private:
    static constexpr std::size_t kMargin = 4;

    std::string bytes_;
};

// A text for trace messages, with escapes for NUL and high bytes.
inline std::string shown(const char* text) {
    return text == nullptr ? "null" : ::testing::PrintToString(std::string(text));
}

}  // namespace lorvane::testing

#endif  // LORVANE_TESTS_SUPPORT_FILLED_TEXT_H_
