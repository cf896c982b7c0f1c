// The state of the plug-in module during one call of its entry point: the host's
// parameter block, its data slot and result, the basic suite, and the blocks of the
// two host handles while they are locked. Set anew on every call.
#pragma once

#include <cstdint>

#include "hostapi/HostApi.h"
#include "ovbridge/PiParam.h"

namespace ov::plugin {

struct PluginCall {
    void* block = nullptr;              // FilterRecord*, or AboutRecord* for About
    std::intptr_t* dataSlot = nullptr;  // the host's slot for the data handle
    std::int16_t* result = nullptr;     // gResult: the host's result of this call
    SPBasicSuite* basic = nullptr;      // sSPBasic
    piParam* params = nullptr;          // the locked parameter block
    std::int32_t* data = nullptr;       // the locked data record
};

extern PluginCall gCall;

inline FilterRecord& filterRecord() { return *static_cast<FilterRecord*>(gCall.block); }
inline AboutRecord& aboutRecord() { return *static_cast<AboutRecord*>(gCall.block); }

inline OSErr result() { return *gCall.result; }
inline void setResult(OSErr err) { *gCall.result = err; }

}  // namespace ov::plugin
