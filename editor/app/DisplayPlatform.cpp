#include "app/DisplayPlatform.h"

#include <stdlib.h>

namespace ov {
namespace {

bool named(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value;
}

}  // namespace

bool chooseOffscreenPlatformWithoutDisplay(bool showsWindow)
{
    if (showsWindow || named("QT_QPA_PLATFORM") || named("DISPLAY") || named("WAYLAND_DISPLAY"))
        return false;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return true;
}

}  // namespace ov
