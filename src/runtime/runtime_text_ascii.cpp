// Case table for platforms without a single-byte ANSI code page: plain ASCII.
#include "runtime/runtime_text.h"

namespace lorvane::runtime {

unsigned char lowercase_byte(unsigned char c) {
    return fold_ascii(c);
}

}  // namespace lorvane::runtime
