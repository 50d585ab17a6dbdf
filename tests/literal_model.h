// Slow versions of the substring search, removal and replacement, written
// step by step as the routines are described: every search restarts at the
// cut, every cut moves the whole remainder and its terminator down. The fast
// routines must agree with them byte for byte on any text.
#ifndef LORVANE_TESTS_LITERAL_MODEL_H_
#define LORVANE_TESTS_LITERAL_MODEL_H_

#include <cstddef>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

namespace lorvane::testing {

enum class Case { kKept, kIgnored };

// Only 'A'..'Z' fold, whatever the signedness of char.
inline bool same_byte(char a, char b, Case mode) {
    const auto fold = [mode](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return mode == Case::kIgnored && byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte;
    };
    return fold(a) == fold(b);
}

// First occurrence of the non-empty `pattern` at or after `text`, or null.
inline const char* literal_find(const char* text, const char* pattern, Case mode) {
    const std::size_t n = std::strlen(pattern);
    for (; *text != '\0'; ++text) {
        std::size_t matched = 0;
        while (matched < n && same_byte(text[matched], pattern[matched], mode)) {
            ++matched;
        }
        if (matched == n) {
            return text;
        }
    }
    return nullptr;
}

// Cuts every occurrence of the non-empty `pattern` by moving the remainder,
// terminator included, down over it, and searches again from the cut.
inline void literal_remove(char* text, const char* pattern, Case mode) {
    const std::size_t n = std::strlen(pattern);
    for (char* cut = const_cast<char*>(literal_find(text, pattern, mode)); cut != nullptr;
         cut = const_cast<char*>(literal_find(cut, pattern, mode))) {
        std::memmove(cut, cut + n, std::strlen(cut + n) + 1);
    }
}

// `text` with every case-ignored occurrence of the non-empty `old_s` replaced
// by `new_s`, each search resuming after the previous occurrence.
inline std::string literal_replace(const std::string& text, const std::string& old_s,
                                   const std::string& new_s) {
    std::string result;
    const char* read = text.c_str();
    for (const char* hit; (hit = literal_find(read, old_s.c_str(), Case::kIgnored)) != nullptr;
         read = hit + old_s.size()) {
        result.append(read, hit).append(new_s);
    }
    return result.append(read);
}

// Up to `max_length` bytes drawn from `alphabet`; at least `min_length`.
inline std::string random_text(std::mt19937& rng, std::string_view alphabet, std::size_t min_length,
                               std::size_t max_length) {
    std::uniform_int_distribution<std::size_t> length(min_length, max_length);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string text(length(rng), '\0');
    for (char& c : text) {
        c = alphabet[pick(rng)];
    }
    return text;
}

}  // namespace lorvane::testing

#endif  // LORVANE_TESTS_LITERAL_MODEL_H_
