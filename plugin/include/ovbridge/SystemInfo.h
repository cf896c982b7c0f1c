// The system information block of the trace file's header.
#pragma once

#include <string>

namespace ov {

// The lines from "System Information:" to the closing rule, each ending in "\n".
std::string systemInformationBlock();

}  // namespace ov
