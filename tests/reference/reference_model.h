// The routines of textlib/text_routines.h written out step by step, as slowly
// and plainly as their documented algorithms read, over primitives of their
// own (the C library's byte routines and obvious loops). Nothing here shares
// code with the library, so a fault in the library cannot hide in its oracle.
//
// Each function answers exactly as the library routine of the same name with
// the _tcs prefix, including the hardened answers: an empty pattern leaves the
// text unchanged, sizes never overflow, a failed allocation gives null (0 from
// istrrep) and writes nothing, ccnt saturates at INT32_MAX.
// Duplicates are released with delete[].
#ifndef LORVANE_TESTS_REFERENCE_REFERENCE_MODEL_H_
#define LORVANE_TESTS_REFERENCE_REFERENCE_MODEL_H_

#include <cstddef>
#include <cstdint>

namespace lorvane::reference {

char* istr(const char* text, const char* pattern);
char* crem(char* text, char c);
char* icrem(char* text, char c);
char* strrem(char* text, const char* pattern);
char* istrrem(char* text, const char* pattern);

char* crep(char* text, char old_c, char new_c);
char* icrep(char* text, char old_c, char new_c);
std::int32_t istrrep(const char* text, const char* old_s, const char* new_s, char* result);

char* ltrim(const char* text, const char* set);
char* rtrim(char* text, const char* set);
char* trim(char* text, const char* set);

char* zdup(const char* text);
char* nzdup(const char* text, std::size_t n);
std::int32_t ccnt(const char* text, char c);

}  // namespace lorvane::reference

#endif  // LORVANE_TESTS_REFERENCE_REFERENCE_MODEL_H_
