/*
 * Accepts only RGB and 48-bit RGB and maps them to the run record's image types; any other mode
 * makes hostImageType throw PluginFailure(filterBadMode) through IsSixteenBitMode.
 */
#include "ImageMode.h"

#include "PluginCall.h"
#include "PluginFailure.h"
#include "ovbridge/RunRecord.h"

namespace ov::plugin {

bool isSupportedMode(std::int16_t imageMode) { return imageMode == plugInModeRGBColor || imageMode == plugInModeRGB48; }

bool IsSixteenBitMode()
{
    const std::int16_t mode = filterRecord().imageMode;
    if (!isSupportedMode(mode))
        throw PluginFailure(filterBadMode);
    return mode == plugInModeRGB48;
}

std::int32_t hostImageType() { return IsSixteenBitMode() ? IMAGE_TYPE_RGB16 : IMAGE_TYPE_RGB8; }

}  // namespace ov::plugin
