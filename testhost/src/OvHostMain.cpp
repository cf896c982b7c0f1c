// ovhost: filters an image file through a plug-in module, as a host would.
//
//   ovhost [--module PATH] [--ui] [--params FILE] [--save-params FILE] INPUT OUTPUT
//
// Reads INPUT (PNG or TIFF) through ovImageIO, hands the whole image and its ICC
// profile to the plug-in and writes the result to OUTPUT. Without --ui the run is
// replayed without dialogs (the editor applies the parameters at once); --params
// gives the action's descriptor as text, --save-params writes the final one. The
// plug-in's messages go to standard error; Ctrl-C while it waits acts as Escape.
// Exit status: 0 done, 1 cancelled, 2 failed.
#include <signal.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "ovImageIO.h"
#include "testhost/HostDocument.h"
#include "testhost/ParamsText.h"
#include "testhost/PluginModule.h"
#include "testhost/TestHost.h"

namespace {

constexpr int kExitDone = 0;
constexpr int kExitCancelled = 1;
constexpr int kExitFailed = 2;

struct Options {
    std::string module = ovhost::PluginModule::defaultPath();
    bool ui = false;
    std::optional<std::string> params;
    std::optional<std::string> saveParams;
    std::string input;
    std::string output;
};

volatile sig_atomic_t interrupted = 0;

void onInterrupt(int) { interrupted = 1; }

int usage()
{
    std::fprintf(stderr, "usage: ovhost [--module PATH] [--ui] [--params FILE] [--save-params FILE] INPUT OUTPUT\n");
    return kExitFailed;
}

std::optional<Options> parseOptions(int argc, char** argv)
{
    Options o;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--ui")
            o.ui = true;
        else if (arg == "--module" && hasValue)
            o.module = argv[++i];
        else if (arg == "--params" && hasValue)
            o.params = argv[++i];
        else if (arg == "--save-params" && hasValue)
            o.saveParams = argv[++i];
        else if (arg.starts_with("--"))
            return std::nullopt;
        else
            files.push_back(arg);
    }
    if (files.size() != 2)
        return std::nullopt;
    o.input = files[0];
    o.output = files[1];
    return o;
}

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::uint8_t* rowsOf(const ImageIODesc& desc)
{
    return desc.bitsPerChannel == 8 ? desc.pixels8 : reinterpret_cast<std::uint8_t*>(desc.pixels16);
}

ovhost::HostDocument documentOf(const ImageIODesc& desc)
{
    ovhost::HostDocument doc(desc.width, desc.height, desc.bitsPerChannel);
    for (std::int32_t y = 0; y < desc.height; ++y)
        std::memcpy(doc.row(y), rowsOf(desc) + std::size_t(y) * std::size_t(desc.rowBytes), doc.rowBytes());
    return doc;
}

void copyBack(const ovhost::HostDocument& doc, ImageIODesc& desc)
{
    for (std::int32_t y = 0; y < desc.height; ++y)
        std::memcpy(rowsOf(desc) + std::size_t(y) * std::size_t(desc.rowBytes), doc.row(y), doc.rowBytes());
}

int run(const Options& o)
{
    const ovhost::PluginModule module(o.module);

    ImageIODesc desc{};
    if (const int r = ovImageLoad(o.input.c_str(), &desc, nullptr, 0)) {
        std::fprintf(stderr, "ovhost: cannot load %s: %s\n", o.input.c_str(), ovImageIOResultText(r));
        return kExitFailed;
    }
    ovhost::HostDocument doc = documentOf(desc);

    ovhost::HostConfig config;
    config.imageMode = desc.bitsPerChannel == 8 ? plugInModeRGBColor : plugInModeRGB48;
    config.filterRect = {0, 0, desc.height, desc.width};
    if (desc.icc && desc.iccSize > 0)
        config.iccProfile.assign(reinterpret_cast<const char*>(desc.icc),
                                 reinterpret_cast<const char*>(desc.icc) + desc.iccSize);
    config.echoMessages = true;
    config.waitKey = [](int) { return interrupted ? kWaitTickEscape : kWaitTickNone; };
    if (!module.enabledIn(config.imageMode)) {
        std::fprintf(stderr, "ovhost: the plug-in does not work in this image mode\n");
        return kExitFailed;
    }

    ovhost::TestHost host(module, &doc, config);
    OSErr result;
    if (o.params)
        result = host.replay(ovhost::makeDescriptor(ovhost::parseParamsText(readText(*o.params))),
                             o.ui ? plugInDialogDisplay : plugInDialogDontDisplay);
    else if (o.ui)
        result = host.runInteractive();
    else
        result = host.replay(ovhost::makeDescriptor(ovhost::defaultParamsItems()), plugInDialogDontDisplay);

    if (result == userCanceledErr && host.messageBoxes().empty()) {
        std::fprintf(stderr, "ovhost: cancelled\n");
        return kExitCancelled;
    }
    if (result != noErr) {
        std::fprintf(stderr, "ovhost: the filter failed (result %d)\n", result);
        return kExitFailed;
    }

    copyBack(doc, desc);
    if (const int r = ovImageSave(o.output.c_str(), &desc, 0)) {
        std::fprintf(stderr, "ovhost: cannot save %s: %s\n", o.output.c_str(), ovImageIOResultText(r));
        return kExitFailed;
    }
    if (o.saveParams) {
        std::ofstream out(*o.saveParams, std::ios::binary | std::ios::trunc);
        out << ovhost::formatParamsText(host.descriptor());
        if (!out.flush()) {
            std::fprintf(stderr, "ovhost: cannot write %s\n", o.saveParams->c_str());
            return kExitFailed;
        }
    }
    return kExitDone;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::optional<Options> options = parseOptions(argc, argv);
    if (!options)
        return usage();

    struct sigaction sa {};
    sa.sa_handler = onInterrupt;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGINT, &sa, nullptr);

    try {
        return run(*options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ovhost: %s\n", e.what());
        return kExitFailed;
    }
}
