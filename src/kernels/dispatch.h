// The one place where the library picks its kernels for the CPU it runs on.
// Tests, fuzzers and benchmarks may switch to another set this CPU can run,
// to compare them.
#ifndef LORVANE_KERNELS_DISPATCH_H_
#define LORVANE_KERNELS_DISPATCH_H_

#include <cstddef>

#include "kernels/kernel_set.h"

namespace lorvane::kernels {

// The kernel sets of this build in order of preference, the portable set
// last; including those this CPU cannot run.
struct KernelSetList {
    const KernelSetInfo* const* first;
    std::size_t count;

    const KernelSetInfo* const* begin() const { return first; }
    const KernelSetInfo* const* end() const { return first + count; }
};
KernelSetList kernel_sets();

// The set in use: on the first call, the first set of kernel_sets() that this
// CPU runs (the portable one under Valgrind). Allocates nothing; threads that
// make their first calls at once all get the same set.
const KernelSetInfo& kernel_set_in_use();

inline const KernelSet& active_kernels() {
    return *kernel_set_in_use().kernels;
}

// Makes `set` the set in use when this CPU runs it; returns whether it is now.
// Calls already running go on with the set they started with.
bool use_kernel_set(const KernelSetInfo& set);

}  // namespace lorvane::kernels

#endif  // LORVANE_KERNELS_DISPATCH_H_
