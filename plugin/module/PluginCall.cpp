#include "PluginCall.h"

namespace ov::plugin {

PluginCall gCall;

}  // namespace ov::plugin
