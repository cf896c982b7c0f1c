// ovengine_roundtrip: loads the engine library from this program's folder by absolute path and
// sends the samples of a PNG photograph through the engine's two range conversions, 8 bits to
// the host's 16-bit range (psC1U8toU15) and back (psC1U15toU8), checking every sample.
//
// usage: ovengine_roundtrip <input.png> [<output.png>]

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "PngFile.h"
#include "ovibrevinor30.h"

namespace {

struct Engine {
    void* handle = nullptr;
    OvSetupLibFunc setup = nullptr;
    PsC1U8toU15Func toU15 = nullptr;
    PsC1U15toU8Func toU8 = nullptr;
};

std::filesystem::path programFolder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

// Loads the library; it stays loaded until the program ends.
bool loadEngine(const std::filesystem::path& path, Engine& engine)
{
    engine.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (engine.handle == nullptr) {
        std::fprintf(stderr, "cannot load the engine: %s\n", dlerror());
        return false;
    }
    engine.setup = reinterpret_cast<OvSetupLibFunc>(dlsym(engine.handle, "ovSetupLib"));
    engine.toU15 = reinterpret_cast<PsC1U8toU15Func>(dlsym(engine.handle, "psC1U8toU15"));
    engine.toU8 = reinterpret_cast<PsC1U15toU8Func>(dlsym(engine.handle, "psC1U15toU8"));
    if (engine.setup == nullptr || engine.toU15 == nullptr || engine.toU8 == nullptr) {
        std::fprintf(stderr, "the engine lacks an export: %s\n", dlerror());
        return false;
    }
    return true;
}

// The samples of an image sent to the host's 16-bit range and back, and how they came back.
struct RoundTrip {
    int32_t toU15 = 0;  // the exports' results
    int32_t toU8 = 0;
    ov::RgbImage back;
    uint16_t wideMax = 0;  // the largest 16-bit sample
    size_t lowered = 0;    // samples that came back one level lower
    size_t wrong = 0;      // samples other than expected on either way
};

RoundTrip roundTrip(const Engine& engine, const ov::RgbImage& image)
{
    // The interleaved rows are one channel of width x 3 samples per row.
    const int32_t samplesPerRow = image.width * 3;
    const size_t sampleCount = static_cast<size_t>(samplesPerRow) * static_cast<size_t>(image.height);
    std::vector<uint16_t> wide(sampleCount);
    RoundTrip trip;
    trip.toU15 = engine.toU15(image.pixels.data(), image.rowBytes(), samplesPerRow, image.height, wide.data(),
                              samplesPerRow * 2);
    trip.back = ov::RgbImage{image.width, image.height, std::vector<uint8_t>(sampleCount)};
    trip.toU8 = engine.toU8(wide.data(), samplesPerRow * 2, samplesPerRow, image.height, trip.back.pixels.data(),
                            trip.back.rowBytes());

    // 8 bits v -> 128 v -> v - 1 (0 stays 0): the way back rounds half the step down.
    for (size_t i = 0; i < sampleCount; ++i) {
        const int v = image.pixels[i];
        if (wide[i] != 128 * v || trip.back.pixels[i] != (v == 0 ? 0 : v - 1))
            ++trip.wrong;
        trip.lowered += trip.back.pixels[i] != v;
        trip.wideMax = wide[i] > trip.wideMax ? wide[i] : trip.wideMax;
    }
    return trip;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <input.png> [<output.png>]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path enginePath = programFolder() / "libovibrevinor30.so";
    Engine engine;
    if (!loadEngine(enginePath, engine))
        return 1;
    std::printf("engine:   %s (ovSetupLib -> %d)\n", enginePath.c_str(), engine.setup(0));

    std::string error;
    std::optional<ov::RgbImage> image = ov::readPng(argv[1], error);
    if (!image) {
        std::fprintf(stderr, "cannot read %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::printf("image:    %s, %d x %d pixels, 8-bit RGB\n", argv[1], image->width, image->height);

    const RoundTrip trip = roundTrip(engine, *image);
    std::printf("engine:   psC1U8toU15 -> %d, psC1U15toU8 -> %d over %zu samples\n", trip.toU15, trip.toU8,
                image->pixels.size());
    std::printf("16-bit:   samples 0 ... %u (8-bit v became 128 v)\n", trip.wideMax);
    std::printf("8-bit:    %zu samples came back one level lower, as the conversion defines; %zu differ from the "
                "expected values\n",
                trip.lowered, trip.wrong);

    if (argc == 3) {
        if (!ov::writePng(argv[2], trip.back, error)) {
            std::fprintf(stderr, "cannot write %s: %s\n", argv[2], error.c_str());
            return 1;
        }
        std::printf("written:  %s\n", argv[2]);
    }
    if (trip.toU15 != 1 || trip.toU8 != 1 || trip.wrong != 0) {
        std::printf("result:   FAILED\n");
        return 1;
    }
    std::printf("result:   OK\n");
    return 0;
}
