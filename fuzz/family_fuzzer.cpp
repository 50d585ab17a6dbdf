// libFuzzer target for one routine family, chosen by LORVANE_FUZZ_FAMILY:
// runs every routine of the family on the library and on the reference
// model, with every kernel set and three placements of each text, and aborts
// with both results printed on the first difference.
//
// Input: a flags byte (bits 0, 1, 2: the text, pattern, replacement is null),
// the start alignment of the aligned placement (modulo 64), the character,
// the new character, the count n, then the text, the pattern (or set, or old
// substring) and the replacement, each ended by a zero byte or by the end of
// the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "reference/differential.h"
#include "support/kernel_sets.h"

namespace {

using lorvane::testing::Inputs;
using lorvane::testing::Placement;
using lorvane::testing::Where;

constexpr std::size_t kHeaderBytes = 5;

// The next zero-terminated piece of the input, or all that is left.
std::string next_piece(const std::uint8_t*& data, const std::uint8_t* end) {
    const std::uint8_t* start = data;
    while (data < end && *data != 0) {
        ++data;
    }
    std::string piece(reinterpret_cast<const char*>(start), data - start);
    if (data < end) {
        ++data;
    }
    return piece;
}

std::optional<std::string> unless(bool null, std::string piece) {
    if (null) {
        return std::nullopt;
    }
    return piece;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kHeaderBytes) {
        return 0;
    }
    const std::uint8_t flags = data[0];
    Inputs in;
    const unsigned alignment = data[1] % 64u;
    in.c = static_cast<char>(data[2]);
    in.new_c = static_cast<char>(data[3]);
    in.n = data[4];
    const std::uint8_t* end = data + size;
    data += kHeaderBytes;
    in.text = unless((flags & 1) != 0, next_piece(data, end));
    in.pattern = unless((flags & 2) != 0, next_piece(data, end));
    in.replacement = unless((flags & 4) != 0, next_piece(data, end));

    const Where places[] = {{Placement::kAligned, alignment},
                            {Placement::kAfterGuard, 0},
                            {Placement::kBeforeGuard, 0}};
    for (const lorvane::kernels::KernelSetInfo* set : lorvane::testing::runnable_kernel_sets()) {
        const lorvane::testing::KernelSetScope scope(*set);
        for (const Where& where : places) {
            const std::string differences =
                lorvane::testing::compare_family(LORVANE_FUZZ_FAMILY, in, where);
            if (!differences.empty()) {
                std::fprintf(stderr, "kernel set %s\n%s", set->name, differences.c_str());
                std::abort();
            }
        }
    }
    return 0;
}
