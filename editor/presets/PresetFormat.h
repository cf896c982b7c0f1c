// The names of the ".ovp" preset file format: the version element, the version written, and the
// attributes of the "Parameters" element.
#pragma once

#include <QString>

#include <array>

#include "ovbridge/ParamsTable.h"

namespace ov {

// The name with which the version element's name begins ("OrvelBrevinor").
inline constexpr const char* kPresetRootName = "OrvelBrevinor";

// The format generation that the writer writes: major 3, minor 0, patch 2.
inline constexpr int kPresetVersionMajor = 3;
inline constexpr int kPresetVersionMinor = 0;
inline constexpr int kPresetVersionPatch = 2;

inline QString presetVersionText()
{
    return QStringLiteral("%1.%2.%3").arg(kPresetVersionMajor).arg(kPresetVersionMinor).arg(kPresetVersionPatch);
}

// The attributes of "Parameters" (format 3), in the order of kParamTable, which is also the
// order in which they are written. "Constrast" is spelt so in the format.
inline constexpr std::array<const char*, kParamCount> kPresetParamAttributes{
    "Output_Mode",   "Colorspace",    "Brevinor_Size",    "Feature_Boost", "Details_Strength",
    "Details_Boost", "Details_Size",  "Remove_Small",     "Remove_Weak",   "Brightness",
    "Constrast",     "Saturation",    "Saturation_Boost", "Edge_Type",     "Inverse_Edge_Color",
    "Edge_Strength", "Brevinor_Edge", "Reduce_Weak",      "Reduce_Small",  "Fatten_Edge"};

}  // namespace ov
