/*
 * Turns a target byte or a text of set members into the compact forms that the kernels compare
 * against. Small sets become a few bytes to test directly; sets with more distinct members need
 * the nibble table, which has room for every byte value. Callers try as_small_set first and fall
 * back when it returns false.
 */
#include "bytes/byte_classes.h"

#include "runtime/runtime_text.h"

namespace lorvane::bytes {

LoweringClass bytes_lowering_to(unsigned char target) {
    LoweringClass found;
    for (unsigned b = 1; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        if (runtime::lowercase_byte(byte) != target) {
            continue;
        }
        if (found.count == 0) {
            // Filling both halves keeps a one-byte class usable as a pair. With three or more
            // bytes the pair holds just the first and last, so `count` must be checked first.
            found.pair = {byte, byte};
        } else {
            found.pair.second = byte;
        }
        ++found.count;
    }
    return found;
}

bool as_small_set(const char* set, SmallSet* small) {
    int count = 0;
    for (; *set != '\0'; ++set) {
        const auto b = static_cast<unsigned char>(*set);
        bool known = false;
        for (int i = 0; i < count; ++i) {
            known = known || small->members[i] == b;
        }
        if (known) {
            continue;
        }
        // A fifth distinct byte does not fit; repeats were skipped above, so "aabb" counts as two.
        // `small` is already partly filled here and must not be used after false.
        if (count == 4) {
            return false;
        }
        small->members[count++] = b;
    }
    // Unused slots repeat the first member so that they match nothing extra: "ab" becomes a, b, a,
    // a. An empty set leaves `small` untouched and returns false.
    for (int i = count; i < 4 && count > 0; ++i) {
        small->members[i] = small->members[0];
    }
    return count > 0;
}

kernels::NibbleTable as_nibble_table(const char* set) {
    kernels::NibbleTable table{};
    for (; *set != '\0'; ++set) {
        const auto b = static_cast<unsigned char>(*set);
        unsigned char* rows = b < 0x80 ? table.low_rows : table.high_rows;
        // The low nibble picks the row and bits 4 to 6 the bit within it: 0x61 sets bit 6 of
        // low_rows[1], and 0xE9 sets bit 6 of high_rows[9].
        rows[b & 15] = static_cast<unsigned char>(rows[b & 15] | 1u << (b >> 4 & 7));
    }
    return table;
}

}  // namespace lorvane::bytes
