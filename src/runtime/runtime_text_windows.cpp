// Case table for Windows: the lowercase forms of the process's ANSI code page,
// as the system maps its characters. In a Western code page accented capitals
// are lowered too (in windows-1252, 0xC0, A grave, becomes 0xE0).
#include <windows.h>

#include <array>

#include "runtime/runtime_text.h"

namespace lorvane::runtime {

namespace {

using CaseTable = std::array<unsigned char, 256>;

// The lowercase form of `c` when the code page holds it as one character
// whose lowercase form is again one character of the code page; otherwise `c`.
// Lead bytes of a double-byte code page, and bytes that are no character of
// it, fail to convert and stay as they are.
unsigned char lower_in_code_page(unsigned char c) {
    const char narrow = static_cast<char>(c);
    wchar_t wide;
    if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &narrow, 1, &wide, 1) != 1) {
        return c;
    }
    wchar_t wide_lower;
    if (LCMapStringW(LOCALE_INVARIANT, LCMAP_LOWERCASE, &wide, 1, &wide_lower, 1) != 1 ||
        wide_lower == wide) {
        return c;
    }
    // Best-fit conversion may answer with a look-alike byte, so the byte found
    // must convert back to exactly the lowercase character.
    char narrow_lower;
    wchar_t round_trip;
    if (WideCharToMultiByte(CP_ACP, 0, &wide_lower, 1, &narrow_lower, 1, nullptr, nullptr) != 1 ||
        MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &narrow_lower, 1, &round_trip, 1) != 1 ||
        round_trip != wide_lower) {
        return c;
    }
    return static_cast<unsigned char>(narrow_lower);
}

CaseTable build_lowercase_table() {
    CaseTable table;
    for (unsigned int c = 0; c < table.size(); ++c) {
        table[c] = lower_in_code_page(static_cast<unsigned char>(c));
    }
    return table;
}

}  // namespace

unsigned char lowercase_byte(unsigned char c) {
    // Built on first use, once; the code page does not change while the
    // process runs.
    static const CaseTable table = build_lowercase_table();
    return table[c];
}

}  // namespace lorvane::runtime
