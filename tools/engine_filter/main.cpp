// ovengine_filter: filters a PNG photograph through the engine library's ovBrevinorRGB2 as the
// editor does when it computes the whole image: the library loaded by absolute path from this
// program's folder, the 20 filter parameters (their defaults, or CODE=value arguments) mapped
// to the 18 filter values, the output strip taken from an allocator callback and progress
// reported through the progress callback. The parameters and their mapping are the editor's
// own (the shared parameter table and mapParams). Writes the filtered image as a PNG.
//
// usage: ovengine_filter <input.png> <output.png> [CODE=value ...]   e.g. BVSZ=0.4 DK=0.5

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "FilterJob.h"
#include "PngFile.h"
#include "image/EngineValues.h"
#include "ovbridge/ParamsTable.h"
#include "ovbridge/RunRecord.h"
#include "ovibrevinor30.h"

namespace {

std::filesystem::path programFolder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

struct Callbacks {
    int blocks = 0;
    int released = 0;
    int lastDone = 0;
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

int32_t showProgress(int32_t done, int32_t total, void* user)
{
    static_cast<Callbacks*>(user)->lastDone = done;
    std::printf("\rprogress: %5.1f %%", 100.0 * done / total);
    std::fflush(stdout);
    return 1;
}

// Sets one parameter from "CODE=value" (e.g. "BVSZ=0.4"); false for an unknown code or a value
// that is not a finite number.
bool setParameter(piParam& params, std::string_view assignment)
{
    const size_t eq = assignment.find('=');
    if (eq == std::string_view::npos)
        return false;
    const ov::ParamSpec* entry = ov::findParamByCode(assignment.substr(0, eq));
    const std::string text(assignment.substr(eq + 1));
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (entry == nullptr || text.empty() || *end != '\0' || !std::isfinite(value))
        return false;
    if (entry->isInt())
        params.*entry->intField = static_cast<int32_t>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
    else
        params.*entry->realField = value;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <input.png> <output.png> [CODE=value ...]\n", argv[0]);
        return 2;
    }
    piParam parameters = ov::defaultParams();
    for (int i = 3; i < argc; ++i)
        if (!setParameter(parameters, argv[i])) {
            std::fprintf(stderr, "not a parameter assignment: %s\n", argv[i]);
            return 2;
        }

    const std::filesystem::path enginePath = programFolder() / "libovibrevinor30.so";
    void* engine = dlopen(enginePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (engine == nullptr) {
        std::fprintf(stderr, "cannot load the engine: %s\n", dlerror());
        return 1;
    }
    auto filter = reinterpret_cast<OvBrevinorRGB2Func>(dlsym(engine, "ovBrevinorRGB2"));
    if (filter == nullptr) {
        std::fprintf(stderr, "the engine lacks ovBrevinorRGB2\n");
        return 1;
    }
    std::printf("engine:   %s\n", enginePath.c_str());

    std::string error;
    std::optional<RgbImage> image = readPng(argv[1], error);
    if (!image) {
        std::fprintf(stderr, "cannot read %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::printf("image:    %s, %d x %d pixels, 8-bit RGB\n", argv[1], image->width, image->height);

    // Host rows at the editor's stride, and a separate destination.
    const auto rowBytes = int32_t(ov::rowBytesFor(image->width, psBytesPerPixel(PS_RGB8)));
    std::vector<uint8_t> src(static_cast<size_t>(rowBytes) * image->height);
    std::vector<uint8_t> dst(src.size());
    for (int32_t y = 0; y < image->height; ++y)
        std::copy_n(image->pixels.data() + static_cast<size_t>(y) * image->rowBytes(), image->rowBytes(),
                    src.data() + static_cast<size_t>(y) * rowBytes);

    const OvFilterValues v = mapParams(parameters, std::max(image->width, image->height));
    std::printf("values:   colorSpace %d, featureBoost %g, smoothArea %g, contrast %g, brightness %g, saturation %g,\n"
                "          saturationBoostInv %g, detailStrength %g, detailBoostInv %g, detailArea %g,\n"
                "          smallDetailArea %g, weakDetail %g, edgeFlags %d, edgeSmoothArea %g, edgeStrength %g,\n"
                "          weakEdgeLevel %d, smallEdgeLength %g, edgeFatten %g\n",
                v.colorSpace, v.featureBoost, v.smoothArea, v.contrast, v.brightness, v.saturation,
                v.saturationBoostInv, v.detailStrength, v.detailBoostInv, v.detailArea, v.smallDetailArea, v.weakDetail,
                v.edgeFlags, v.edgeSmoothArea, v.edgeStrength, v.weakEdgeLevel, v.smallEdgeLength, v.edgeFatten);

    Callbacks callbacks;
    PSFilterJob job = ov::filterJob({PS_RGB8, image->width, image->height, 1}, {src.data(), rowBytes},
                                    {dst.data(), rowBytes}, {allocStrip, freeStrip, showProgress, &callbacks});
    const auto start = std::chrono::steady_clock::now();
    const int32_t result = callFilterExport(filter, &job, v);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("\nfilter:   ovBrevinorRGB2 -> %d in %.3f s (strip blocks given %d, released %d)\n", result, seconds,
                callbacks.blocks, callbacks.released);
    if (result != OV_RESULT_DONE) {
        std::printf("result:   FAILED\n");
        return 1;
    }

    size_t changed = 0;
    RgbImage out{image->width, image->height, std::vector<uint8_t>(image->pixels.size())};
    for (int32_t y = 0; y < image->height; ++y) {
        const uint8_t* row = dst.data() + static_cast<size_t>(y) * rowBytes;
        std::copy_n(row, out.rowBytes(), out.pixels.data() + static_cast<size_t>(y) * out.rowBytes());
        for (int32_t i = 0; i < out.rowBytes(); ++i)
            changed += row[i] != image->pixels[static_cast<size_t>(y) * image->rowBytes() + i];
    }
    std::printf("changed:  %zu of %zu samples\n", changed, image->pixels.size());
    if (!writePng(argv[2], out, error)) {
        std::fprintf(stderr, "cannot write %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    std::printf("written:  %s\n", argv[2]);
    std::printf("result:   OK\n");
    return 0;
}
