// _tcsistr and the four removals: _tcscrem, _tcsicrem, _tcsstrrem, _tcsistrrem.
#include "algorithms/removal.h"
#include "runtime/runtime_text.h"
#include "search/searcher.h"
#include "textlib/text_routines.h"

namespace {

// The null test must come first, since the second test reads the byte.
bool is_empty(const char* pattern) {
    return pattern == nullptr || *pattern == '\0';
}

}  // namespace

extern "C" {

char* _tcsistr(const char* text, const char* pattern) {
    if (text == nullptr) {
        return nullptr;
    }
    // As with strstr, an empty pattern is found at the start of the text, so the searcher is built
    // only for patterns of at least one byte.
    if (is_empty(pattern)) {
        return const_cast<char*>(text);
    }
    lorvane::search::FoldedSearcher searcher(pattern, lorvane::runtime::length(pattern));
    // The cast drops const as strstr does: the caller gets a pointer into its own text, not a
    // copy.
    return const_cast<char*>(searcher.next(text));
}

char* _tcscrem(char* text, char c) {
    if (text != nullptr && c != '\0') {
        lorvane::algorithms::remove_byte(text, static_cast<unsigned char>(c));
    }
    return text;
}

char* _tcsicrem(char* text, char c) {
    if (text != nullptr) {
        lorvane::algorithms::remove_byte_ignoring_case(text, static_cast<unsigned char>(c));
    }
    return text;
}

char* _tcsstrrem(char* text, const char* pattern) {
    if (text != nullptr && !is_empty(pattern)) {
        // The last argument chooses the comparison: false matches bytes exactly, true in
        // _tcsistrrem ignores case.
        lorvane::algorithms::remove_substring(text, pattern, false);
    }
    return text;
}

char* _tcsistrrem(char* text, const char* pattern) {
    if (text != nullptr && !is_empty(pattern)) {
        lorvane::algorithms::remove_substring(text, pattern, true);
    }
    return text;
}

}  // extern "C"
