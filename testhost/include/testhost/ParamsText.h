// Scripting descriptors as text: one "key value" line per parameter, the key being
// the parameter's scripting key ("bvsz 37.5", "omd_ 0"). Blank lines and lines
// starting with '#' are skipped.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "hostapi/MemoryDescriptor.h"

namespace ovhost {

class ParamsTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Items in the order of the lines: integers for the integer parameters, floats for the
// others. Throws ParamsTextError naming the line for an unknown key or a bad value.
std::vector<DescriptorItem> parseParamsText(std::string_view text);

// One line per item; reals with 17 significant digits, so they read back exactly.
std::string formatParamsText(const std::vector<DescriptorItem>& items);

// The 20 default values, in the order the plug-in writes them.
std::vector<DescriptorItem> defaultParamsItems();

}  // namespace ovhost
