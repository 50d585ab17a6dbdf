// _tcsltrim, _tcsrtrim and _tcstrim.
#include <cstring>

#include "textlib/kernels/byte_set.h"
#include "textlib/runtime_text.h"
#include "textlib/text_routines.h"

namespace {

using lorvane::kernels::ByteSet;
using lorvane::runtime::byte_at;

constexpr const char* kDefaultSet = " \t\n\r";

ByteSet members_of(const char* set) { return ByteSet(set != nullptr ? set : kDefaultSet); }

}  // namespace

extern "C" {

char* _tcsltrim(const char* text, const char* set) {
    if (text == nullptr) {
        return nullptr;
    }
    const ByteSet members = members_of(set);
    while (*text != '\0' && members.contains(byte_at(text))) {
        ++text;
    }
    return const_cast<char*>(text);
}

char* _tcsrtrim(char* text, const char* set) {
    if (text == nullptr) {
        return nullptr;
    }
    const ByteSet members = members_of(set);
    const std::size_t end = lorvane::runtime::length(text);
    std::size_t kept = end;
    while (kept > 0 && members.contains(byte_at(text + kept - 1))) {
        --kept;
    }
    std::memset(text + kept, 0, end - kept);
    return text;
}

char* _tcstrim(char* text, const char* set) { return _tcsltrim(_tcsrtrim(text, set), set); }

}  // extern "C"
