#include "reference/reference_model.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <new>

#ifdef _WIN32
#include <windows.h>
#endif

namespace lorvane::reference {

namespace {

// ---- Primitives ------------------------------------------------------------

std::size_t length(const char* text) {
    return std::strlen(text);
}

// The source and its terminator, byte by byte from the first, so the
// destination may lie before the source inside the same text.
void copy(char* destination, const char* source) {
    do {
        *destination++ = *source;
    } while (*source++ != '\0');
}

char* find(const char* text, const char* pattern) {
    return const_cast<char*>(std::strstr(text, pattern));
}

unsigned char fold_ascii(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 'A' && b <= 'Z' ? static_cast<unsigned char>(b - 'A' + 'a') : b;
}

// 0 when the first n bytes of a and b agree under ASCII folding; a
// terminator ends the comparison, equal only when both end there.
int compare_folded(const char* a, const char* b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (fold_ascii(a[i]) != fold_ascii(b[i])) {
            return 1;
        }
        if (a[i] == '\0') {
            return 0;
        }
    }
    return 0;
}

// As strncpy: up to n bytes of the source, stopping at its terminator, the
// rest of the n bytes zeroed; no terminator beyond the n bytes.
void copy_bounded(char* destination, const char* source, std::size_t n) {
    std::size_t i = 0;
    for (; i < n && source[i] != '\0'; ++i) {
        destination[i] = source[i];
    }
    for (; i < n; ++i) {
        destination[i] = '\0';
    }
}

bool in_set(const char* set, char c) {
    return std::strchr(set, c) != nullptr;
}

#ifdef _WIN32
// The case table a Windows runtime builds at start for the ANSI code page:
// each byte the system types as uppercase, lowered by the system's mapping.
const std::array<unsigned char, 256> kLowercase = []() noexcept {
    std::array<unsigned char, 256> table{};
    for (int b = 0; b < 256; ++b) {
        const char upper = static_cast<char>(b);
        WORD type = 0;
        char lower = upper;
        if (GetStringTypeA(LOCALE_SYSTEM_DEFAULT, CT_CTYPE1, &upper, 1, &type) == 0 ||
            (type & C1_UPPER) == 0 ||
            LCMapStringA(LOCALE_SYSTEM_DEFAULT, LCMAP_LOWERCASE, &upper, 1, &lower, 1) != 1) {
            lower = upper;
        }
        table[b] = static_cast<unsigned char>(lower);
    }
    return table;
}();
#else
// The case table of a platform without an ANSI code page: plain ASCII.
const std::array<unsigned char, 256> kLowercase = []() noexcept {
    std::array<unsigned char, 256> table{};
    for (int b = 0; b < 256; ++b) {
        table[b] = static_cast<unsigned char>(b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b);
    }
    return table;
}();
#endif

void lowercase(char* text) {
    for (; *text != '\0'; ++text) {
        *text = static_cast<char>(kLowercase[static_cast<unsigned char>(*text)]);
    }
}

char* allocate_zeroed(std::size_t size) {
    char* buffer = new (std::nothrow) char[size];
    if (buffer != nullptr) {
        std::memset(buffer, 0, size);
    }
    return buffer;
}

void release(char* buffer) {
    delete[] buffer;
}

// ---- Shared steps ----------------------------------------------------------

// The character's lowercase form, found by lowering a two-character text.
char lowered(char c) {
    char two[2] = {c, '\0'};
    lowercase(two);
    return two[0];
}

// A private lowercased copy of the text, or null.
char* lowered_copy(const char* text) {
    char* lowered_text = allocate_zeroed(length(text) + 1);
    if (lowered_text != nullptr) {
        copy(lowered_text, text);
        lowercase(lowered_text);
    }
    return lowered_text;
}

using Search = char* (*)(const char* text, const char* pattern);

// Cuts each occurrence by moving the remainder down over it, then searches
// again from the cut.
char* remove_all(char* text, const char* pattern, Search search) {
    if (text == nullptr) {
        return nullptr;
    }
    if (pattern == nullptr || *pattern == '\0') {
        return text;
    }
    const std::size_t n = length(pattern);
    for (char* p = search(text, pattern); p != nullptr; p = search(p, pattern)) {
        copy(p, p + n);
    }
    return text;
}

constexpr const char* kDefaultSet = " \t\n\r";

}  // namespace

// ---- Search and removal ----------------------------------------------------

char* istr(const char* text, const char* pattern) {
    if (text == nullptr) {
        return nullptr;
    }
    if (pattern == nullptr || *pattern == '\0') {
        return const_cast<char*>(text);
    }
    const std::size_t n = length(pattern);
    const char* p = text;
    while (*p != '\0' && compare_folded(p, pattern, n) != 0) {
        ++p;
    }
    return *p != '\0' ? const_cast<char*>(p) : nullptr;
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
    char* lowered_text = lowered_copy(text);
    if (lowered_text == nullptr) {
        return nullptr;
    }
    const char target = lowered(c);
    char* write = text;
    for (std::size_t i = 0; lowered_text[i] != '\0'; ++i) {
        if (lowered_text[i] != target) {
            *write++ = text[i];
        }
    }
    *write = '\0';
    release(lowered_text);
    return text;
}

char* strrem(char* text, const char* pattern) {
    return remove_all(text, pattern, find);
}

char* istrrem(char* text, const char* pattern) {
    return remove_all(text, pattern, istr);
}

// ---- Replacement -----------------------------------------------------------

char* crep(char* text, char old_c, char new_c) {
    if (text == nullptr) {
        return nullptr;
    }
    const std::size_t end = length(text);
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
    char* lowered_text = lowered_copy(text);
    if (lowered_text == nullptr) {
        return nullptr;
    }
    const char target = lowered(old_c);
    for (std::size_t i = 0; lowered_text[i] != '\0'; ++i) {
        if (lowered_text[i] == target) {
            text[i] = new_c;
        }
    }
    release(lowered_text);
    return text;
}

std::int32_t istrrep(const char* text, const char* old_s, const char* new_s, char* result) {
    if (text == nullptr || old_s == nullptr || new_s == nullptr) {
        return 0;
    }
    const std::size_t text_length = length(text);
    const std::size_t old_length = length(old_s);
    if (text_length == 0 || old_length == 0) {
        return 0;
    }
    const std::size_t new_length = length(new_s);

    std::size_t k = 0;
    for (const char* q = istr(text, old_s); q != nullptr; q = istr(q + old_length, old_s)) {
        ++k;
    }
    if (k == 0) {
        return 0;
    }

    // L + (N - O) * k, refused when above INT32_MAX. The occurrences do not
    // overlap, so k * O never exceeds L.
    const std::size_t kept = text_length - k * old_length;
    if (kept > INT32_MAX || (new_length > 0 && k > (INT32_MAX - kept) / new_length)) {
        return 0;
    }
    char* working = allocate_zeroed(kept + k * new_length + 2);
    if (working == nullptr) {
        return 0;
    }

    const char* c = text;
    char* w = working;
    for (const char* q = istr(c, old_s); q != nullptr; q = istr(c, old_s)) {
        const auto before = static_cast<std::size_t>(q - c);
        copy_bounded(w, c, before);
        copy(w + before, new_s);
        w += before + new_length;
        c = q + old_length;
    }
    copy(w, c);

    if (result != nullptr) {
        copy(result, working);
    }
    const std::size_t result_length = length(working);
    release(working);
    return static_cast<std::int32_t>(result_length);
}

// ---- Trimming --------------------------------------------------------------

char* ltrim(const char* text, const char* set) {
    if (text == nullptr) {
        return nullptr;
    }
    if (set == nullptr) {
        set = kDefaultSet;
    }
    while (*text != '\0' && in_set(set, *text)) {
        ++text;
    }
    return const_cast<char*>(text);
}

char* rtrim(char* text, const char* set) {
    if (text == nullptr) {
        return nullptr;
    }
    if (set == nullptr) {
        set = kDefaultSet;
    }
    const std::size_t end = length(text);
    if (end == 0) {
        return text;
    }
    for (char* p = text + end - 1; in_set(set, *p); --p) {
        *p = '\0';
        if (p == text) {
            break;
        }
    }
    return text;
}

char* trim(char* text, const char* set) {
    return ltrim(rtrim(text, set), set);
}

// ---- Duplication and counting ----------------------------------------------

char* zdup(const char* text) {
    if (text == nullptr) {
        return nullptr;
    }
    const std::size_t text_length = length(text);
    char* duplicate = allocate_zeroed(text_length + 16);
    if (duplicate != nullptr) {
        copy_bounded(duplicate, text, text_length);
    }
    return duplicate;
}

char* nzdup(const char* text, std::size_t n) {
    if (text == nullptr || n > SIZE_MAX - 16) {
        return nullptr;
    }
    char* duplicate = allocate_zeroed(n + 16);
    if (duplicate != nullptr) {
        copy_bounded(duplicate, text, n);
    }
    return duplicate;
}

std::int32_t ccnt(const char* text, char c) {
    if (text == nullptr) {
        return 0;
    }
    std::int32_t count = 0;
    for (; *text != '\0'; ++text) {
        if (*text == c && count < INT32_MAX) {
            ++count;
        }
    }
    return count;
}

}  // namespace lorvane::reference
