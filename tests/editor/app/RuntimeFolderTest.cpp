// The runtime folder of a run started without XDG_RUNTIME_DIR: the user's folder in TMPDIR, made
// with mode 0700 whatever the umask, used by every run and never removed, so that runs ending in
// any order keep it and killed runs leave nothing else; a folder of that name that is not the
// user's own private folder is never used, and the one used instead is kept the same way. Once the
// platform has started, the environment is given back: what the editor starts sees it as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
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
    std::sort(names.begin(), names.end());
    return names;
}

std::string nameOf(const std::string& path) { return fs::path(path).filename().string(); }

std::optional<std::string> environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// A private folder of this user that a run can use: a folder, not a link, mode 0700.
bool usablePrivateFolder(const fs::path& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() &&
           (status.st_mode & 07777) == 0700;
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

// Made for the user, named while the platform starts, then the environment is given back as it
// was (unset, or set to nothing) and the folder kept, empty, for every later run.
TEST_F(RuntimeFolderTest, MadeForTheUserKeptAndTheEnvironmentGivenBack)
{
    EXPECT_EQ(user(), dir_.str() + "/ovbrevinor3-runtime-" + std::to_string(::geteuid()));
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "set to nothing" : "unset");
        const std::optional<std::string> before = empty ? std::optional<std::string>("") : std::nullopt;
        empty ? env_.set("XDG_RUNTIME_DIR", "") : env_.unset("XDG_RUNTIME_DIR");
        const mode_t umask = ::umask(0277);  // would take the owner's write and search rights
        {
            ov::RuntimeFolder folder;
            ::umask(umask);
            EXPECT_EQ(folder.folder(), user());
            EXPECT_EQ(environmentValue("XDG_RUNTIME_DIR"), user());
            EXPECT_TRUE(usablePrivateFolder(user()));
            folder.restoreEnvironment();
            EXPECT_EQ(environmentValue("XDG_RUNTIME_DIR"), before);
        }
        EXPECT_EQ(environmentValue("XDG_RUNTIME_DIR"), before);
        EXPECT_EQ(entries(dir_.path()), std::vector<std::string>{nameOf(user())});
        EXPECT_TRUE(usablePrivateFolder(user()));
        EXPECT_TRUE(fs::is_empty(user()));
    }
}

// Another run of the user may still use the folder: what is in it stays, and so does the folder.
TEST_F(RuntimeFolderTest, AnExistingPrivateFolderIsReusedAndKeptWithItsContents)
{
    ASSERT_EQ(::mkdir(user().c_str(), 0700), 0);
    ovtest::writeFile(user() + "/another-run", "");
    {
        const ov::RuntimeFolder folder;
        EXPECT_EQ(folder.folder(), user());
        EXPECT_EQ(environmentValue("XDG_RUNTIME_DIR"), user());
    }
    EXPECT_EQ(entries(dir_.path()), std::vector<std::string>{nameOf(user())});
    EXPECT_TRUE(fs::exists(user() + "/another-run"));
}

TEST_F(RuntimeFolderTest, ANamedRuntimeFolderIsLeftAsItIs)
{
    env_.set("XDG_RUNTIME_DIR", dir_.str("named"));
    {
        const ov::RuntimeFolder folder;
        EXPECT_EQ(folder.folder(), "");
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

// The run uses the first fallback folder instead, made private and kept, which the next run uses
// again; the thing found stays as it was.
TEST_F(RuntimeFolderTest, AFolderThatIsNotTheUsersPrivateOneIsNotUsed)
{
    const std::string fallback = ov::fallbackRuntimeFolder(dir_.str(), 1);
    EXPECT_EQ(fallback, user() + ".1");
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
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run);
            {
                const ov::RuntimeFolder folder;
                EXPECT_EQ(folder.folder(), fallback);
                EXPECT_EQ(environmentValue("XDG_RUNTIME_DIR"), fallback);
            }
            EXPECT_EQ(environmentValue("XDG_RUNTIME_DIR"), std::nullopt);
            EXPECT_TRUE(usablePrivateFolder(fallback));
        }
        EXPECT_EQ(modeOf(user()), before) << "the thing found was changed";
        if (fs::exists(elsewhere)) {
            EXPECT_TRUE(fs::is_empty(elsewhere));
        }
        fs::remove(user());
        fs::remove(elsewhere);
        fs::remove(fallback);
        EXPECT_TRUE(fs::is_empty(dir_.path())) << "a run left another folder";
    }
}

// Fallback folders that fail the checks are passed over; when none can be used, the run names no
// folder at all rather than one it cannot trust.
TEST_F(RuntimeFolderTest, RefusedFallbacksArePassedOver)
{
    ASSERT_TRUE(kHostile[0].make(user(), ""));
    ASSERT_TRUE(kHostile[2].make(ov::fallbackRuntimeFolder(dir_.str(), 1), dir_.str("elsewhere")));
    {
        const ov::RuntimeFolder folder;
        EXPECT_EQ(folder.folder(), ov::fallbackRuntimeFolder(dir_.str(), 2));
    }
    EXPECT_TRUE(usablePrivateFolder(ov::fallbackRuntimeFolder(dir_.str(), 2)));
    for (int number = 2; number <= ov::kRuntimeFolderFallbacks; ++number) {
        fs::remove(ov::fallbackRuntimeFolder(dir_.str(), number));
        ASSERT_TRUE(kHostile[0].make(ov::fallbackRuntimeFolder(dir_.str(), number), ""));
    }
    const std::vector<std::string> before = entries(dir_.path());
    {
        const ov::RuntimeFolder folder;
        EXPECT_EQ(folder.folder(), "");
        EXPECT_EQ(environmentValue("XDG_RUNTIME_DIR"), std::nullopt);
    }
    EXPECT_EQ(entries(dir_.path()), before);
}

// A stage for the program with a TMPDIR of its own (or the given one) and no XDG_RUNTIME_DIR.
struct RuntimeStage {
    explicit RuntimeStage(const std::optional<fs::path>& shared = std::nullopt)
        : stage(EditorProgram::TestDrive, EngineLibrary::Fake), tmp(shared ? *shared : stage.file("tmp")),
          photo(stage.file("photo.png").string())
    {
        fs::create_directories(tmp);
        stage.env().set("TMPDIR", tmp.string());
        stage.env().unset("XDG_RUNTIME_DIR");
        ovtest::writePng(photo, ovtest::makeImage(9, 7, 3, 0, 8));
    }
    std::string user() const { return ov::userRuntimeFolder(tmp.string()); }

    EditorProgramStage stage;
    fs::path tmp;
    std::string photo;
};

// Runs of the program killed with SIGKILL cannot clean up, and need not: twenty of them leave only
// the user's one folder, or, when its name is refused, the one folder used instead. A run that
// ends normally afterwards uses the same folder and keeps it.
TEST(RuntimeFolderProgram, KilledRunsLeaveOnlyTheUsersOneFolder)
{
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "the user's name refused" : "the user's folder used");
        RuntimeStage s;
        std::vector<std::string> expected = {nameOf(s.user())};
        if (refused) {
            ASSERT_EQ(::mkdir(s.user().c_str(), 0700), 0);
            ASSERT_EQ(::chmod(s.user().c_str(), 0777), 0);
            expected.push_back(nameOf(ov::fallbackRuntimeFolder(s.tmp.string(), 1)));
        }
        s.stage.env().set("OV_TESTDRIVE_WINDOW", "wait");
        for (int run = 0; run < 20; ++run) {
            SCOPED_TRACE(run);
            const pid_t pid = s.stage.start({"-", s.photo});
            ASSERT_GT(pid, 0);
            ASSERT_TRUE(s.stage.waitForOutput(pid, "PRESETS "));
            ::kill(pid, SIGKILL);
            s.stage.finish(pid);
            ASSERT_EQ(entries(s.tmp), expected);
        }
        s.stage.env().set("OV_TESTDRIVE_WINDOW", "cancel");
        const ProgramRun run = s.stage.run({"-", s.photo});
        EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
        EXPECT_EQ(run.err.find("not used") != std::string::npos, refused) << run.err;
        EXPECT_EQ(entries(s.tmp), expected);
        EXPECT_TRUE(usablePrivateFolder(refused ? ov::fallbackRuntimeFolder(s.tmp.string(), 1) : s.user()));
    }
}

// The program started with a folder of the user's name open to everyone does not use it, says so,
// and uses the fallback folder, which it keeps.
TEST(RuntimeFolderProgram, AFolderOpenToAllIsNotUsed)
{
    RuntimeStage s;
    ASSERT_EQ(::mkdir(s.user().c_str(), 0700), 0);
    ASSERT_EQ(::chmod(s.user().c_str(), 0777), 0);
    const std::string fallback = ov::fallbackRuntimeFolder(s.tmp.string(), 1);

    s.stage.env().set("OV_TESTDRIVE_WINDOW", "cancel");
    const ProgramRun run = s.stage.run({"-", s.photo});

    EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
    EXPECT_NE(run.err.find("runtime folder " + s.user() + " not used: mode 0777 instead of 0700; using " + fallback),
              std::string::npos)
        << run.err;
    EXPECT_EQ(entries(s.tmp), (std::vector<std::string>{nameOf(s.user()), nameOf(fallback)}));
    EXPECT_EQ(modeOf(s.user()), 0777u);
    EXPECT_TRUE(fs::is_empty(s.user()));
    EXPECT_TRUE(usablePrivateFolder(fallback));
}

// Three runs of the user started together and ended one after another: each that ends leaves the
// folder to those still running, private and empty, and every run ends as a Cancel.
TEST(RuntimeFolderProgram, RunsEndingInTurnLeaveTheFolderToTheOthers)
{
    RuntimeStage first;
    // The other stages' own folders are made in the first one's TMPDIR: only the runtime folders
    // count.
    RuntimeStage second(first.tmp);
    RuntimeStage third(first.tmp);
    const auto runtimeEntries = [&first] {
        std::vector<std::string> names = entries(first.tmp);
        std::erase_if(names, [](const std::string& name) { return !name.starts_with("ovbrevinor3-runtime-"); });
        return names;
    };
    std::vector<std::pair<RuntimeStage*, pid_t>> runs;
    for (RuntimeStage* s : {&first, &second, &third}) {
        s->stage.env().set("OV_TESTDRIVE_WINDOW", "wait");
        const pid_t pid = s->stage.start({"-", s->photo});
        ASSERT_GT(pid, 0);
        runs.emplace_back(s, pid);
    }
    for (const auto& [s, pid] : runs)
        ASSERT_TRUE(s->stage.waitForOutput(pid, "PRESETS "));
    for (std::size_t ended = 0; ended < runs.size(); ++ended) {
        SCOPED_TRACE(ended);
        const auto& [s, pid] = runs[ended];
        ::kill(pid, SIGTERM);
        const ProgramRun run = s->stage.finish(pid);
        EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
        EXPECT_EQ(run.err.find("XDG_RUNTIME_DIR"), std::string::npos) << run.err;
        EXPECT_EQ(runtimeEntries(), std::vector<std::string>{nameOf(first.user())});
        EXPECT_TRUE(usablePrivateFolder(first.user()));
        EXPECT_TRUE(fs::is_empty(first.user()));
    }
}

// What the editor starts (here the command a test runs from the open window, as the guide's
// viewer and the installer are started) sees XDG_RUNTIME_DIR as the editor was started with it:
// unset, empty or naming a folder; never the folder the editor named for its platform's start.
TEST(RuntimeFolderProgram, ProgramsTheEditorStartsGetItsEnvironment)
{
    struct Case {
        const char* name;
        std::optional<std::string> value;
    };
    RuntimeStage s;
    const std::string named = s.stage.file("named").string();
    fs::create_directory(named);
    fs::permissions(named, fs::perms::owner_all, fs::perm_options::replace);
    const Case cases[] = {{"unset", std::nullopt}, {"empty", ""}, {"named", named}};
    const std::string seen = s.stage.file("seen.txt").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.value ? s.stage.env().set("XDG_RUNTIME_DIR", *c.value) : s.stage.env().unset("XDG_RUNTIME_DIR");
        fs::remove(seen);
        s.stage.env().set("OV_TESTDRIVE_WINDOW", "ok");
        s.stage.env().set("OV_TESTDRIVE_BEFORE_OK", "echo \"${XDG_RUNTIME_DIR-(unset)}\" > '" + seen + "'");
        const ProgramRun run = s.stage.run({"-", s.photo});
        EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
        EXPECT_EQ(ovtest::readFile(seen), (c.value ? *c.value : std::string("(unset)")) + "\n");
    }
}

}  // namespace
