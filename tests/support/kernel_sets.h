// The kernel sets a test can run on this CPU, and a scope that runs code on
// one of them and restores the set it found.
#ifndef LORVANE_TESTS_SUPPORT_KERNEL_SETS_H_
#define LORVANE_TESTS_SUPPORT_KERNEL_SETS_H_

#include <vector>

#include "kernels/dispatch.h"

namespace lorvane::testing {

using kernels::KernelSetInfo;

// Best first; the portable set last.
inline std::vector<const KernelSetInfo*> runnable_kernel_sets() {
    std::vector<const KernelSetInfo*> sets;
    for (const KernelSetInfo* set : kernels::kernel_sets()) {
        if (set->runs_here()) {
            sets.push_back(set);
        }
    }
    return sets;
}

class KernelSetScope {
  public:
    // `set` must be one this CPU runs.
    explicit KernelSetScope(const KernelSetInfo& set) : on_entry_(kernels::kernel_set_in_use()) {
        kernels::use_kernel_set(set);
    }
    KernelSetScope(const KernelSetScope&) = delete;
    KernelSetScope& operator=(const KernelSetScope&) = delete;
    ~KernelSetScope() { kernels::use_kernel_set(on_entry_); }

  private:
    const KernelSetInfo& on_entry_;
};

}  // namespace lorvane::testing

#endif  // LORVANE_TESTS_SUPPORT_KERNEL_SETS_H_
