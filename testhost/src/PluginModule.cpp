/*
 * Loads a filter plug-in shared library and finds its entry point. The exported properties
 * function gives the plug-in info, whose PiPL must be of kind 8BFM and name an entry-point symbol,
 * which is then looked up. The module owns the library handle and closes it when destroyed.
 * enabledIn answers from the PiPL's list of image modes.
 */
#include "testhost/PluginModule.h"

#include <dlfcn.h>

#include <filesystem>

namespace ovhost {
namespace {

std::string dlText()
{
    // dlerror reports the last failure once and then returns null, so it is read right after the
    // failing call.
    const char* e = ::dlerror();
    return e ? e : "unknown error";
}

}  // namespace

PluginModule::PluginModule(const std::string& path)
{
    // RTLD_NOW resolves every symbol at load, so missing symbols fail here rather than in a later
    // call.
    handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        throw PluginLoadError("cannot load " + path + ": " + dlText());
    // The handle is now open, and a throwing constructor runs no destructor, so every failure
    // closes it before rethrowing.
    try {
        auto infoProc = reinterpret_cast<PluginInfoProc>(::dlsym(handle_, kPluginInfoName));
        if (!infoProc)
            throw PluginLoadError(path + " has no plug-in properties");
        info_ = infoProc();
        if (!info_ || !info_->pipl || info_->pipl->kind != fourcc("8BFM") || !info_->pipl->entryPoint)
            throw PluginLoadError(path + " is no filter plug-in");
        entry_ = reinterpret_cast<PluginEntryProc>(::dlsym(handle_, info_->pipl->entryPoint));
        if (!entry_)
            throw PluginLoadError(path + " has no entry point " + info_->pipl->entryPoint);
    } catch (...) {
        ::dlclose(handle_);
        throw;
    }
}

PluginModule::~PluginModule() { ::dlclose(handle_); }

bool PluginModule::enabledIn(std::int16_t imageMode) const
{
    const OvPiPL& pipl = *info_->pipl;
    for (int i = 0; i < pipl.enabledModeCount; ++i)
        if (pipl.enabledModes[i] == imageMode)
            return true;
    return false;
}

std::string PluginModule::defaultPath()
{
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Looks beside the running executable; if the link cannot be read, self is empty and the
    // result is the bare file name.
    return (self.parent_path() / "ovbrevinor3ps_x64.so").string();
}

}  // namespace ovhost
