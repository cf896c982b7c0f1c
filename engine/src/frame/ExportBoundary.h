#pragma once

#include <cstdint>
#include <utility>

#include "frame/EngineError.h"

namespace ov {

inline constexpr int32_t kOtherFailureResult = -1000;

// The result an export gives for an internal code.
constexpr int32_t resultOfCode(int32_t code) noexcept
{
    return static_cast<int32_t>(static_cast<int64_t>(code) + kOtherFailureResult);
}

// Runs body() and returns its result. Every exception stops here: an EngineError with code e
// gives e - 1000, anything else (out of memory above all) gives -1000.
template <class Body>
int32_t exportBoundary(Body&& body) noexcept
{
    try {
        return std::forward<Body>(body)();
    } catch (const EngineError& e) {
        return resultOfCode(e.code);
    } catch (...) {
        return kOtherFailureResult;
    }
}

}  // namespace ov
