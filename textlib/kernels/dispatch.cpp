/*
 * Works out which kernel sets the CPU can run and keeps the current choice in one shared
 * Selection. The first call that needs it fills it from best_isa(); after that active_kernels()
 * costs one atomic load. select_isa() changes the choice, but only to a set that cpu_has()
 * accepts.
 */
#include "textlib/kernels/dispatch.h"

#include <algorithm>
#include <atomic>
#include <iterator>

#include "textlib/kernels/kernel_set.h"

// Valgrind's memcheck cannot follow the vector kernels: they read the bytes
// after a text's terminator, which are often undefined, and only then mask
// them off. Under Valgrind the library starts on the portable set.
#if defined(LORVANE_X86_KERNELS) && __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#define LORVANE_UNDER_VALGRIND() (RUNNING_ON_VALGRIND != 0)
#else
#define LORVANE_UNDER_VALGRIND() false
#endif

namespace lorvane::kernels {
namespace {

bool cpu_has(Isa isa) {
#if defined(LORVANE_X86_KERNELS)
    switch (isa) {
        case Isa::kPortable:
        // SSE2 belongs to the x86-64 baseline, so it needs no run-time test.
        case Isa::kSse2:
            return true;
        case Isa::kAvx2:
            // Fills the CPU data read below, which may not be ready if this runs during static
            // initialization.
            __builtin_cpu_init();
            return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    }
    return false;
#else
    return isa == Isa::kPortable;
#endif
}

const KernelSet& kernels_of(Isa isa) {
#if defined(LORVANE_X86_KERNELS)
    switch (isa) {
        case Isa::kPortable:
            break;
        case Isa::kSse2:
            return kSse2Kernels;
        case Isa::kAvx2:
            return kAvx2Kernels;
    }
#endif
    (void)isa;
    return kPortableKernels;
}

Isa best_isa() {
    if (LORVANE_UNDER_VALGRIND()) {
        return Isa::kPortable;
    }
    // kEvery runs from kPortable up to kAvx2 and cpu_has() accepts kPortable in every build, so
    // the list is never empty and back() is the last accepted set: kSse2 on an x86-64 CPU without
    // AVX2.
    return available_isas().back();
}

struct Selection {
    std::atomic<Isa> isa;
    std::atomic<const KernelSet*> kernels;
};

Selection& selection() {
    // A function-local static is initialized once, even when several threads make the first call
    // together.
    static Selection chosen{{best_isa()}, {&kernels_of(best_isa())}};
    return chosen;
}

}  // namespace

const char* name_of(Isa isa) {
    switch (isa) {
        case Isa::kPortable:
            return "portable";
        case Isa::kSse2:
            return "sse2";
        case Isa::kAvx2:
            return "avx2";
    }
    return "unknown";
}

std::vector<Isa> available_isas() {
    constexpr Isa kEvery[] = {Isa::kPortable, Isa::kSse2, Isa::kAvx2};
    std::vector<Isa> isas;
    std::copy_if(std::begin(kEvery), std::end(kEvery), std::back_inserter(isas), cpu_has);
    return isas;
}

Isa selected_isa() {
    return selection().isa.load(std::memory_order_relaxed);
}

bool select_isa(Isa isa) {
    if (!cpu_has(isa)) {
        return false;
    }
    selection().kernels.store(&kernels_of(isa), std::memory_order_relaxed);
    selection().isa.store(isa, std::memory_order_relaxed);
    return true;
}

const KernelSet& active_kernels() {
    return *selection().kernels.load(std::memory_order_relaxed);
}

}  // namespace lorvane::kernels
