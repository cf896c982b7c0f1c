// The plug-in's properties (PiPL) and scripting terminology (AETE) as plain data.
//
// Where Windows hosts read these from resources of the module, our host resolves
// the module's export kPluginInfoName and reads the records it returns.
#pragma once

#include <cstdint>

#include "hostapi/FourCharCode.h"

struct OvPiPLTerminology {
    std::int16_t version;
    std::uint32_t classId;
    std::uint32_t eventId;
    std::int16_t terminologyId;  // id of the AETE resource
    const char* uniqueScope;     // GUID form
};

struct OvPiPL {
    std::int16_t resourceId;
    std::int16_t language;
    std::uint32_t kind;    // `8BFM`
    const char* name;      // filter menu entry
    const char* category;  // filter submenu
    std::int16_t interfaceVersion;
    std::int16_t interfaceSubVersion;
    const char* entryPoint;        // for Linux x86_64
    std::uint32_t supportedModes;  // bit n set: image mode n supported
    OvPiPLTerminology terminology;
    const char* enableExpression;
    const std::int16_t* enabledModes;  // the image modes the enable expression admits
    int enabledModeCount;
    std::int32_t maxWidth;
    std::int32_t maxHeight;
    bool layerSupport;
};

struct OvAeteParam {
    const char* name;
    std::uint32_t key;
    std::uint32_t type;
    const char* description;
    std::uint16_t flags;
};

struct OvAeteEvent {
    const char* name;
    const char* description;
    std::uint32_t eventClass;
    std::uint32_t eventId;
    std::uint32_t replyType;
    const char* replyDescription;
    std::uint16_t replyFlags;
    std::uint32_t directParamType;
    const char* directParamDescription;
    std::uint16_t directParamFlags;
    const OvAeteParam* params;
    int paramCount;
};

struct OvAeteSuite {
    const char* name;
    const char* description;
    std::uint32_t suiteId;
    std::int16_t level;
    std::int16_t version;
    const OvAeteEvent* events;
    int eventCount;
};

struct OvAete {
    std::int16_t resourceId;
    std::int16_t language;
    std::int16_t formatMajor, formatMinor;
    std::int16_t scriptLanguage;
    std::int16_t script;
    const OvAeteSuite* suites;
    int suiteCount;
};

struct OvPluginInfo {
    const OvPiPL* pipl;
    const OvAete* aete;
};

using PluginInfoProc = const OvPluginInfo* (*)();
constexpr const char* kPluginInfoName = "ovPluginInfo";
