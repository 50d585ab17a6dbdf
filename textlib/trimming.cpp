// _tcsltrim, _tcsrtrim and _tcstrim.
#include <cstring>

#include "textlib/kernels/byte_classes.h"
#include "textlib/kernels/byte_set.h"
#include "textlib/kernels/kernel_set.h"
#include "textlib/runtime_text.h"
#include "textlib/text_routines.h"

namespace {

using lorvane::kernels::ByteSet;
using lorvane::runtime::byte_at;

constexpr const char* kDefaultSet = " \t\n\r";

ByteSet members_of(const char* set) {
    return ByteSet(set != nullptr ? set : kDefaultSet);
}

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
    const std::size_t end = lorvane::kernels::active_kernels().length(text);
    std::size_t kept = end;
    lorvane::kernels::SmallSet few;
    if (lorvane::kernels::as_small_set(set != nullptr ? set : kDefaultSet, &few)) {
        kept = lorvane::kernels::active_kernels().trimmed_length(text, end, few);
    } else {
        const ByteSet members = members_of(set);
        while (kept > 0 && members.contains(byte_at(text + kept - 1))) {
            --kept;
        }
    }
    std::memset(text + kept, 0, end - kept);
    return text;
}

char* _tcstrim(char* text, const char* set) {
    return _tcsltrim(_tcsrtrim(text, set), set);
}

}  // extern "C"
