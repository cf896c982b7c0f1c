// The system as `cmake --install` puts it into a fresh prefix, run as the README runs it: without
// OV_REGISTRY_FILE, so that the plug-in module and the editor find the registry file of the
// installation they run from, and without XDG_RUNTIME_DIR, as the main job runs as root. The
// settings live in a folder of the test's own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;
using ovtest::EnvGuard;
using ovtest::TempDir;

struct CommandRun {
    int exitStatus = -1;
    std::string output;  // standard output and standard error together
};

std::string quoted(const std::string& s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class InstalledSystem : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        prefix_ = new TempDir;
        const char* cmake = std::getenv("OV_CMAKE_COMMAND");
        const char* build = std::getenv("OV_BUILD_DIR");
        if (!cmake || !build)
            return;
        for (const char* component : {"editor", "plugin", "presets", "registry"}) {
            const std::string command = quoted(cmake) + " --install " + quoted(build) + " --prefix " +
                                        quoted(prefix_->str()) + " --component " + component + " >/dev/null";
            if (std::system(command.c_str()) != 0)
                return;
        }
        installed_ = true;
    }
    static void TearDownTestSuite()
    {
        delete prefix_;
        prefix_ = nullptr;
    }

    void SetUp() override
    {
        if (!installed_)
            GTEST_SKIP() << "run through ctest (the build is installed into a fresh prefix)";
        fs::create_directories(dir_.path() / "config" / "OrvelWorks");
        // No automatic update check from a test.
        ovtest::writeFile(dir_.str("config/OrvelWorks/orvelbrevinor3.conf"), "[General]\nENABLE_AUTOUPD=0\n");
        fs::create_directories(dir_.path() / "tmp");
        env_.unset("OV_REGISTRY_FILE");
        env_.unset("XDG_RUNTIME_DIR");
        env_.unset("OV_SHM_NS");
        env_.set("XDG_CONFIG_HOME", dir_.str("config"));
        env_.set("HOME", dir_.str());
        env_.set("TMPDIR", dir_.str("tmp"));
        env_.set("QT_QPA_PLATFORM", "offscreen");
    }

    // Runs the command line in the test's folder.
    CommandRun run(const std::string& commandLine) const
    {
        const std::string outPath = dir_.str("output.txt");
        const std::string command =
            "cd " + quoted(dir_.str()) + " && " + commandLine + " >" + quoted(outPath) + " 2>&1";
        const int status = std::system(("sh -c " + quoted(command)).c_str());
        CommandRun result;
        result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.output = ovtest::readFile(outPath);
        return result;
    }

    // What a run leaves in TMPDIR: the user's runtime folder, kept empty for later runs, and
    // nothing else.
    bool onlyTheEmptyRuntimeFolderLeft() const
    {
        const fs::path user = dir_.path() / "tmp" / ("ovbrevinor3-runtime-" + std::to_string(::geteuid()));
        std::vector<fs::path> left;
        for (const auto& entry : fs::directory_iterator(dir_.path() / "tmp"))
            left.push_back(entry.path());
        return left == std::vector<fs::path>{user} && fs::is_directory(user) && fs::is_empty(user);
    }

    static fs::path prefix() { return prefix_->path(); }
    std::string sample() const { return std::string(std::getenv("OV_SOURCE_DIR")) + "/samples/astronaut.png"; }

    TempDir dir_;
    EnvGuard env_;
    static inline TempDir* prefix_ = nullptr;
    static inline bool installed_ = false;
};

// The main job's road from the installation: the installed module finds the installed editor,
// the run prints nothing (no runtime-folder warning of the class library), the editor's private
// runtime folder is left empty for later runs, and the saved parameters are the shortest texts.
TEST_F(InstalledSystem, TheModuleFindsItsEditorAndARunPrintsNothing)
{
    ovtest::writeFile(dir_.str("params.txt"), "bvsz 0.69\ndk__ 1\n");
    const fs::path module = prefix() / "lib" / "orvelbrevinor3" / "plugins" / "ovbrevinor3ps_x64.so";
    ASSERT_TRUE(fs::is_regular_file(module));
    const CommandRun r =
        run(quoted(std::string(std::getenv("OV_BIN_DIR")) + "/ovhost") + " --module " + quoted(module.string()) +
            " --params params.txt --save-params saved.txt " + quoted(sample()) + " result.png");
    EXPECT_EQ(r.exitStatus, 0) << r.output;
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.output.find("XDG_RUNTIME_DIR"), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(dir_.path() / "result.png"));
    const std::string saved = ovtest::readFile(dir_.str("saved.txt"));
    EXPECT_NE(saved.find("bvsz 0.69\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("dk__ 1\n"), std::string::npos) << saved;
    EXPECT_TRUE(onlyTheEmptyRuntimeFolderLeft()) << "more than the user's runtime folder was left";
}

// The stand-alone editor of the README (`PREFIX/bin/ovbrevinor3_x64 - my-photo.tif`) finds the
// installation's presets. The test driver runs the editor's code from the installed bin folder,
// cancelling at once and printing the preset list's length and any message box.
TEST_F(InstalledSystem, TheStandaloneEditorFindsItsPresets)
{
    const fs::path drive = fs::read_symlink("/proc/self/exe").parent_path() / "editor-drive" / "ov_editor_testdrive";
    ASSERT_TRUE(fs::is_regular_file(drive));
    fs::copy_file(drive, prefix() / "bin" / "ov_editor_testdrive", fs::copy_options::overwrite_existing);
    fs::copy_file(sample(), dir_.path() / "my-photo.png");
    env_.set("OV_TESTDRIVE_WINDOW", "cancel");

    const CommandRun r = run(quoted((prefix() / "bin" / "ov_editor_testdrive").string()) + " - my-photo.png");
    EXPECT_EQ(r.exitStatus, 0) << r.output;
    EXPECT_EQ(r.output.find("BOX "), std::string::npos) << r.output;
    std::size_t presets = 0;
    for (const auto& entry : fs::directory_iterator(prefix() / "share" / "orvelbrevinor3" / "Presets"))
        presets += entry.path().extension() == ".ovp";
    ASSERT_GT(presets, 0u);
    const std::size_t at = r.output.find("PRESETS ");
    ASSERT_NE(at, std::string::npos) << r.output;
    EXPECT_GE(std::stoi(r.output.substr(at + 8)), int(presets)) << r.output;
    EXPECT_TRUE(onlyTheEmptyRuntimeFolderLeft()) << "more than the user's runtime folder was left";
}

}  // namespace
