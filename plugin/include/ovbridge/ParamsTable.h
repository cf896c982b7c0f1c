// The one table of the 20 filter parameters: code, scripting key, field, type,
// terminology and default. The defaults, the scripting, the plug-in's terminology,
// the editor's parameter map and the presets are all driven from it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "hostapi/FourCharCode.h"
#include "ovbridge/PiParam.h"

namespace ov {

struct ParamDef {
    const char* code;                 // "BVSZ": parameter map key, preset attribute, slider name
    std::uint32_t key;                // scripting key, fourcc("bvsz")
    std::int32_t piParam::*intField;  // set for the four integers
    double piParam::*realField;       // set for the sixteen reals
    const char* termName;             // the name in the scripting terminology
    const char* termDescription;      // its description there
    double defaultValue;

    constexpr bool isInt() const { return intField != nullptr; }
};

inline constexpr std::size_t kParamCount = 20;

// In the block's field order.
inline constexpr std::array<ParamDef, kParamCount> kParamTable{{
    {"OMD", fourcc("omd_"), &piParam::OMD, nullptr, "Output mode", " ", 0},
    {"SCS", fourcc("scs_"), &piParam::SCS, nullptr, "Colorspace", " ", 0},
    {"BVSZ", fourcc("bvsz"), nullptr, &piParam::BVSZ, "Brevinor Size", " ", 0.0},
    {"FTBT", fourcc("ftbt"), nullptr, &piParam::FTBT, "Feature Boost", " ", 0.0},
    {"DTK", fourcc("dtk_"), nullptr, &piParam::DTK, "Details Strength", " ", 0.0},
    {"DTBT", fourcc("dtbt"), nullptr, &piParam::DTBT, "Details Boost", "Boost weak", 1.0},
    {"DTLG", fourcc("dtlg"), nullptr, &piParam::DTLG, "Details Size", " ", 0.2},
    {"DTSM", fourcc("dtsm"), nullptr, &piParam::DTSM, "Remove Small", " ", 0.0},
    {"DTTH", fourcc("dtth"), nullptr, &piParam::DTTH, "Remove Weak", " ", 0.1},
    {"LB", fourcc("lb__"), nullptr, &piParam::LB, "Brightness", " ", 0.0},
    {"LK", fourcc("lk__"), nullptr, &piParam::LK, "Contrast", " ", 1.0},
    {"SAT", fourcc("sat_"), nullptr, &piParam::SAT, "Saturation", " ", 1.0},
    {"STBT", fourcc("stbt"), nullptr, &piParam::STBT, "Saturation Boost", " ", 1.0},
    {"DMD", fourcc("dmd_"), &piParam::DMD, nullptr, "Edge Type", " ", 0},
    {"DINV", fourcc("dinv"), &piParam::DINV, nullptr, "Edge on black", " ", 0},
    {"DK", fourcc("dk__"), nullptr, &piParam::DK, "Edge Strength", " ", 0.0},
    {"DBRV", fourcc("dbrv"), nullptr, &piParam::DBRV, "Edge Brevinor", " ", 0.3},
    {"DT", fourcc("dt__"), nullptr, &piParam::DT, "Reduce Weak", " ", 10.0},
    {"DS", fourcc("ds__"), nullptr, &piParam::DS, "Reduce Small", " ", 0.2},
    {"EFTN", fourcc("eftn"), nullptr, &piParam::EFTN, "Fatten Edge", " ", 0.0},
}};

// The order in which the parameters are written into a scripting descriptor
// (indices into kParamTable): Contrast comes before Brightness.
inline constexpr std::array<std::size_t, kParamCount> kScriptWriteOrder{0, 1,  2,  3,  4,  5,  6,  7,  8,  10,
                                                                        9, 11, 12, 13, 14, 15, 16, 17, 18, 19};

constexpr const ParamDef* findParamByKey(std::uint32_t key)
{
    for (const ParamDef& entry : kParamTable)
        if (entry.key == key)
            return &entry;
    return nullptr;
}

constexpr const ParamDef* findParamByCode(std::string_view code)
{
    for (const ParamDef& entry : kParamTable)
        if (code == entry.code)
            return &entry;
    return nullptr;
}

// The parameter's value as a real (integers convert exactly).
constexpr double paramValue(const piParam& params, const ParamDef& entry)
{
    return entry.isInt() ? double(params.*entry.intField) : params.*entry.realField;
}

constexpr piParam defaultParams()
{
    piParam params{};
    for (const ParamDef& entry : kParamTable) {
        if (entry.isInt())
            params.*entry.intField = std::int32_t(entry.defaultValue);
        else
            params.*entry.realField = entry.defaultValue;
    }
    return params;
}

}  // namespace ov
