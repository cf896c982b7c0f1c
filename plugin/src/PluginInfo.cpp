/*
 * Builds, at compile time, the description of the filter that the host reads. It is a PiPL record
 * with the filter's kind, names, entry point, RGB modes and size limits, plus a scripting
 * dictionary. That dictionary has one suite holding one event, whose parameters come from
 * kParamTable. ovPluginInfo returns a pointer to this static data.
 */
#include "ovbridge/PluginInfo.h"

#include <array>

#include "ovbridge/ParamsTable.h"

namespace ov {
namespace {

constexpr std::int16_t kResourceId = 16000;
constexpr std::int16_t kLanguageEnglishUS = 1033;
// The same code is used as the suite ID and the event ID in both records.
constexpr std::uint32_t kSuiteAndEventId = fourcc("ox20");

// kPiPL stores a pointer into this array, so the array must stay static.
constexpr std::array<std::int16_t, 2> kEnabledModes{plugInModeRGBColor, plugInModeRGB48};

constexpr OvPiPL kPiPL{
    kResourceId,
    kLanguageEnglishUS,
    fourcc("8BFM"),
    "Orvel Brevinor 3...",
    "Orvel Works",
    4,
    0,
    "PluginMain",
    1u << plugInModeRGBColor,
    {0, kSuiteAndEventId, kSuiteAndEventId, kResourceId, "82240b4e-4fb0-48ac-a679-cca3c0760603"},
    "in (PSHOP_ImageMode, RGBMode, RGB48Mode)",
    kEnabledModes.data(),
    int(kEnabledModes.size()),
    1000000,
    1000000,
    true,
};

// Builds one scripting parameter per table entry, in table order, typed integer or float according
// to isInt.
constexpr std::array<OvAeteParam, kParamCount> makeAeteParams()
{
    std::array<OvAeteParam, kParamCount> params{};
    for (std::size_t i = 0; i < kParamCount; ++i) {
        const ParamDef& entry = kParamTable[i];
        params[i] = {entry.termName, entry.key, entry.isInt() ? typeInteger : typeFloat, entry.termDescription, 0};
    }
    return params;
}

constexpr std::array<OvAeteParam, kParamCount> kAeteParams = makeAeteParams();

constexpr OvAeteEvent kAeteEvent{
    "Orvel Brevinor 3",
    "Orvel Brevinor 3",
    kSuiteAndEventId,
    kSuiteAndEventId,
    typeNull,
    "",
    0,
    typeImageReference,
    "",
    0xB000,
    kAeteParams.data(),
    int(kAeteParams.size()),
};

constexpr OvAeteSuite kAeteSuite{"Orvel Works", "Orvel Brevinor 3", kSuiteAndEventId, 1, 1, &kAeteEvent, 1};

constexpr OvAete kAete{kResourceId, kLanguageEnglishUS, 1, 0, 0, 0, &kAeteSuite, 1};

constexpr OvPluginInfo kPluginInfo{&kPiPL, &kAete};

}  // namespace

const OvPluginInfo& pluginInfo() { return kPluginInfo; }

}  // namespace ov

const OvPluginInfo* ovPluginInfo() { return &ov::pluginInfo(); }
