// The texts the benchmarks run on, made once from fixed seeds.
#ifndef LORVANE_BENCH_INPUTS_H_
#define LORVANE_BENCH_INPUTS_H_

#include <cstddef>
#include <string>

namespace bench {

// Words of English with their rough frequencies, in sentences that start
// with a capital and end with a full stop; a line feed every few sentences.
// No word holds the letters q, x or z.
std::string english_text(std::size_t size);

// Bytes 1 to 255, uniformly.
std::string random_text(std::size_t size);

// `text` with `insert` written over it `from_end` bytes before its end.
std::string with_near_end(std::string text, const std::string& insert, std::size_t from_end);

// `unit` repeated to `size` bytes.
std::string repeated(const std::string& unit, std::size_t size);

}  // namespace bench

#endif  // LORVANE_BENCH_INPUTS_H_
