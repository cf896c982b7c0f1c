// ovhost: filters an image file through a plug-in module, as a host would.
//
//   ovhost [--module PATH] [--ui] [--params FILE] [--save-params FILE] INPUT OUTPUT
//
// Reads INPUT (PNG or TIFF) through ovImageIO, hands the whole image and its ICC
// profile to the plug-in and writes the result to OUTPUT. Without --ui the run is
// replayed without dialogs (the editor applies the parameters at once); --params
// gives the action's descriptor as text, --save-params writes the final one. The
// plug-in's messages go to standard error.
//
// A parameter file that cannot be read in full, and an OUTPUT or --save-params file
// that cannot be written, fail before the filter runs. The image is written first and the
// final parameters after it, each atomically; the parameter file is checked again right
// before it is replaced, so that one made write-protected meanwhile is refused, not replaced.
// Exit status: 0 done, 1 cancelled, 2 failed (OUTPUT untouched), 3 OUTPUT written but the
// parameter file not.
//
// SIGTERM, SIGINT (Ctrl-C) and SIGHUP end the editor's run, as after any other failure: the
// plug-in ends the editor and waits for its end, the run's shared memory is removed, OUTPUT is
// left as it was, and then ovhost ends by the signal. A signal that comes once the result is
// being written waits until OUTPUT and the parameter file are written; ovhost then says that
// OUTPUT holds the result and ends by the signal.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "hostrows/UniqueFd.h"
#include "ovImageIO.h"
#include "ovbridge/TextFile.h"
#include "testhost/HostDocument.h"
#include "testhost/ParamsText.h"
#include "testhost/PluginModule.h"
#include "testhost/TestHost.h"

namespace {

constexpr int kExitDone = 0;
constexpr int kExitCancelled = 1;
constexpr int kExitFailed = 2;
constexpr int kExitOutputOnly = 3;

// A failure of the command: its text goes to standard error and the exit status is 2.
class CommandFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Options {
    std::string module = ovhost::PluginModule::defaultPath();
    bool ui = false;
    std::optional<std::string> params;
    std::optional<std::string> saveParams;
    std::string input;
    std::string output;
};

using ParamsItems = std::vector<ovhost::DescriptorItem>;

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The termination signal that came, or 0. Set by the handler on whatever thread it runs.
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<int> endingSignal{0};

void onEndingSignal(int signal) { endingSignal.store(signal); }

void catchEndingSignals()
{
    struct sigaction sa {};
    sa.sa_handler = onEndingSignal;
    sigemptyset(&sa.sa_mask);
    for (const int signal : kEndingSignals)
        ::sigaction(signal, &sa, nullptr);
}

// The termination signals held back while it lives: one that comes meanwhile is handled when
// the object goes.
class EndingSignalsHeld {
public:
    EndingSignalsHeld()
    {
        sigset_t set;
        sigemptyset(&set);
        for (const int signal : kEndingSignals)
            sigaddset(&set, signal);
        ::sigprocmask(SIG_BLOCK, &set, &before_);
    }
    ~EndingSignalsHeld() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

private:
    sigset_t before_{};
};

// After a termination signal: ends the process by that signal, as its sender expects.
void endBySignalThatCame()
{
    const int signal = endingSignal.load();
    if (!signal)
        return;
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    ::sigaction(signal, &sa, nullptr);
    ::raise(signal);
}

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

// Why a file cannot be read or written, from the errno value of the attempt.
std::string reasonOf(int err)
{
    if (err == EISDIR)
        return "it is a folder";
    if (err == EINVAL)
        return "it is not a regular file";
    return std::strerror(err);
}

// Why the image-file library's last call failed: the system's reason when there is one, else
// the library's.
std::string imageFailureReason(int result)
{
    int err = 0;
    ovImageLastError(&err);
    return err != 0 ? reasonOf(err) : ovImageIOResultText(result);
}

// The items of a parameter file, read in full.
ParamsItems readParamsFile(const std::string& path)
{
    std::string text;
    if (const int err = ov::readTextFile(path, text, ovhost::kMaxParamsTextBytes))
        throw CommandFailure("cannot read " + path + ": " + (err == EFBIG ? ovhost::tooLongText() : reasonOf(err)));
    try {
        return ovhost::parseParamsText(text);
    } catch (const ovhost::ParamsTextError& e) {
        throw CommandFailure(path + ": " + e.what());
    }
}

// The file a save at path replaces: a symbolic link's target, as ovImageIO saves.
std::string replacedFile(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char real[PATH_MAX];
    return ::realpath(path.c_str(), real) ? std::string(real) : path;
}

// Fails unless a file at path can be replaced: it is no folder or other special file,
// and its folder takes the new file that is renamed over it.
void checkWritable(const std::string& path)
{
    const std::string target = replacedFile(path);
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            throw CommandFailure("cannot write " + path + ": " + reasonOf(S_ISDIR(st.st_mode) ? EISDIR : EINVAL));
        // The image-file library refuses to replace a file whose owner may not write it.
        if (!(st.st_mode & S_IWUSR))
            throw CommandFailure("cannot write " + path + ": " + ovImageIOResultText(OV_IMAGEIO_ERR_PROTECTED));
    }
    std::string probe = target + ".ovhost-XXXXXX";
    if (!ov::UniqueFd(::mkstemp(probe.data())))
        throw CommandFailure("cannot write " + path + ": " + std::strerror(errno));
    ::unlink(probe.c_str());
}

// An image loaded through ovImageIO, given back to the library when the object goes.
class InputImage {
public:
    explicit InputImage(const std::string& path)
    {
        if (const int r = ovImageLoad(path.c_str(), &desc_, nullptr, 0))
            throw CommandFailure("cannot load " + path + ": " + imageFailureReason(r));
    }
    ~InputImage() { ovImageRelease(&desc_); }
    InputImage(const InputImage&) = delete;
    InputImage& operator=(const InputImage&) = delete;

    int bitsPerChannel() const { return desc_.bitsPerChannel; }
    std::vector<char> profile() const
    {
        const auto* bytes = reinterpret_cast<const char*>(desc_.icc);
        return desc_.icc ? std::vector<char>(bytes, bytes + desc_.iccSize) : std::vector<char>{};
    }

    // The document over the loaded rows: the filter reads them and writes its result into them.
    ovhost::HostDocument document()
    {
        return ovhost::HostDocument::over(row(0), std::size_t(desc_.rowBytes), desc_.width, desc_.height,
                                          desc_.bitsPerChannel);
    }
    void save(const std::string& path) const
    {
        if (const int r = ovImageSave(path.c_str(), &desc_, 0))
            throw CommandFailure("cannot save " + path + ": " + imageFailureReason(r));
    }

private:
    std::uint8_t* row(std::int32_t y) const
    {
        std::uint8_t* rows =
            desc_.bitsPerChannel == 8 ? desc_.pixels8 : reinterpret_cast<std::uint8_t*>(desc_.pixels16);
        return rows + std::size_t(y) * std::size_t(desc_.rowBytes);
    }

    ImageIODesc desc_{};
};

// The host's set-up for the whole image: its mode, rectangle and profile.
ovhost::HostConfig hostConfigFor(const InputImage& image, const ovhost::HostDocument& doc)
{
    ovhost::HostConfig config;
    config.imageMode = image.bitsPerChannel() == 8 ? plugInModeRGBColor : plugInModeRGB48;
    config.filterRect = {0, 0, doc.height(), doc.width()};
    config.iccProfile = image.profile();
    config.echoMessages = true;
    config.serveInPlace = true;
    config.waitKey = [](int) { return endingSignal.load() ? kWaitTickQuit : kWaitTickNone; };
    return config;
}

// One run of the filter, as an action replayed with the given parameters or the
// defaults, or interactively.
OSErr filter(ovhost::TestHost& host, const Options& o, const std::optional<ParamsItems>& params)
{
    if (params)
        return host.replay(ovhost::makeDescriptor(*params), o.ui ? plugInDialogDisplay : plugInDialogDontDisplay);
    if (o.ui)
        return host.runInteractive();
    return host.replay(ovhost::makeDescriptor(ovhost::defaultParamsItems()), plugInDialogDontDisplay);
}

// Whether a termination signal has come; if so, says that OUTPUT stays as it was.
bool signalCame(const Options& o)
{
    const int signal = endingSignal.load();
    if (signal)
        std::fprintf(stderr, "ovhost: ended by %s; %s left as it was\n", ::strsignal(signal), o.output.c_str());
    return signal != 0;
}

void saveParams(const std::string& path, const ParamsItems& items)
{
    if (const int err = ov::replaceTextFile(replacedFile(path), ovhost::formatParamsText(items)))
        throw CommandFailure("cannot write " + path + ": " + reasonOf(err));
}

// Writes OUTPUT, then the final parameters: done, or OUTPUT only when the parameter file cannot
// be written now (one made write-protected since the start is refused). A failure to write OUTPUT
// throws and leaves it as it was.
int writeResult(const Options& o, const InputImage& image, const ParamsItems& finalParams)
{
    image.save(o.output);
    if (!o.saveParams)
        return kExitDone;
    try {
        checkWritable(*o.saveParams);
        saveParams(*o.saveParams, finalParams);
        return kExitDone;
    } catch (const CommandFailure& e) {
        std::fprintf(stderr, "ovhost: %s; %s holds the result\n", e.what(), o.output.c_str());
        return kExitOutputOnly;
    }
}

int run(const Options& o)
{
    const std::optional<ParamsItems> params = o.params ? std::optional(readParamsFile(*o.params)) : std::nullopt;
    checkWritable(o.output);
    if (o.saveParams)
        checkWritable(*o.saveParams);

    const ovhost::PluginModule module(o.module);
    InputImage image(o.input);
    ovhost::HostDocument doc = image.document();
    const ovhost::HostConfig config = hostConfigFor(image, doc);
    if (!module.enabledIn(config.imageMode))
        throw CommandFailure("the plug-in does not work in this image mode");

    if (signalCame(o))
        return kExitCancelled;
    ovhost::TestHost host(module, &doc, config);
    const OSErr result = filter(host, o, params);
    int status = kExitDone;
    {
        // From here a signal either came before the result is written (which it then stops) or
        // comes after both files are written.
        const EndingSignalsHeld held;
        if (signalCame(o))
            return kExitCancelled;
        if (result == userCanceledErr && host.messageBoxes().empty()) {
            std::fprintf(stderr, "ovhost: cancelled\n");
            return kExitCancelled;
        }
        if (result != noErr)
            throw CommandFailure("the filter failed (result " + std::to_string(result) + ")");
        status = writeResult(o, image, host.descriptor());
    }
    if (const int signal = endingSignal.load())
        std::fprintf(stderr, "ovhost: %s after %s was written: %s holds the result\n", ::strsignal(signal),
                     o.output.c_str(), o.output.c_str());
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::optional<Options> options = parseOptions(argc, argv);
    if (!options)
        return usage();

    catchEndingSignals();
    int status = kExitFailed;
    try {
        status = run(*options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ovhost: %s\n", e.what());
    }
    endBySignalThatCame();
    return status;
}
