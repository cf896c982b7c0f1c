// The two image modes the filter works in: RGB (8 bits per channel) and 48-bit RGB.
// IsSixteenBitMode follows the host's names.
#pragma once

#include <cstdint>

namespace ov::plugin {

bool isSupportedMode(std::int16_t imageMode);

// True for 48-bit RGB, false for RGB; any other mode throws PluginFailure(filterBadMode).
bool IsSixteenBitMode();

// The run record's image type of the filter record's mode (IMAGE_TYPE_RGB16 for 48-bit RGB).
std::int32_t hostImageType();

}  // namespace ov::plugin
