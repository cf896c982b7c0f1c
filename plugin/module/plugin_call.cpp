#include "plugin_call.h"

namespace ov::plugin {

PluginCall gCall;

}  // namespace ov::plugin
