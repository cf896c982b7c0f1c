// A higher folder's header that includes a lower one's: allowed.
#pragma once

#include "core/Upward.h"
