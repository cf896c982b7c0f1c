#include "ImageMode.h"

#include "PluginCall.h"

namespace ov::plugin {

bool isSupportedMode(std::int16_t imageMode) { return imageMode == plugInModeRGBColor || imageMode == plugInModeRGB48; }

bool IsSixteenBitMode()
{
    const std::int16_t mode = filterRecord().imageMode;
    if (!isSupportedMode(mode))
        throw int(filterBadMode);
    return mode == plugInModeRGB48;
}

}  // namespace ov::plugin
