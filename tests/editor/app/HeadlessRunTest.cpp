// Runs without a display: the offscreen platform chosen when the run shows no window and the
// environment names neither a display nor a platform; a replay of the real program on a machine
// without a display, and its failure reported on standard error instead of a box nobody sees.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "EditorProgramStage.h"
#include "HostSegments.h"
#include "app/DisplayPlatform.h"

namespace {

using ovtest::EditorProgram;
using ovtest::EditorProgramStage;
using ovtest::EngineLibrary;
using ovtest::HostSegments;
using ovtest::ProgramRun;

// A run that would wait for an answer ends after a minute instead of holding up the suite.
constexpr char kNoWaitingForEver[] = "timeout 60";

struct PlatformCase {
    const char* name;
    bool showsWindow;
    const char* display;         // DISPLAY, or null for unset
    const char* waylandDisplay;  // WAYLAND_DISPLAY, or null
    const char* platform;        // QT_QPA_PLATFORM, or null
    bool chosen;
    const char* platformAfter;  // QT_QPA_PLATFORM afterwards, or null for unset
};

TEST(DisplayPlatform, OffscreenForEveryRunWithoutWindowUnlessAPlatformIsNamed)
{
    // A display named for a run without a window may be one that cannot be reached (a stale SSH
    // session's, a closed virtual display): it is not used.
    // clang-format off
    const PlatformCase cases[] = {
        {"no window, nothing named", false, nullptr, nullptr, nullptr, true, "offscreen"},
        {"no window, empty names", false, "", "", "", true, "offscreen"},
        {"no window, X display", false, ":5", nullptr, nullptr, true, "offscreen"},
        {"no window, remote X display", false, "localhost:10.0", nullptr, nullptr, true, "offscreen"},
        {"no window, Wayland display", false, nullptr, "wayland-0", nullptr, true, "offscreen"},
        {"no window, both displays", false, ":0", "wayland-0", nullptr, true, "offscreen"},
        {"no window, platform named", false, nullptr, nullptr, "xcb", false, "xcb"},
        {"no window, platform and display named", false, ":0", nullptr, "xcb", false, "xcb"},
        {"no window, offscreen named", false, ":0", nullptr, "offscreen", false, "offscreen"},
        {"window, nothing named", true, nullptr, nullptr, nullptr, false, nullptr},
        {"window, X display", true, ":5", nullptr, nullptr, false, nullptr},
    };
    // clang-format on
    for (const PlatformCase& c : cases) {
        SCOPED_TRACE(c.name);
        ovtest::EnvGuard env;
        const std::pair<const char*, const char*> variables[] = {
            {"DISPLAY", c.display}, {"WAYLAND_DISPLAY", c.waylandDisplay}, {"QT_QPA_PLATFORM", c.platform}};
        for (const auto& [name, value] : variables) {
            if (value)
                env.set(name, value);
            else
                env.unset(name);
        }
        EXPECT_EQ(ov::chooseOffscreenPlatformWithoutWindow(c.showsWindow), c.chosen);
        const char* after = std::getenv("QT_QPA_PLATFORM");
        EXPECT_EQ(after ? std::optional<std::string>(after) : std::nullopt,
                  c.platformAfter ? std::optional<std::string>(c.platformAfter) : std::nullopt);
    }
}

// The real program on a machine without a display: no DISPLAY, no WAYLAND_DISPLAY, no
// QT_QPA_PLATFORM.
class HeadlessHostRun : public ::testing::Test {
protected:
    HeadlessHostRun() : stage_(EditorProgram::Real, EngineLibrary::Fake)
    {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            stage_.env().unset(name);
    }

    EditorProgramStage stage_;
};

TEST_F(HeadlessHostRun, AReplayAppliesTheParameters)
{
    for (const std::int32_t imageType : {IMAGE_TYPE_RGB8, IMAGE_TYPE_RGB16}) {
        SCOPED_TRACE(imageType);
        HostSegments host(imageType, 0);
        stage_.env().set(ov::kShmRunVariable, host.run().text());
        const ProgramRun run = stage_.run();
        EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
        EXPECT_EQ(ov::readOutStatus(host.record()), STATUS_OK) << ov::errorTextOf(host.record());
        EXPECT_TRUE(host.rowsInverted());
        EXPECT_EQ(run.err.find("display"), std::string::npos) << run.err;
    }
}

// A failing replay cannot show its box: its text goes to standard error and the run answers at
// once instead of waiting for a box that nobody sees.
TEST_F(HeadlessHostRun, AFailureIsReportedOnStandardError)
{
    HostSegments host(3, 0);
    stage_.env().set(ov::kShmRunVariable, host.run().text());
    const ProgramRun run = stage_.run();
    EXPECT_EQ(run.exitStatus, 255) << run.out << run.err;
    EXPECT_EQ(ov::readOutStatus(host.record()), STATUS_ERROR);
    EXPECT_EQ(ov::errorTextOf(host.record()), "Unsupported image type");
    EXPECT_NE(run.err.find("ovbrevinor3_x64: Unsupported image type - Error Code: 2006: 3\n"), std::string::npos)
        << run.err;
    EXPECT_TRUE(host.rowsUntouched());
}

// A display that cannot be reached (a stale SSH session's, a closed virtual display) is no
// concern of a replay, which shows no window.
TEST_F(HeadlessHostRun, AReplayIgnoresADisplayThatCannotBeReached)
{
    HostSegments host(IMAGE_TYPE_RGB8, 0);
    stage_.env().set(ov::kShmRunVariable, host.run().text());
    stage_.env().set("DISPLAY", ":59");
    const ProgramRun run = stage_.run({}, kNoWaitingForEver);
    EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
    EXPECT_EQ(ov::readOutStatus(host.record()), STATUS_OK) << ov::errorTextOf(host.record());
    EXPECT_TRUE(host.rowsInverted());
    EXPECT_EQ(run.err, "");
}

// The boxes a replay meets on its way (the preset folder not found, a preset file refused) cannot
// be answered: their texts go to standard error, and the replay goes on as after OK in each box.
TEST_F(HeadlessHostRun, AReplayWritesItsBoxesToStandardErrorAndGoesOn)
{
    struct Case {
        const char* name;
        bool installPath;  // the registry names the install folder
        bool refusedFile;  // the preset folder holds a file of a format before the first
        const char* line;  // on standard error
    };
    const Case cases[] = {
        {"no install folder", false, false, "ovbrevinor3_x64: Cannot find preset folder.  Please re-install.\n"},
        {"a refused preset file", true, true,
         "ovbrevinor3_x64: Cannot import preset. The preset format is not compatible with the plug-in.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorProgramStage stage(EditorProgram::Real, EngineLibrary::Fake);
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            stage.env().unset(name);
        if (!c.installPath) {
            // A registry that names the editor's folder only.
            const std::string file = stage.file("without-install.reg").string();
            auto store = std::make_shared<ov::RegFileStore>(file);
            auto key = ov::RegKey::open(store, HKEY_LOCAL_MACHINE, ov::kAppPathsKey, true, true);
            ASSERT_TRUE(key && key->setValue(ov::stringValue(ov::kAppPathsValue, stage.folder().string() + "/")));
            stage.env().set("OV_REGISTRY_FILE", file);
        }
        if (c.refusedFile)
            ovtest::writeFile((stage.file("install") / "Presets" / "old.ovp").string(),
                              "<?xml version=\"1.0\"?>\n<root><OrvelWorks><OrvelBrevinor Version=\"0.9\">"
                              "<Look NAME=\"Look\" Mod=\"1\"/></OrvelBrevinor></OrvelWorks></root>\n");
        HostSegments host(IMAGE_TYPE_RGB16, 0);
        stage.env().set(ov::kShmRunVariable, host.run().text());
        const ProgramRun run = stage.run({}, kNoWaitingForEver);
        EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
        EXPECT_EQ(ov::readOutStatus(host.record()), STATUS_OK) << ov::errorTextOf(host.record());
        EXPECT_TRUE(host.rowsInverted());
        EXPECT_EQ(run.err, c.line);
    }
}

// Started by hand without a host and without a display: no window, no box, exit status -1.
TEST_F(HeadlessHostRun, WithoutAHostItEndsQuietly)
{
    stage_.env().set(ov::kShmRunVariable, "no-such-run");
    const ProgramRun run = stage_.run();
    EXPECT_EQ(run.exitStatus, 255);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.find("display"), std::string::npos) << run.err;
}

// A run that shows its window still needs a display: the platform is left to the library, which
// finds none (rather than a window that nobody sees waiting for ever).
TEST_F(HeadlessHostRun, AWindowedRunDoesNotPretendToShowItsWindow)
{
    HostSegments host(IMAGE_TYPE_RGB8, 1);
    stage_.env().set(ov::kShmRunVariable, host.run().text());
    const ProgramRun run = stage_.run();
    EXPECT_NE(run.exitStatus, 0) << run.out << run.err;
    EXPECT_NE(run.err.find("could not connect to display"), std::string::npos) << run.err;
    EXPECT_NE(ov::readOutStatus(host.record()), STATUS_OK);
    EXPECT_TRUE(host.rowsUntouched());
}

}  // namespace
