// ovengine_filter: filters a PNG photograph through the engine library's ovBrevinorRGB2 as the
// editor does when it computes the whole image: the library loaded by absolute path from this
// program's folder, the 20 filter parameters (their defaults, or CODE=value arguments) mapped
// to the 18 filter values, the output strip taken from an allocator callback and progress
// reported through the progress callback. The parameters and their mapping are the editor's
// own (the shared parameter table and mapParams). Writes the filtered image as a PNG.
//
// A value that the run does not use as given (an integer parameter with a fraction or beyond
// the integer range, a real parameter that the mapping takes as its default) is named on the
// output with the reason. The output is checked before the filter runs: a folder, or a file in
// a folder that does not exist or cannot be written, ends the program with exit status 1.
//
// usage: ovengine_filter <input.png> <output.png> [CODE=value ...]   e.g. BVSZ=0.4 DK=0.5

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FilterJob.h"
#include "PngFile.h"
#include "hostrows/HostRowLayout.h"
#include "ovbridge/ParamsTable.h"
#include "ovibrevinor30.h"
#include "parammap/EngineValues.h"

namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;

std::filesystem::path programFolder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

struct Callbacks {
    int blocks = 0;
    int released = 0;
};

void* allocStrip(int32_t size, void* user)
{
    ++static_cast<Callbacks*>(user)->blocks;
    return std::malloc(static_cast<size_t>(size));
}

void freeStrip(void* block, void* user)
{
    ++static_cast<Callbacks*>(user)->released;
    std::free(block);
}

int32_t showProgress(int32_t done, int32_t total, void* /*user*/)
{
    std::printf("\rprogress: %5.1f %%", 100.0 * done / total);
    std::fflush(stdout);
    return 1;
}

// A value of the command line that the run does not use as it was given.
struct Replacement {
    std::string assignment;  // as given, "CODE=value"
    double used = 0.0;
    const char* reason = "";
};

// The parameters of the command line and the values among them that the run replaces.
struct Arguments {
    piParam params = ov::defaultParams();
    std::vector<Replacement> replaced;
};

// Sets one parameter from "CODE=value" (e.g. "BVSZ=0.4"); false for an unknown code or a value
// that is not a finite number. An integer parameter takes the value truncated toward zero and
// limited to the integer range; such a change is noted as a replacement.
bool setParameter(Arguments& arguments, std::string_view assignment)
{
    const size_t eq = assignment.find('=');
    if (eq == std::string_view::npos)
        return false;
    const ov::ParamDef* entry = ov::findParamByCode(assignment.substr(0, eq));
    const std::string text(assignment.substr(eq + 1));
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (entry == nullptr || text.empty() || *end != '\0' || !std::isfinite(value))
        return false;
    if (!entry->isInt()) {
        arguments.params.*entry->realField = value;
        return true;
    }
    const double integer = std::clamp(std::trunc(value), -2147483648.0, 2147483647.0);
    arguments.params.*entry->intField = static_cast<int32_t>(integer);
    if (integer != value)
        arguments.replaced.push_back(
            {std::string(assignment), integer,
             integer != std::trunc(value) ? "beyond the integer range" : "an integer parameter drops the fraction"});
    return true;
}

// The real parameters that the mapping takes as their defaults, with the reason.
void noteMappedDefaults(Arguments& arguments, const std::vector<std::string_view>& assignments)
{
    for (std::string_view assignment : assignments) {
        const ov::ParamDef* entry = ov::findParamByCode(assignment.substr(0, assignment.find('=')));
        if (entry->isInt())
            continue;
        switch (defaultReason(arguments.params, entry->realField)) {
        case DefaultReason::None:
            break;
        case DefaultReason::NotFiniteAsFloat:
            arguments.replaced.push_back(
                {std::string(assignment), entry->defaultValue, "the default: the value lies beyond single precision"});
            break;
        case DefaultReason::BoostDivisorNotPositive:
            arguments.replaced.push_back(
                {std::string(assignment), entry->defaultValue, "the default: a boost divisor must be above 0"});
            break;
        }
    }
}

// The parameters of the CODE=value arguments, or nothing (with the reason on stderr).
std::optional<Arguments> parseArguments(int argc, char** argv)
{
    Arguments arguments;
    std::vector<std::string_view> assignments;
    for (int i = 3; i < argc; ++i) {
        if (!setParameter(arguments, argv[i])) {
            std::fprintf(stderr, "not a parameter assignment: %s\n", argv[i]);
            return std::nullopt;
        }
        assignments.emplace_back(argv[i]);
    }
    noteMappedDefaults(arguments, assignments);
    return arguments;
}

// Why the output file cannot be written, or nothing when it can. Nothing is created.
std::optional<std::string> outputProblem(const std::filesystem::path& output)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(output, error);
    if (std::filesystem::is_directory(status))
        return "it is a folder";
    if (std::filesystem::exists(status))
        return std::filesystem::is_regular_file(status) && ::access(output.c_str(), W_OK) != 0
                   ? std::optional<std::string>("the file cannot be written")
                   : std::nullopt;
    const std::filesystem::path folder = output.has_parent_path() ? output.parent_path() : ".";
    if (!std::filesystem::is_directory(folder, error))
        return "its folder " + folder.string() + " does not exist";
    if (::access(folder.c_str(), W_OK) != 0)
        return "its folder " + folder.string() + " cannot be written";
    return std::nullopt;
}

// ovBrevinorRGB2 of the loaded engine, or null (with the reason on stderr).
OvBrevinorRGB2Func loadFilter(const std::filesystem::path& enginePath)
{
    void* engine = dlopen(enginePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (engine == nullptr) {
        std::fprintf(stderr, "cannot load the engine: %s\n", dlerror());
        return nullptr;
    }
    auto filter = reinterpret_cast<OvBrevinorRGB2Func>(dlsym(engine, "ovBrevinorRGB2"));
    if (filter == nullptr)
        std::fprintf(stderr, "the engine lacks ovBrevinorRGB2\n");
    return filter;
}

void printValues(const OvFilterValues& v)
{
    std::printf("values:   colorSpace %d, featureBoost %g, smoothArea %g, contrast %g, brightness %g, saturation %g,\n"
                "          saturationBoostInv %g, detailStrength %g, detailBoostInv %g, detailArea %g,\n"
                "          smallDetailArea %g, weakDetail %g, edgeFlags %d, edgeSmoothArea %g, edgeStrength %g,\n"
                "          weakEdgeLevel %d, smallEdgeLength %g, edgeFatten %g\n",
                v.colorSpace, v.featureBoost, v.smoothArea, v.contrast, v.brightness, v.saturation,
                v.saturationBoostInv, v.detailStrength, v.detailBoostInv, v.detailArea, v.smallDetailArea, v.weakDetail,
                v.edgeFlags, v.edgeSmoothArea, v.edgeStrength, v.weakEdgeLevel, v.smallEdgeLength, v.edgeFatten);
}

// The image filtered at the editor's row stride, with a separate destination; nothing when the
// engine fails.
std::optional<ov::RgbImage> filterImage(OvBrevinorRGB2Func filter, const ov::RgbImage& image,
                                        const OvFilterValues& values)
{
    const auto rowBytes = int32_t(ov::rowBytesFor(image.width, psBytesPerPixel(PS_RGB8)));
    std::vector<uint8_t> src(static_cast<size_t>(rowBytes) * image.height);
    std::vector<uint8_t> dst(src.size());
    for (int32_t y = 0; y < image.height; ++y)
        std::copy_n(image.pixels.data() + static_cast<size_t>(y) * image.rowBytes(), image.rowBytes(),
                    src.data() + static_cast<size_t>(y) * rowBytes);

    Callbacks callbacks;
    PSFilterJob job = ov::filterJob({PS_RGB8, image.width, image.height, 1}, {src.data(), rowBytes},
                                    {dst.data(), rowBytes}, {allocStrip, freeStrip, showProgress, &callbacks});
    const auto start = std::chrono::steady_clock::now();
    const int32_t result = callFilterExport(filter, &job, values);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("\nfilter:   ovBrevinorRGB2 -> %d in %.3f s (strip blocks given %d, released %d)\n", result, seconds,
                callbacks.blocks, callbacks.released);
    if (result != OV_RESULT_DONE)
        return std::nullopt;

    ov::RgbImage out{image.width, image.height, std::vector<uint8_t>(image.pixels.size())};
    for (int32_t y = 0; y < image.height; ++y)
        std::copy_n(dst.data() + static_cast<size_t>(y) * rowBytes, out.rowBytes(),
                    out.pixels.data() + static_cast<size_t>(y) * out.rowBytes());
    return out;
}

size_t changedSamples(const ov::RgbImage& before, const ov::RgbImage& after)
{
    size_t changed = 0;
    for (size_t i = 0; i < before.pixels.size(); ++i)
        changed += before.pixels[i] != after.pixels[i];
    return changed;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <input.png> <output.png> [CODE=value ...]\n", argv[0]);
        return kUsage;
    }
    const std::optional<Arguments> arguments = parseArguments(argc, argv);
    if (!arguments)
        return kUsage;
    if (const std::optional<std::string> problem = outputProblem(argv[2])) {
        std::fprintf(stderr, "cannot write %s: %s\n", argv[2], problem->c_str());
        return kFailed;
    }

    const std::filesystem::path enginePath = programFolder() / "libovibrevinor30.so";
    const OvBrevinorRGB2Func filter = loadFilter(enginePath);
    if (filter == nullptr)
        return kFailed;
    std::printf("engine:   %s\n", enginePath.c_str());

    std::string error;
    const std::optional<ov::RgbImage> image = ov::readPng(argv[1], error);
    if (!image) {
        std::fprintf(stderr, "cannot read %s: %s\n", argv[1], error.c_str());
        return kFailed;
    }
    std::printf("image:    %s, %d x %d pixels, 8-bit RGB\n", argv[1], image->width, image->height);

    for (const Replacement& r : arguments->replaced)
        std::printf("replaced: %s by %.17g (%s)\n", r.assignment.c_str(), r.used, r.reason);
    const OvFilterValues values = mapParams(arguments->params, std::max(image->width, image->height));
    printValues(values);

    const std::optional<ov::RgbImage> out = filterImage(filter, *image, values);
    if (!out) {
        std::printf("result:   FAILED\n");
        return kFailed;
    }
    std::printf("changed:  %zu of %zu samples\n", changedSamples(*image, *out), image->pixels.size());
    if (!ov::writePng(argv[2], *out, error)) {
        std::fprintf(stderr, "cannot write %s: %s\n", argv[2], error.c_str());
        return kFailed;
    }
    std::printf("written:  %s\n", argv[2]);
    std::printf("result:   OK\n");
    return 0;
}
