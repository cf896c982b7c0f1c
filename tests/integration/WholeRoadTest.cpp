// The whole road with the real parts: ovhost loads the plug-in module, which starts the editor
// program (build/bin, beside the engine library), which replays a flattening action through the
// engine. The result must be the engine's own result for the same parameters, sample for sample.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FilterJob.h"
#include "RawImage.h"
#include "TestSupport.h"
#include "ovImageIO.h"
#include "ovbridge/ParamsTable.h"
#include "ovbridge/RegFileStore.h"
#include "ovbridge/RegKey.h"
#include "ovbridge/RegistryKeys.h"
#include "parammap/EngineValues.h"

namespace {

using ovtest::EnvGuard;
using ovtest::TempDir;

std::string binDir() { return std::getenv("OV_BIN_DIR"); }
std::string sourceDir() { return std::getenv("OV_SOURCE_DIR"); }

// A replay that would wait for an answer ends after a minute instead of holding up the suite.
constexpr char kNoWaitingForEver[] = "timeout 60";

// The flattening action: its parameter file for ovhost, and the same values as parameters.
constexpr char kParamsText[] = "bvsz 0.8\ndk__ 1\n";
piParam flatteningParams()
{
    piParam p = ov::defaultParams();
    p.BVSZ = 0.8;
    p.DK = 1;
    return p;
}

class WholeRoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The registry of an installation in build/bin, with an install folder of its own.
        std::filesystem::create_directories(dir_.path() / "install" / "Presets");
        auto store = std::make_shared<ov::RegFileStore>(dir_.str("registry.reg"));
        auto app = ov::RegKey::open(store, HKEY_LOCAL_MACHINE, ov::kAppPathsKey, true, true);
        ASSERT_TRUE(app && app->setValue(ov::stringValue(ov::kAppPathsValue, binDir() + "/")));
        auto install = ov::RegKey::open(store, HKEY_LOCAL_MACHINE, ov::kInstallPathKey, true, true);
        ASSERT_TRUE(install && install->setValue(ov::stringValue(ov::kDefaultValue, dir_.str("install") + "/")));
        env_.set("OV_REGISTRY_FILE", dir_.str("registry.reg"));
        env_.set("XDG_CONFIG_HOME", dir_.str("config"));
        env_.set("HOME", dir_.str());
        env_.unset("OV_SHM_NS");
        std::ofstream(dir_.str("params.txt")) << kParamsText;
    }

    // Runs the shell command; its exit status.
    static int shell(const std::string& command)
    {
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // ovhost with the action of params.txt; extra goes in front of the files (--module M, say)
    // and behind the command (a redirection); prefix in front of ovhost (timeout 60, say), which
    // runs in folder (default: the current one).
    int ovhost(const std::string& input, const std::string& output, const std::string& extra = "",
               const std::string& redirection = "", const std::string& prefix = "", const std::string& folder = "")
    {
        std::string command = folder.empty() ? std::string() : "cd '" + folder + "' && ";
        command += prefix + " '" + binDir() + "/ovhost' " + extra + " --params '" + dir_.str("params.txt") + "' '" +
                   input + "' '" + output + "' " + redirection;
        return shell(command);
    }

    // Whether the 8-bit PNG road is, sample for sample, the engine alone on the same file.
    void expectTheEngineAlone(const std::string& input, const std::string& road)
    {
        std::string engineCommand = "'";
        engineCommand +=
            binDir() + "/ovengine_filter' '" + input + "' '" + dir_.str("engine.png") + "' BVSZ=0.8 DK=1 >/dev/null";
        ASSERT_EQ(shell(engineCommand), 0);
        const ovtest::RawImage result = ovtest::readPng(road);
        const ovtest::RawImage engine = ovtest::readPng(dir_.str("engine.png"));
        ASSERT_EQ(result.width, engine.width);
        ASSERT_EQ(result.samplesPerPixel(), engine.samplesPerPixel());
        EXPECT_TRUE(result.samples == engine.samples);
        EXPECT_FALSE(result.samples == ovtest::readPng(input).samples) << "the action changed nothing";
    }

    TempDir dir_;
    EnvGuard env_;
};

TEST_F(WholeRoadTest, AReplayLeavesTheSettingsStoreAsItWas)
{
    // An empty store: a replay's hidden window keeps no geometry, groups or panels in it.
    const std::string sample = sourceDir() + "/samples/astronaut.png";
    ASSERT_EQ(ovhost(sample, dir_.str("road.png")), 0);
    const std::string store = dir_.str("config") + "/OrvelWorks/orvelbrevinor3.conf";
    const std::string text = std::filesystem::exists(store) ? ovtest::readFile(store) : std::string();
    EXPECT_EQ(text.find("geometry"), std::string::npos) << text;
    EXPECT_EQ(text.find("Sliders"), std::string::npos) << text;
    EXPECT_EQ(text.find("PanelHidden"), std::string::npos) << text;
}

TEST_F(WholeRoadTest, Png8MatchesTheEngineAlone)
{
    const std::string sample = sourceDir() + "/samples/astronaut.png";
    ASSERT_EQ(ovhost(sample, dir_.str("road.png")), 0);
    expectTheEngineAlone(sample, dir_.str("road.png"));
}

// The guide's command on a machine without a display: nothing names a display or a platform, and
// the replay (which shows no window) runs all the same.
TEST_F(WholeRoadTest, AReplayNeedsNoDisplay)
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env_.unset(name);
    const std::string sample = sourceDir() + "/samples/astronaut.png";
    const std::string module = binDir() + "/ovbrevinor3ps_x64.so";
    const std::string errors = dir_.str("ovhost-errors.txt");
    ASSERT_EQ(ovhost(sample, dir_.str("road.png"), "--module '" + module + "'", "2>'" + errors + "'"), 0)
        << ovtest::readFile(errors);
    EXPECT_EQ(ovtest::readFile(errors), "");
    expectTheEngineAlone(sample, dir_.str("road.png"));
}

// With DISPLAY naming a server that does not exist (a stale SSH session's, a closed virtual
// display) and no platform named, the replay runs as it does without a display.
TEST_F(WholeRoadTest, AReplayIgnoresADisplayThatCannotBeReached)
{
    env_.unset("WAYLAND_DISPLAY");
    env_.unset("QT_QPA_PLATFORM");
    env_.set("DISPLAY", ":59");
    const std::string sample = sourceDir() + "/samples/astronaut.png";
    const std::string errors = dir_.str("ovhost-errors.txt");
    ASSERT_EQ(ovhost(sample, dir_.str("road.png"), "", "2>'" + errors + "'", kNoWaitingForEver), 0)
        << ovtest::readFile(errors);
    EXPECT_EQ(ovtest::readFile(errors), "");
    expectTheEngineAlone(sample, dir_.str("road.png"));
}

// An installation whose folder the editor cannot find (the registry without InstallPath, or a
// relative OV_REGISTRY_FILE, which the editor reads from its own folder) still replays the action:
// the filter needs no presets. The box the editor would show goes to standard error.
TEST_F(WholeRoadTest, AReplayWithoutTheInstallFolderEndsWithTheResult)
{
    for (const bool relative : {false, true}) {
        SCOPED_TRACE(relative ? "relative registry file" : "registry without InstallPath");
        std::string registry = dir_.str("registry.reg");
        if (!relative) {
            registry = dir_.str("without-install.reg");
            auto store = std::make_shared<ov::RegFileStore>(registry);
            auto app = ov::RegKey::open(store, HKEY_LOCAL_MACHINE, ov::kAppPathsKey, true, true);
            ASSERT_TRUE(app && app->setValue(ov::stringValue(ov::kAppPathsValue, binDir() + "/")));
        }
        env_.set("OV_REGISTRY_FILE", relative ? "registry.reg" : registry);
        const std::string sample = sourceDir() + "/samples/astronaut.png";
        const std::string errors = dir_.str("ovhost-errors.txt");
        std::filesystem::remove(dir_.str("road.png"));
        ASSERT_EQ(ovhost(sample, dir_.str("road.png"), "--save-params '" + dir_.str("saved.txt") + "'",
                         "2>'" + errors + "'", kNoWaitingForEver, dir_.str()),
                  0)
            << ovtest::readFile(errors);
        EXPECT_NE(ovtest::readFile(errors).find("ovbrevinor3_x64: Cannot find preset folder.  Please re-install.\n"),
                  std::string::npos)
            << ovtest::readFile(errors);
        expectTheEngineAlone(sample, dir_.str("road.png"));
        EXPECT_NE(ovtest::readFile(dir_.str("saved.txt")).find("bvsz 0.8\n"), std::string::npos);
    }
}

// An editor folder whose program is the editor's test driver, which clicks OK in its shown
// window (on the offscreen platform of the tests) once the window's event loop runs, beside the
// real engine; the registry file that names it. The host then runs the window's OK.
std::string windowEditorRegistry(const TempDir& dir)
{
    namespace fs = std::filesystem;
    const fs::path folder = dir.path() / "window-editor";
    fs::create_directories(folder);
    const fs::path drive = fs::read_symlink("/proc/self/exe").parent_path() / "editor-drive" / "ov_editor_testdrive";
    fs::copy_file(drive, folder / "ovbrevinor3_x64", fs::copy_options::overwrite_existing);
    for (const char* library : {"libovibrevinor30.so", "libovImageIO.so"})
        fs::copy_file(fs::path(binDir()) / library, folder / library, fs::copy_options::overwrite_existing);
    const std::string registry = dir.str("window.reg");
    auto store = std::make_shared<ov::RegFileStore>(registry);
    auto app = ov::RegKey::open(store, HKEY_LOCAL_MACHINE, ov::kAppPathsKey, true, true);
    auto install = ov::RegKey::open(store, HKEY_LOCAL_MACHINE, ov::kInstallPathKey, true, true);
    if (!app || !app->setValue(ov::stringValue(ov::kAppPathsValue, folder.string() + "/")) || !install ||
        !install->setValue(ov::stringValue(ov::kDefaultValue, dir.str("install") + "/")))
        return "";
    // No update check from the window.
    fs::create_directories(dir.path() / "config" / "OrvelWorks");
    std::ofstream(dir.path() / "config" / "OrvelWorks" / "orvelbrevinor3.conf") << "[General]\nENABLE_AUTOUPD=0\n";
    return registry;
}

// Values beyond the controls' ranges are used as given, shown or not: the same parameter file
// gives the same bytes through a replay, through the window's OK and through the engine alone
// with the same values, and a value taken at its control's end would give another picture.
// --save-params writes the values as given, and a replay of that file gives the same bytes
// again. A value beyond single precision and a boost of 0 or less count as their defaults in
// all of them.
TEST_F(WholeRoadTest, ValuesBeyondTheControlsGiveOnePictureInReplayWindowAndEngine)
{
    struct Case {
        const char* text;     // the parameter file, as --save-params writes it back
        const char* engine;   // the same values for the engine alone
        const char* clamped;  // the values at the ends of their controls
    };
    const Case cases[] = {
        {"dk__ 8\n", "DK=8", "DK=5"},
        {"bvsz 2.5\n", "BVSZ=2.5", "BVSZ=1"},
        {"bvsz 0.8\ndk__ 9\nftbt 12\ndt__ 250\neftn 14\n", "BVSZ=0.8 DK=9 FTBT=12 DT=250 EFTN=14",
         "BVSZ=0.8 DK=5 FTBT=10 DT=100 EFTN=10"},
        {"bvsz 0.6\ndtk_ 3\ndtbt 0\nstbt -1\nsat_ 6\ndtlg 1e+308\n", "BVSZ=0.6 DTK=3 DTBT=0 STBT=-1 SAT=6 DTLG=1e308",
         "BVSZ=0.6 DTK=2 DTBT=0.2 STBT=0.2 SAT=4 DTLG=1"},
        {"omd_ 3\nscs_ 5\ndmd_ 12\ndinv 5\nbvsz 0.5\ndk__ 2\n", "OMD=3 SCS=5 DMD=12 DINV=5 BVSZ=0.5 DK=2",
         "OMD=2 SCS=1 DMD=7 DINV=1 BVSZ=0.5 DK=2"},
    };
    const std::string sample = sourceDir() + "/samples/astronaut.png";
    const std::string replayRegistry = dir_.str("registry.reg");
    const std::string windowRegistry = windowEditorRegistry(dir_);
    ASSERT_FALSE(windowRegistry.empty());
    const auto engine = [&](const std::string& output, const std::string& values) {
        std::string command = "'";
        command += binDir() + "/ovengine_filter' '" + sample + "' '" + output + "' " + values + " >/dev/null";
        return shell(command);
    };
    const auto samples = [](const std::string& png) { return ovtest::readPng(png).samples; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string errors = dir_.str("ovhost-errors.txt");
        ovtest::writeFile(dir_.str("params.txt"), c.text);
        ASSERT_EQ(ovhost(sample, dir_.str("replay.png"), "--save-params '" + dir_.str("replay.txt") + "'",
                         "2>'" + errors + "'", "timeout 300"),
                  0)
            << ovtest::readFile(errors);

        env_.set("OV_REGISTRY_FILE", windowRegistry);
        env_.set("OV_TESTDRIVE_WINDOW", "ok");
        const int window = ovhost(sample, dir_.str("window.png"), "--ui --save-params '" + dir_.str("window.txt") + "'",
                                  ">/dev/null 2>'" + errors + "'", "timeout 300");
        env_.set("OV_REGISTRY_FILE", replayRegistry);
        env_.unset("OV_TESTDRIVE_WINDOW");
        ASSERT_EQ(window, 0) << ovtest::readFile(errors);

        ASSERT_EQ(engine(dir_.str("engine.png"), c.engine), 0);
        ASSERT_EQ(engine(dir_.str("clamped.png"), c.clamped), 0);

        // The action recorded by --save-params, replayed.
        const std::string saved = ovtest::readFile(dir_.str("replay.txt"));
        ovtest::writeFile(dir_.str("params.txt"), saved);
        ASSERT_EQ(ovhost(sample, dir_.str("again.png"), "", "2>'" + errors + "'", "timeout 300"), 0)
            << ovtest::readFile(errors);

        const std::string replayed = ovtest::readFile(dir_.str("replay.png"));
        EXPECT_TRUE(replayed == ovtest::readFile(dir_.str("window.png"))) << "the window's OK gives another file";
        EXPECT_TRUE(replayed == ovtest::readFile(dir_.str("again.png"))) << "the recorded action gives another file";
        EXPECT_TRUE(samples(dir_.str("replay.png")) == samples(dir_.str("engine.png")))
            << "the engine alone gives other pixels";
        EXPECT_FALSE(samples(dir_.str("replay.png")) == samples(dir_.str("clamped.png")))
            << "the values were taken at the controls' ends";
        EXPECT_EQ(ovtest::readFile(dir_.str("window.txt")), saved);
        std::istringstream lines(c.text);
        for (std::string line; std::getline(lines, line);)
            EXPECT_NE(saved.find(line + "\n"), std::string::npos) << line << " in\n" << saved;
    }
}

// A 16-bit TIFF made from the sample photograph; the reference is the engine called here on the
// rows that ovImageIO loads, saved back by ovImageIO.
TEST_F(WholeRoadTest, Tiff16MatchesTheEngineAlone)
{
    ovtest::RawImage photo = ovtest::readPng(sourceDir() + "/samples/astronaut.png");
    photo.bits = 16;
    for (std::uint16_t& s : photo.samples)
        s = std::uint16_t(s * 257);
    const std::string input = dir_.str("photo16.tif");
    ovtest::writeTiff(input, photo);
    ASSERT_EQ(ovhost(input, dir_.str("road.tif")), 0);

    void* engine = dlopen((binDir() + "/libovibrevinor30.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(engine, nullptr) << dlerror();
    auto filter = reinterpret_cast<OvBrevinorRGB2Func>(dlsym(engine, "ovBrevinorRGB2"));
    ASSERT_NE(filter, nullptr);
    ImageIODesc desc{};
    ASSERT_EQ(ovImageLoad(input.c_str(), &desc, nullptr, 0), 0);
    auto* rows = reinterpret_cast<std::uint8_t*>(desc.pixels16);
    const std::vector<std::uint8_t> source(rows, rows + std::size_t(desc.rowBytes) * desc.height);
    PSFilterJob job = ov::filterJob({PS_RGB16, desc.width, desc.height, 1},
                                    {const_cast<std::uint8_t*>(source.data()), desc.rowBytes}, {rows, desc.rowBytes});
    const OvFilterValues values = mapParams(flatteningParams(), std::max(desc.width, desc.height));
    ASSERT_EQ(callFilterExport(filter, &job, values), OV_RESULT_DONE);
    ASSERT_EQ(ovImageSave(dir_.str("engine.tif").c_str(), &desc, 0), 0);
    ovImageRelease(&desc);

    const ovtest::RawImage road = ovtest::readTiff(dir_.str("road.tif"));
    const ovtest::RawImage reference = ovtest::readTiff(dir_.str("engine.tif"));
    EXPECT_EQ(road.bits, 16);
    ASSERT_EQ(road.width, reference.width);
    EXPECT_TRUE(road.samples == reference.samples);
    EXPECT_FALSE(road.samples == photo.samples) << "the action changed nothing";
}

}  // namespace
