// The byte values a character routine acts on, in the forms the kernels take.
#ifndef LORVANE_BYTES_BYTE_CLASSES_H_
#define LORVANE_BYTES_BYTE_CLASSES_H_

#include "kernels/kernel_set.h"

namespace lorvane::bytes {

using kernels::BytePair;
using kernels::SmallSet;

// The non-zero bytes whose runtime::lowercase_byte is `target`.
struct LoweringClass {
    // How many there are; `pair` holds them when there are one or two.
    int count = 0;
    BytePair pair = {0, 0};
};

LoweringClass bytes_lowering_to(unsigned char target);

// The members of `set` as a SmallSet, when it has one to four of them.
bool as_small_set(const char* set, SmallSet* small);

// The members of `set`, any number of them, as a NibbleTable.
kernels::NibbleTable as_nibble_table(const char* set);

}  // namespace lorvane::bytes

#endif  // LORVANE_BYTES_BYTE_CLASSES_H_
