// The runtime folder of a run started without XDG_RUNTIME_DIR: the user's folder in TMPDIR, made
// with mode 0700 whatever the umask, reused by later runs (also after killed ones, which leave at
// most that one folder), removed when a run leaves it empty; a folder of that name that is not
// the user's own private folder is never used.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "AsOtherUser.h"
#include "EditorProgramStage.h"
#include "RawImage.h"
#include "TestSupport.h"
#include "app/RuntimeFolder.h"

namespace {

namespace fs = std::filesystem;
using ovtest::EditorProgram;
using ovtest::EditorProgramStage;
using ovtest::EngineLibrary;
using ovtest::ProgramRun;

mode_t modeOf(const fs::path& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

std::vector<std::string> entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

std::optional<std::string> environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// A TMPDIR of the test's own, with XDG_RUNTIME_DIR unset.
class RuntimeFolderTest : public ::testing::Test {
protected:
    RuntimeFolderTest()
    {
        env_.set("TMPDIR", dir_.str());
        env_.unset("XDG_RUNTIME_DIR");
    }

    std::string user() const { return ov::userRuntimeFolder(dir_.str()); }

    ovtest::TempDir dir_;
    ovtest::EnvGuard env_;
};

TEST_F(RuntimeFolderTest, MadeForTheUserAndRemovedWhenLeftEmpty)
{
    EXPECT_EQ(user(), dir_.str() + "/ovbrevinor3-runtime-" + std::to_string(::geteuid()));
    const mode_t umask = ::umask(0277);  // would take the owner's write and search rights
    {
        const ov::RuntimeFolder folder;
        ::umask(umask);
        EXPECT_EQ(folder.created(), user());
        EXPECT_EQ(environmentValue("XDG_RUNTIME_DIR"), user());
        EXPECT_EQ(modeOf(user()), 0700u);
        EXPECT_TRUE(fs::is_directory(user()));
    }
    EXPECT_EQ(environmentValue("XDG_RUNTIME_DIR"), std::nullopt);
    EXPECT_TRUE(fs::is_empty(dir_.path()));
}

// Another run of the user may still use the folder: what is in it stays, and so does the folder.
TEST_F(RuntimeFolderTest, AnExistingPrivateFolderIsReusedAndKeptWithItsContents)
{
    ASSERT_EQ(::mkdir(user().c_str(), 0700), 0);
    ovtest::writeFile(user() + "/another-run", "");
    {
        const ov::RuntimeFolder folder;
        EXPECT_EQ(folder.created(), user());
        EXPECT_EQ(environmentValue("XDG_RUNTIME_DIR"), user());
    }
    EXPECT_EQ(entries(dir_.path()), std::vector<std::string>{fs::path(user()).filename().string()});
    EXPECT_TRUE(fs::exists(user() + "/another-run"));
}

TEST_F(RuntimeFolderTest, ANamedRuntimeFolderIsLeftAsItIs)
{
    env_.set("XDG_RUNTIME_DIR", dir_.str("named"));
    {
        const ov::RuntimeFolder folder;
        EXPECT_EQ(folder.created(), "");
        EXPECT_EQ(environmentValue("XDG_RUNTIME_DIR"), dir_.str("named"));
    }
    EXPECT_EQ(environmentValue("XDG_RUNTIME_DIR"), dir_.str("named"));
    EXPECT_TRUE(fs::is_empty(dir_.path()));
}

struct Hostile {
    const char* name;
    const char* problem;
    // Puts the thing in place of the user's folder; false when the test cannot make it here.
    bool (*make)(const std::string& path, const std::string& elsewhere);
};

const Hostile kHostile[] = {
    {"open to all", "mode 0777 instead of 0700",
     [](const std::string& path, const std::string&) {
         return ::mkdir(path.c_str(), 0700) == 0 && ::chmod(path.c_str(), 0777) == 0;
     }},
    {"readable by the group", "mode 0750 instead of 0700",
     [](const std::string& path, const std::string&) {
         return ::mkdir(path.c_str(), 0700) == 0 && ::chmod(path.c_str(), 0750) == 0;
     }},
    {"a link to a private folder", "a symbolic link",
     [](const std::string& path, const std::string& elsewhere) {
         return ::mkdir(elsewhere.c_str(), 0700) == 0 && ::symlink(elsewhere.c_str(), path.c_str()) == 0;
     }},
    {"a file", "not a folder",
     [](const std::string& path, const std::string&) {
         ovtest::writeFile(path, "");
         return ::chmod(path.c_str(), 0700) == 0;
     }},
    {"another user's", "owned by another user",
     [](const std::string& path, const std::string&) {
         return ::geteuid() == 0 && ::mkdir(path.c_str(), 0700) == 0 &&
                ::chown(path.c_str(), ovtest::kOtherUser, ovtest::kOtherUser) == 0;
     }},
};

// The run gets a private folder of its own beside it, removed at its end; the thing found stays
// as it was.
TEST_F(RuntimeFolderTest, AFolderThatIsNotTheUsersPrivateOneIsNotUsed)
{
    for (const Hostile& h : kHostile) {
        SCOPED_TRACE(h.name);
        const std::string elsewhere = dir_.str("elsewhere");
        if (!h.make(user(), elsewhere)) {
            std::printf("skipped \"%s\": not possible for this user\n", h.name);
            fs::remove_all(user());
            continue;
        }
        const mode_t before = modeOf(user());
        EXPECT_EQ(ov::prepareUserRuntimeFolder(user()), std::string(h.problem));
        {
            const ov::RuntimeFolder folder;
            ASSERT_FALSE(folder.created().empty());
            EXPECT_NE(folder.created(), user());
            EXPECT_EQ(fs::path(folder.created()).parent_path(), dir_.path());
            EXPECT_EQ(environmentValue("XDG_RUNTIME_DIR"), folder.created());
            EXPECT_EQ(modeOf(folder.created()), 0700u);
            EXPECT_FALSE(fs::is_symlink(folder.created()));
        }
        EXPECT_EQ(modeOf(user()), before) << "the thing found was changed";
        if (fs::exists(elsewhere)) {
            EXPECT_TRUE(fs::is_empty(elsewhere));
        }
        fs::remove(user());
        fs::remove(elsewhere);
        EXPECT_TRUE(fs::is_empty(dir_.path())) << "the run's own folder was left";
    }
}

// Runs of the program killed with SIGKILL cannot clean up, but they leave only the user's one
// folder, which the next run reuses and, ending normally, removes.
TEST(RuntimeFolderProgram, KilledRunsLeaveOneFolderThatTheNextRunReuses)
{
    EditorProgramStage stage(EditorProgram::TestDrive, EngineLibrary::Fake);
    const fs::path tmp = stage.file("tmp");
    fs::create_directories(tmp);
    stage.env().set("TMPDIR", tmp.string());
    stage.env().unset("XDG_RUNTIME_DIR");
    const std::string path = stage.file("photo.png").string();
    ovtest::writePng(path, ovtest::makeImage(9, 7, 3, 0, 8));
    const std::string user = fs::path(ov::userRuntimeFolder(tmp.string())).filename().string();

    stage.env().set("OV_TESTDRIVE_WINDOW", "wait");
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const pid_t pid = stage.start({"-", path});
        ASSERT_GT(pid, 0);
        EXPECT_TRUE(stage.waitForOutput(pid, "PRESETS "));
        ::kill(pid, SIGKILL);
        stage.finish(pid);
        EXPECT_EQ(entries(tmp), std::vector<std::string>{user});
    }
    stage.env().set("OV_TESTDRIVE_WINDOW", "cancel");
    const ProgramRun run = stage.run({"-", path});
    EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("not used"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_empty(tmp));
}

// The program started with a folder of the user's name open to everyone does not use it, says so,
// and leaves nothing of its own behind.
TEST(RuntimeFolderProgram, AFolderOpenToAllIsNotUsed)
{
    EditorProgramStage stage(EditorProgram::TestDrive, EngineLibrary::Fake);
    const fs::path tmp = stage.file("tmp");
    fs::create_directories(tmp);
    stage.env().set("TMPDIR", tmp.string());
    stage.env().unset("XDG_RUNTIME_DIR");
    const std::string user = ov::userRuntimeFolder(tmp.string());
    ASSERT_EQ(::mkdir(user.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(user.c_str(), 0777), 0);
    const std::string path = stage.file("photo.png").string();
    ovtest::writePng(path, ovtest::makeImage(9, 7, 3, 0, 8));

    stage.env().set("OV_TESTDRIVE_WINDOW", "cancel");
    const ProgramRun run = stage.run({"-", path});

    EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
    EXPECT_NE(run.err.find("runtime folder " + user + " not used: mode 0777 instead of 0700"), std::string::npos)
        << run.err;
    EXPECT_EQ(entries(tmp), std::vector<std::string>{fs::path(user).filename().string()});
    EXPECT_EQ(modeOf(user), 0777u);
    EXPECT_TRUE(fs::is_empty(user));
}

}  // namespace
