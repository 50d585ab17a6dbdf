#include "kernels/dispatch.h"

#include <algorithm>
#include <atomic>
#include <iterator>

// Valgrind's memcheck cannot follow the vector kernels: they read the bytes
// after a text's terminator, which are often undefined, and only then mask
// them off. Under Valgrind the library starts on the portable set.
#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#define LORVANE_UNDER_VALGRIND() (RUNNING_ON_VALGRIND != 0)
#else
#define LORVANE_UNDER_VALGRIND() false
#endif

namespace lorvane::kernels {
namespace {

constexpr const KernelSetInfo* kByPreference[] = {
    &kAvx2Set,
    &kSse2Set,
    &kNeonSet,
    &kPortableSet,
};

const KernelSetInfo& best_set() {
    if (LORVANE_UNDER_VALGRIND()) {
        return kPortableSet;
    }
    const auto* found = std::find_if(std::begin(kByPreference), std::end(kByPreference),
                                     [](const KernelSetInfo* set) { return set->runs_here(); });
    return found != std::end(kByPreference) ? **found : kPortableSet;
}

// Null until the first call chooses; constant-initialized, so no call can see
// it before it exists.
std::atomic<const KernelSetInfo*> g_in_use{nullptr};

}  // namespace

KernelSetList kernel_sets() {
    return {kByPreference, std::size(kByPreference)};
}

const KernelSetInfo& kernel_set_in_use() {
    const KernelSetInfo* set = g_in_use.load(std::memory_order_acquire);
    if (set == nullptr) {
        // Threads that race here find the same set; whichever stores first
        // wins, and the others take its choice.
        const KernelSetInfo* best = &best_set();
        if (g_in_use.compare_exchange_strong(set, best, std::memory_order_acq_rel)) {
            set = best;
        }
    }
    return *set;
}

bool use_kernel_set(const KernelSetInfo& set) {
    if (!set.runs_here()) {
        return false;
    }
    g_in_use.store(&set, std::memory_order_release);
    return true;
}

}  // namespace lorvane::kernels
