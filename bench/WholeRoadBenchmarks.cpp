// The whole road in replay mode against the engine alone, on one 6000 x 4000 image made from the
// sample photograph, at the flattening action's parameters (BVSZ 0.8, DK 1):
//
//   engineAlone     ovBrevinorRGB2 on the rows, as the editor's OK calls it: once in a fresh process
//   imageFileAlone  what ovhost does with the files: load the TIFF (or PNG), save the result
//   wholeRoad       ovhost -> plug-in module -> editor (replay, no window) -> engine, files included
//
// each with the image as an uncompressed TIFF and as a PNG. OV_ROAD_BIN_DIR, when set, names the
// folder of the programs to run in place of this build's (to compare two builds alternately).
//
// The road's own overhead (segments, copies, display conversion, the editor's start) is
// wholeRoad - imageFileAlone - engineAlone; divided by engineAlone it is the overhead's share.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "FilterJob.h"
#include "SamplePhoto.h"
#include "hostrows/HostRowLayout.h"
#include "ovImageIO.h"
#include "ovbridge/ParamsTable.h"
#include "parammap/EngineValues.h"

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// The folder of ovhost, the plug-in module, the editor and the engine library.
std::string binDir()
{
    const char* dir = std::getenv("OV_ROAD_BIN_DIR");
    return dir && *dir ? dir : OV_BIN_DIR;
}

piParam flatteningParams()
{
    piParam p = ov::defaultParams();
    p.BVSZ = 0.8;
    p.DK = 1;
    return p;
}

// The stage, made once: the image as an uncompressed TIFF, the action's parameter file, a registry
// file naming the editor in the build's bin folder, and the editor's environment.
struct Stage {
    std::filesystem::path dir;
    std::string input;               // the TIFF
    std::string pngInput;            // the same image as a PNG
    std::vector<std::uint8_t> rows;  // the host rows of the image
    int rowBytes = 0;

    Stage()
    {
        char pattern[] = "/tmp/ov-road-bench-XXXXXX";
        if (!::mkdtemp(pattern))
            throw std::runtime_error("no temporary folder");
        dir = pattern;
        const ov::RgbImage photo = ov::resizedSamplePhoto(kWidth, kHeight);
        rowBytes = int(ov::rowBytesFor(kWidth, 3));
        rows.assign(std::size_t(rowBytes) * kHeight + ov::kHostRowsTrailerBytes, 0);
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(rows.data() + std::size_t(y) * rowBytes, photo.pixels.data() + std::size_t(y) * kWidth * 3,
                        kWidth * 3);
        ImageIODesc desc{};
        desc.pixels8 = rows.data();
        desc.rowBytes = rowBytes;
        desc.width = kWidth;
        desc.height = kHeight;
        desc.bitsPerChannel = 8;
        input = (dir / "photo.tif").string();
        if (ovImageSave(input.c_str(), &desc, 0) != 0)
            throw std::runtime_error("cannot write " + input);
        pngInput = (dir / "photo.png").string();
        if (ovImageSave(pngInput.c_str(), &desc, 0) != 0)
            throw std::runtime_error("cannot write " + pngInput);

        std::ofstream(dir / "params.txt") << "bvsz 0.8\ndk__ 1\n";
        std::filesystem::create_directories(dir / "install" / "Presets");
        std::ofstream(dir / "registry.reg")
            << "Windows Registry Editor Version 5.00\n\n"
               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\ovbrevinor3_x64.exe]\n"
               "\"Path\"=\""
            << binDir()
            << "/\"\n\n"
               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Orvel Works\\Orvel Brevinor 3\\InstallPath]\n"
               "@=\""
            << (dir / "install").string() << "/\"\n";
        ::setenv("OV_REGISTRY_FILE", (dir / "registry.reg").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    ~Stage()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Stage& stage()
{
    static Stage s;
    return s;
}

// One engine call in a child process of its own, as the road's editor makes it: the engine is
// loaded, and its memory and the output rows are touched, for the first time. 0 when it is done.
int engineCallInAFreshProcess(const Stage& s)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        void* engine = dlopen((binDir() + "/libovibrevinor30.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        auto filter = engine ? reinterpret_cast<OvBrevinorRGB2Func>(dlsym(engine, "ovBrevinorRGB2")) : nullptr;
        if (!filter)
            ::_exit(2);
        std::vector<std::uint8_t> dst(s.rows.size());
        const OvFilterValues values = mapParams(flatteningParams(), std::max(kWidth, kHeight));
        PSFilterJob job =
            ov::filterJob({PS_RGB8, kWidth, kHeight, 1}, {const_cast<std::uint8_t*>(s.rows.data()), s.rowBytes},
                          {dst.data(), s.rowBytes});
        ::_exit(callFilterExport(filter, &job, values) == OV_RESULT_DONE ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void engineAlone(benchmark::State& state)
{
    Stage& s = stage();
    for (auto _ : state) {
        if (engineCallInAFreshProcess(s) != 0)
            state.SkipWithError("the engine failed or could not be loaded");
    }
}

// The file's kind: its suffix.
const std::string& inputOf(const Stage& s, bool png) { return png ? s.pngInput : s.input; }

void imageFileAlone(benchmark::State& state, bool png)
{
    Stage& s = stage();
    const std::string output = (s.dir / (png ? "copy.png" : "copy.tif")).string();
    for (auto _ : state) {
        ImageIODesc desc{};
        if (ovImageLoad(inputOf(s, png).c_str(), &desc, nullptr, 0) != 0 || ovImageSave(output.c_str(), &desc, 0) != 0)
            state.SkipWithError("cannot load or save");
        ovImageRelease(&desc);
    }
}

void wholeRoad(benchmark::State& state, bool png)
{
    Stage& s = stage();
    std::string command = "'";
    command += binDir() + "/ovhost' --params '" + (s.dir / "params.txt").string() + "' '" + inputOf(s, png) + "' '" +
               (s.dir / (png ? "road.png" : "road.tif")).string() + "' 2>/dev/null";
    for (auto _ : state) {
        const int status = std::system(command.c_str());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("ovhost failed");
    }
}

}  // namespace

BENCHMARK(engineAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(imageFileAlone, tiff, false)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(wholeRoad, tiff, false)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(imageFileAlone, png, true)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(wholeRoad, png, true)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
