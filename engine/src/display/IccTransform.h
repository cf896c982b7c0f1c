#pragma once

#include "display/PackedRgbCopy.h"
#include "ovibrevinor30.h"

namespace ov {

// Converts the colours of a packed copy in place from the pair's source profile to its
// destination profile with LittleCMS (relative colorimetric intent). A side is used when its
// pointer is set and its size is above 0; otherwise the built-in sRGB profile stands for it,
// and with neither side used the rows stay as they are.
//
// 16-bit rows are mapped from the host's range onto the library's: every sample s goes in as
// min(s, 32767) * 2 and comes back shifted right by 1 (white comes back as 32767).
//
// Returns false when a profile cannot be read, or when the transform of 8-bit rows cannot be
// built (a grey or CMYK profile, a damaged profile whose tags cannot be read); the rows are
// then untouched. A 16-bit transform that cannot be built leaves the rows as they are and
// counts as success. Rows are transformed in parallel through one shared transform. Throws
// std::bad_alloc when the row buffers cannot be allocated.
bool transformColours(const IccProfilePair& profiles, PackedRgbCopy& rows);

}  // namespace ov
