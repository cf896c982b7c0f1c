// A filter plug-in module loaded as a host loads it: dlopen, the plug-in's
// properties through ovPluginInfo, then the entry point the properties name.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "hostapi/HostApi.h"
#include "hostapi/PluginResources.h"

namespace ovhost {

class PluginLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PluginModule {
public:
    // Throws PluginLoadError when the module cannot be loaded, has no properties, is no
    // filter, or has no entry point of the name its properties give.
    explicit PluginModule(const std::string& path);
    ~PluginModule();
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    const OvPluginInfo& info() const { return *info_; }
    PluginEntryProc entry() const { return entry_; }
    // Whether the properties enable the filter in an image mode.
    bool enabledIn(std::int16_t imageMode) const;

    // The module next to the running program: <program folder>/ovbrevinor3ps_x64.so.
    static std::string defaultPath();

private:
    void* handle_ = nullptr;
    const OvPluginInfo* info_ = nullptr;
    PluginEntryProc entry_ = nullptr;
};

}  // namespace ovhost
