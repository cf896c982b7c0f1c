// Whether an image that the image-file library loaded fits into the memory the editor can still
// take: the editor's display copies of it come on top of the loaded rows.
#pragma once

#include <cstdint>
#include <optional>

namespace ov {

// The bytes this process can still allocate: the least of what its address-space limit leaves
// (RLIMIT_AS less the address space in use), what the system has available (MemAvailable plus
// SwapFree) and what its control group's memory limit leaves. Nothing when none is known.
std::optional<std::uint64_t> availableMemoryBytes();

// The bytes the editor allocates for an image of width x height once it is loaded: the display
// image, the view image and one preview of the whole image, 4 bytes per pixel each.
std::uint64_t displayMemoryBytes(int width, int height);

}  // namespace ov
