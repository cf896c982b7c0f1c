// The rectangles of the filter record, in 32-bit coordinates when the host offers
// big documents and the module uses them, else in the host's 16-bit fields.
// GetFilterRect, SetInRect, SetOutRect and SetMaskRect follow the host's names.
#pragma once

#include "hostapi/HostApi.h"

namespace ov::plugin {

inline constexpr VRect kEmptyRect{0, 0, 0, 0};

// Whether the host has big-document data and the module said it uses 32-bit coordinates.
bool uses32BitCoordinates();

VRect GetFilterRect();
// Each writes the 32-bit field when in use, and always the 16-bit field (truncated).
void SetInRect(const VRect& r);
void SetOutRect(const VRect& r);
void SetMaskRect(const VRect& r);

}  // namespace ov::plugin
