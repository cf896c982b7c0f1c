// Host handles kept on the heap: the handle procedures of our test host.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "hostapi/HostApi.h"

namespace ovhost {

// The procedure table; every procedure is present.
HandleProcs* memoryHandleProcs();

// A new handle holding a copy of bytes.
Handle newHandleWithBytes(std::span<const char> bytes);

// A copy of a handle's bytes (empty for null).
std::vector<char> handleBytes(Handle h);

// How many handles exist right now, for leak checks.
std::size_t liveHandleCount();

}  // namespace ovhost
