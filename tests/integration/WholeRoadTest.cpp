// The whole road with the real parts: ovhost loads the plug-in module, which starts the editor
// program (build/bin, beside the engine library), which replays a flattening action through the
// engine. The result must be the engine's own result for the same parameters, sample for sample.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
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

// A parameter file gives the result the window gives for it: a value beyond a control's range is
// taken at the control's limit, and the parameters handed back are the limits.
TEST_F(WholeRoadTest, AReplayTakesValuesBeyondTheControlsAtTheirLimits)
{
    struct Case {
        const char* given;
        const char* limits;
    };
    const Case cases[] = {
        {"bvsz 2.5\n", "bvsz 1\n"},
        {"bvsz 0.8\ndk__ 9\nlb__ -3\ndmd_ 12\nomd_ -2\n", "bvsz 0.8\ndk__ 5\nlb__ -1\ndmd_ 7\nomd_ 0\n"},
    };
    const std::string sample = sourceDir() + "/samples/astronaut.png";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        ovtest::writeFile(dir_.str("params.txt"), c.given);
        ASSERT_EQ(ovhost(sample, dir_.str("given.png"), "--save-params '" + dir_.str("given.txt") + "'"), 0);
        ovtest::writeFile(dir_.str("params.txt"), c.limits);
        ASSERT_EQ(ovhost(sample, dir_.str("limits.png"), "--save-params '" + dir_.str("limits.txt") + "'"), 0);
        EXPECT_EQ(ovtest::readFile(dir_.str("given.png")), ovtest::readFile(dir_.str("limits.png")));
        EXPECT_EQ(ovtest::readFile(dir_.str("given.txt")), ovtest::readFile(dir_.str("limits.txt")));
    }
    EXPECT_NE(ovtest::readFile(dir_.str("given.txt")).find("dk__ 5\n"), std::string::npos)
        << ovtest::readFile(dir_.str("given.txt"));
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
