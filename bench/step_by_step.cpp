/*
 * Edits, searches, trims and copies NUL-terminated byte text using plain C library calls. Removal
 * and trimming change the caller's buffer, and the case-insensitive single-character routines
 * first take a lowercased heap copy to test against. Substring removal shares one template that
 * takes the search function as an argument, and istr serves both that template and istrrep. No
 * state is kept between calls; a null text gives null, or 0 from the counting and replacing
 * routines.
 */
#include "bench/step_by_step.h"

#include <strings.h>

#include <cstring>
#include <new>

namespace step_by_step {
namespace {

constexpr const char* kDefaultSet = " \t\n\r";

// Setting bit 0x20 maps an ASCII capital to its small letter, so 'A' (0x41) becomes 'a' (0x61).
// Other bytes pass through unchanged.
unsigned char lower(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? c | 0x20 : c;
}

void lowercase(char* text) {
    for (; *text != '\0'; ++text) {
        *text = static_cast<char>(lower(static_cast<unsigned char>(*text)));
    }
}

char* lowered_copy(const char* text) {
    const std::size_t size = std::strlen(text) + 1;
    char* copy = new (std::nothrow) char[size];
    if (copy == nullptr) {
        return nullptr;
    }
    std::memset(copy, 0, size);
    std::memcpy(copy, text, size);
    lowercase(copy);
    return copy;
}

unsigned char lowered(char c) {
    return lower(static_cast<unsigned char>(c));
}

// strchr also matches the set's own terminator, so a zero `c` counts as a member; callers must
// stop at the end of the text themselves.
bool in_set(const char* set, char c) {
    return std::strchr(set, c) != nullptr;
}

template <typename Find>
char* remove_all(char* text, const char* pattern, Find find) {
    // An empty pattern has to leave here: istr and strstr find it at once, and cutting zero bytes
    // would loop forever.
    if (text == nullptr || pattern == nullptr || *pattern == '\0') {
        return text;
    }
    const std::size_t n = std::strlen(pattern);
    // The search resumes at the cut, not before it. "aababb" less "ab" is cut at index 1 to
    // "aabb", again at index 1 to "ab", and then only "b" is searched, so the newly formed "ab"
    // stays.
    for (char* p = find(text, pattern); p != nullptr; p = find(p, pattern)) {
        std::memmove(p, p + n, std::strlen(p + n) + 1);
    }
    return text;
}

char* zero_filled(std::size_t size) {
    char* buffer = new (std::nothrow) char[size];
    if (buffer != nullptr) {
        std::memset(buffer, 0, size);
    }
    return buffer;
}

}  // namespace

char* istr(const char* text, const char* pattern) {
    if (text == nullptr) {
        return nullptr;
    }
    if (pattern == nullptr || *pattern == '\0') {
        return const_cast<char*>(text);
    }
    const std::size_t n = std::strlen(pattern);
    for (; *text != '\0'; ++text) {
        // The comparison stops at a terminator, so a pattern longer than the remaining text does
        // not read past its end.
        if (strncasecmp(text, pattern, n) == 0) {
            return const_cast<char*>(text);
        }
    }
    return nullptr;
}

char* crem(char* text, char c) {
    if (text == nullptr) {
        return nullptr;
    }
    char* write = text;
    for (const char* read = text; *read != '\0'; ++read) {
        if (*read != c) {
            *write++ = *read;
        }
    }
    *write = '\0';
    return text;
}

char* icrem(char* text, char c) {
    if (text == nullptr) {
        return nullptr;
    }
    char* copy = lowered_copy(text);
    if (copy == nullptr) {
        return nullptr;
    }
    const unsigned char target = lowered(c);
    char* write = text;
    // The copy decides both the match and the end of the loop, while the kept byte comes from
    // `text` in its original case. `write` never passes index i, so text[i] is still unmodified
    // when read.
    for (std::size_t i = 0; copy[i] != '\0'; ++i) {
        if (static_cast<unsigned char>(copy[i]) != target) {
            *write++ = text[i];
        }
    }
    *write = '\0';
    delete[] copy;
    return text;
}

char* strrem(char* text, const char* pattern) {
    return remove_all(text, pattern, [](char* t, const char* p) { return std::strstr(t, p); });
}

char* istrrem(char* text, const char* pattern) {
    return remove_all(text, pattern, istr);
}

char* crep(char* text, char old_c, char new_c) {
    if (text == nullptr) {
        return nullptr;
    }
    // The length is fixed before any write, so a zero `new_c` does not end the loop early.
    const std::size_t end = std::strlen(text);
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == old_c) {
            text[i] = new_c;
        }
    }
    return text;
}

char* icrep(char* text, char old_c, char new_c) {
    if (text == nullptr) {
        return nullptr;
    }
    char* copy = lowered_copy(text);
    if (copy == nullptr) {
        return nullptr;
    }
    const unsigned char target = lowered(old_c);
    for (std::size_t i = 0; copy[i] != '\0'; ++i) {
        if (static_cast<unsigned char>(copy[i]) == target) {
            text[i] = new_c;
        }
    }
    delete[] copy;
    return text;
}

std::int32_t istrrep(const char* text, const char* old_s, const char* new_s, char* result) {
    if (text == nullptr || old_s == nullptr || new_s == nullptr) {
        return 0;
    }
    const auto text_length = static_cast<std::int32_t>(std::strlen(text));
    const auto old_length = static_cast<std::int32_t>(std::strlen(old_s));
    const auto new_length = static_cast<std::int32_t>(std::strlen(new_s));
    if (text_length == 0 || old_length == 0) {
        return 0;
    }
    std::int32_t count = 0;
    // Resuming after the whole match must mirror the replacing loop below, since this count sizes
    // the buffer.
    for (const char* p = istr(text, old_s); p != nullptr; p = istr(p + old_length, old_s)) {
        ++count;
    }
    if (count == 0) {
        return 0;
    }
    // "Tom to TO" with "to" -> "X" gives 9 + (1 - 2) * 3 + 2 = 8: six characters, the terminator
    // and one spare byte.
    const std::int32_t size = text_length + (new_length - old_length) * count + 2;
    char* working = zero_filled(static_cast<std::size_t>(size));
    if (working == nullptr) {
        return 0;
    }
    const char* read = text;
    char* write = working;
    for (const char* q = istr(read, old_s); q != nullptr; q = istr(read, old_s)) {
        std::strncpy(write, read, static_cast<std::size_t>(q - read));
        // strncpy left the piece before the match unterminated; this copy ends it, and the next
        // piece overwrites that terminator.
        std::strcpy(write + (q - read), new_s);
        write += (q - read) + new_length;
        read = q + old_length;
    }
    std::strcpy(write, read);
    // Copying only now, once `text` has been fully read, lets `result` be the text's own buffer.
    if (result != nullptr) {
        std::strcpy(result, working);
    }
    const auto length = static_cast<std::int32_t>(std::strlen(working));
    delete[] working;
    return length;
}

char* ltrim(const char* text, const char* set) {
    if (text == nullptr) {
        return nullptr;
    }
    set = set != nullptr ? set : kDefaultSet;
    while (*text != '\0' && in_set(set, *text)) {
        ++text;
    }
    return const_cast<char*>(text);
}

char* rtrim(char* text, const char* set) {
    if (text == nullptr) {
        return nullptr;
    }
    set = set != nullptr ? set : kDefaultSet;
    const std::size_t end = std::strlen(text);
    // Testing i > 0 first keeps an empty or fully trimmed text from being read at index -1.
    for (std::size_t i = end; i > 0 && in_set(set, text[i - 1]); --i) {
        text[i - 1] = '\0';
    }
    return text;
}

char* trim(char* text, const char* set) {
    // The result may point past the start of the buffer, so keep the original pointer for
    // releasing it.
    return ltrim(rtrim(text, set), set);
}

char* zdup(const char* text) {
    if (text == nullptr) {
        return nullptr;
    }
    const std::size_t length = std::strlen(text);
    // The 16 extra zero bytes also supply the terminator, which the copy below leaves out.
    char* copy = zero_filled(length + 16);
    if (copy != nullptr) {
        std::memcpy(copy, text, length);  // the bounded copy of all `length` bytes
    }
    return copy;
}

char* nzdup(const char* text, std::size_t n) {
    if (text == nullptr) {
        return nullptr;
    }
    char* copy = zero_filled(n + 16);
    if (copy != nullptr) {
        std::strncpy(copy, text, n);
    }
    return copy;
}

std::int32_t ccnt(const char* text, char c) {
    if (text == nullptr) {
        return 0;
    }
    std::int32_t count = 0;
    for (; *text != '\0'; ++text) {
        count += *text == c ? 1 : 0;
    }
    return count;
}

}  // namespace step_by_step
