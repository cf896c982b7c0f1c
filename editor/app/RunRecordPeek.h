// The one field of the run record that the editor needs before its application object exists:
// whether the host asks for a window (showUI), which decides whether the run needs a display.
//
// The plug-in module writes showUI before it starts the editor and never changes it, so it is
// read without the lock: the parameter segment's data object is opened read-only and mapped for
// a moment; its header (with the lock) is not touched and the names stay. Host mode then opens
// and locks the segment as always.
#pragma once

#include <cstdint>
#include <optional>

#include "ovbridge/ShmRunQualifier.h"

namespace ov {

// The run record's showUI, or nothing when there is no run record of that run (started without
// a host) or it is too short to hold one.
std::optional<std::uint8_t> peekShowUI(const ShmRunQualifier& run);

}  // namespace ov
