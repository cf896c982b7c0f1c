#pragma once

namespace ov {

// Switches the calling thread's SSE unit to flush-to-zero and denormals-are-zero.
void enableFlushToZero() noexcept;

}  // namespace ov
