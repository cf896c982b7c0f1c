#pragma once

#include <cstdint>

namespace ov {

// Internal failure codes. Raised as EngineError anywhere inside the engine and turned into
// an export's result (code - 1000) only at that export's boundary.
enum EngineCode : int32_t {
    kGuardOverwritten = 104,  // the guard byte behind the output strip was overwritten
    kNoWorkBuffer = 108,      // a primitive's work buffer or a structuring element
    kAreaFilterFailed = 109,  // the component-tree area filter ran out of memory
};

struct EngineError {
    int32_t code;
};

[[noreturn]] inline void raiseEngineError(EngineCode code) { throw EngineError{code}; }

}  // namespace ov
