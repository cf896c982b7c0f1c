// The plug-in's properties and scripting terminology, built from the parameter table.
#pragma once

#include "hostapi/HostApi.h"
#include "hostapi/PluginResources.h"

namespace ov {

const OvPluginInfo& pluginInfo();

}  // namespace ov

// The export a host reads as it would read the module's resources.
OV_PLUGIN_EXPORT const OvPluginInfo* ovPluginInfo();
