// Scripting descriptors as text: one "key value" line per parameter, the key being
// the parameter's scripting key ("bvsz 37.5", "omd_ 0"). Blank lines and lines
// starting with '#' are skipped.
#pragma once

#include <cstddef>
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

// The longest parameter text read: the 20 parameters take about 600 bytes, so a longer text is
// no parameter text, and its file is refused before it is read.
constexpr std::size_t kMaxParamsTextBytes = 64 * 1024;

// Why a text over kMaxParamsTextBytes is refused.
std::string tooLongText();

// Items in the order of the lines: integers for the integer parameters, floats for the
// others (decimal or hexadecimal, subnormals included; no infinity or NaN, nothing beyond the
// largest double). Throws ParamsTextError naming the line for an unknown key or a bad value (the
// key or value shown by escapedText), or for a text over kMaxParamsTextBytes.
std::vector<DescriptorItem> parseParamsText(std::string_view text);

// One line per item; each real as the shortest text that parseParamsText reads back as the same
// double ("0.69", "-0", "5e-324"). Writing and reading give the same items, bit for bit.
std::string formatParamsText(const std::vector<DescriptorItem>& items);

// The 20 default values, in the order the plug-in writes them.
std::vector<DescriptorItem> defaultParamsItems();

}  // namespace ovhost
