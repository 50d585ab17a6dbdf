// The routines written as their algorithms are described, step for step,
// with the C library's byte primitives: the baseline the benchmarks measure
// the library's fast paths against. Simple and slow by design; the substring
// removals move the whole remainder per occurrence.
#ifndef LORVANE_BENCH_STEP_BY_STEP_H_
#define LORVANE_BENCH_STEP_BY_STEP_H_

#include <cstddef>
#include <cstdint>

namespace step_by_step {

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

}  // namespace step_by_step

#endif  // LORVANE_BENCH_STEP_BY_STEP_H_
