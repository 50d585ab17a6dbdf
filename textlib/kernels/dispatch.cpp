#include "textlib/kernels/dispatch.h"

namespace lorvane::kernels {

const char* name_of(Isa isa) {
    switch (isa) {
        case Isa::kPortable:
            return "portable";
    }
    return "unknown";
}

std::vector<Isa> available_isas() { return {Isa::kPortable}; }

Isa selected_isa() { return Isa::kPortable; }

bool select_isa(Isa isa) { return isa == Isa::kPortable; }

}  // namespace lorvane::kernels
