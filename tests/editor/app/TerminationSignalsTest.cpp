// SIGTERM, SIGHUP and SIGINT end a run as the window's Cancel does: in host mode the run record
// answers "cancelled" with the parameters and rows untouched, both locks free and the segments'
// names removed; in stand-alone mode the file stays as it was; the user's runtime folder is left
// empty for other runs and the exit status is 0. A signal that comes as OK starts ends the run the same way.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "EditorProgramStage.h"
#include "HostSegments.h"
#include "RawImage.h"
#include "app/RuntimeFolder.h"

namespace {

using ovtest::EditorProgram;
using ovtest::EditorProgramStage;
using ovtest::EngineLibrary;
using ovtest::HostSegments;
using ovtest::ProgramRun;

struct Ending {
    const char* name;
    int signal;            // 0: the window's Cancel
    const char* beforeOk;  // a command run as OK starts (OV_TESTDRIVE_BEFORE_OK), or null
};

std::ostream& operator<<(std::ostream& out, const Ending& e) { return out << e.name; }

const Ending kEndings[] = {
    {"Cancel", 0, nullptr},
    {"SIGTERM", SIGTERM, nullptr},
    {"SIGHUP", SIGHUP, nullptr},
    {"SIGINT", SIGINT, nullptr},
    {"SIGTERMasOkStarts", 0, "kill -TERM $PPID"},
};

class SignalEndsRun : public ::testing::TestWithParam<Ending> {
protected:
    SignalEndsRun() : stage_(EditorProgram::TestDrive, EngineLibrary::Fake)
    {
        // No runtime folder named: the editor makes the user's in TMPDIR.
        std::filesystem::create_directories(tmp());
        stage_.env().set("TMPDIR", tmp().string());
        stage_.env().unset("XDG_RUNTIME_DIR");
    }

    // Runs the program in the window until it ends the way the case says.
    ProgramRun runToTheEnd(const std::vector<std::string>& arguments = {})
    {
        const Ending& e = GetParam();
        if (e.beforeOk) {
            stage_.env().set("OV_TESTDRIVE_WINDOW", "ok");
            stage_.env().set("OV_TESTDRIVE_BEFORE_OK", e.beforeOk);
            return stage_.run(arguments);
        }
        if (!e.signal) {
            stage_.env().set("OV_TESTDRIVE_WINDOW", "cancel");
            return stage_.run(arguments);
        }
        stage_.env().set("OV_TESTDRIVE_WINDOW", "wait");
        const pid_t pid = stage_.start(arguments);
        EXPECT_GT(pid, 0);
        if (pid <= 0)
            return {};
        // The window's event loop runs.
        EXPECT_TRUE(stage_.waitForOutput(pid, "PRESETS "));
        ::kill(pid, e.signal);
        return stage_.finish(pid);
    }

    std::filesystem::path tmp() const { return stage_.file("tmp"); }
    // The user's runtime folder is all that is left in TMPDIR, and it is empty.
    bool runtimeFolderLeftEmpty() const
    {
        const std::filesystem::path user = ov::userRuntimeFolder(tmp().string());
        return std::distance(std::filesystem::directory_iterator(tmp()), std::filesystem::directory_iterator()) == 1 &&
               std::filesystem::is_directory(user) && std::filesystem::is_empty(user);
    }

    EditorProgramStage stage_;
};

TEST_P(SignalEndsRun, HostRunAnswersCancelled)
{
    HostSegments host(IMAGE_TYPE_RGB8, 1);
    stage_.env().set(ov::kShmRunVariable, host.run().text());
    const piParam hostParams = host.record().params;

    const ProgramRun run = runToTheEnd();

    EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
    EXPECT_TRUE(run.fatalLines().empty()) << run.out;
    EXPECT_EQ(ov::readOutStatus(host.record()), STATUS_CANCELLED);
    EXPECT_EQ(ov::errorTextOf(host.record()), "");
    EXPECT_EQ(std::memcmp(&host.record().params, &hostParams, sizeof hostParams), 0) << "parameters changed";
    // OK's computation, once started, runs to its end; the host does not read the rows of a
    // cancelled run.
    if (!GetParam().beforeOk) {
        EXPECT_TRUE(host.rowsUntouched());
    }
    EXPECT_TRUE(host.image().guardBytesIntact());
    EXPECT_TRUE(host.locksFree());
    EXPECT_TRUE(host.namesRemoved());
    EXPECT_TRUE(runtimeFolderLeftEmpty());
}

TEST_P(SignalEndsRun, StandaloneRunLeavesTheFile)
{
    const std::string path = stage_.file("photo.png").string();
    ovtest::writePng(path, ovtest::makeImage(19, 13, 3, 0, 8, 5));
    const std::vector<std::uint8_t> bytes = ovtest::readBytes(path);

    const ProgramRun run = runToTheEnd({"-", path});

    EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
    EXPECT_TRUE(run.fatalLines().empty()) << run.out;
    EXPECT_EQ(ovtest::readBytes(path), bytes);
    for (const auto& entry : std::filesystem::directory_iterator(stage_.file("")))
        EXPECT_FALSE(entry.path().filename().string().starts_with("photo.png.")) << entry.path() << " was left";
    EXPECT_TRUE(runtimeFolderLeftEmpty());
}

INSTANTIATE_TEST_SUITE_P(Endings, SignalEndsRun, ::testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
