// The one place where the library picks its kernels for the CPU it runs on.
// Tests and benchmarks may pick another available set to compare them.
#ifndef LORVANE_TEXTLIB_KERNELS_DISPATCH_H_
#define LORVANE_TEXTLIB_KERNELS_DISPATCH_H_

#include <vector>

namespace lorvane::kernels {

// kSse2 and kAvx2 exist in x86-64 builds made without LORVANE_PORTABLE_ONLY.
enum class Isa { kPortable, kSse2, kAvx2 };

const char* name_of(Isa isa);

// Every kernel set this build holds that this CPU can run, kPortable first.
std::vector<Isa> available_isas();

// The set in use: the best available one unless select_isa() chose another.
Isa selected_isa();

// Makes `isa` the set in use, when available; returns whether it is now.
// Calls already running go on with the set they started with.
bool select_isa(Isa isa);

}  // namespace lorvane::kernels

#endif  // LORVANE_TEXTLIB_KERNELS_DISPATCH_H_
