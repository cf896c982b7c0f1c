// The one kind of failure inside the plug-in module: a code that ends the call. Thrown
// where the failure is found, it stops at the Start handler (which reports a failed run)
// or at PluginMain, where a code that fits the host's result becomes the result and any
// other code userCanceledErr. The shared-memory segments' int codes become one on their
// way into the module (segmentCall).
#pragma once

#include <cstdint>
#include <limits>
#include <utility>

#include "hostapi/HostApi.h"

namespace ov::plugin {

class PluginFailure {
public:
    explicit PluginFailure(int code) : code_(code) {}
    int code() const { return code_; }

    // The host result of the failure: the code when it fits the host's 16-bit result and
    // is not 0, else userCanceledErr.
    OSErr result() const
    {
        if (code_ == 0 || code_ < std::numeric_limits<OSErr>::min() || code_ > std::numeric_limits<OSErr>::max())
            return userCanceledErr;
        return OSErr(code_);
    }

private:
    int code_;
};

// Runs a call of the shared-memory segments, whose failures are int codes, and throws
// them on as PluginFailure.
template <class Call>
decltype(auto) segmentCall(Call&& call)
{
    try {
        return std::forward<Call>(call)();
    } catch (int code) {
        throw PluginFailure(code);
    }
}

}  // namespace ov::plugin
