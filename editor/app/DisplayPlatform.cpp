/*
 * Sets QT_QPA_PLATFORM to offscreen for a windowless run unless it is already set non-empty; an
 * empty value counts as unset.
 */
#include "app/DisplayPlatform.h"

#include <stdlib.h>

namespace ov {

bool chooseOffscreenPlatformWithoutWindow(bool showsWindow)
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (showsWindow || (platform && *platform))
        return false;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return true;
}

}  // namespace ov
