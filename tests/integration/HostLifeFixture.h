// The common ground of the tests of a host that ends under its run (kill -9): ovhost started as a
// process of the test's own with the programs of this build, its editor found among its children,
// the run's shared-memory objects found by the host's pid in their names, and a patient wait for
// each state. The test process adopts the processes its hosts leave behind (a child subreaper),
// so that an editor whose host is gone can still be waited for and never lingers as a zombie.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "ovbridge/RegFileStore.h"
#include "ovbridge/RegKey.h"
#include "ovbridge/RegistryKeys.h"
#include "ovbridge/StaleSegments.h"

extern char** environ;

namespace ovtest {

// How long a state is waited for: only a failure waits that long.
constexpr std::chrono::seconds kStateWait{120};

// Polls until the state holds or the wait is over; whether it holds.
inline bool waitFor(const std::function<bool()>& state, std::chrono::seconds limit = kStateWait)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!state()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A process of the test: started with the test's environment, its output into a file; killed and
// reaped at the end of the test at the latest. Also a process the test adopted (an editor whose
// host is gone), taken over by pid.
class TestProcess {
public:
    TestProcess(const std::vector<std::string>& arguments, const std::string& outputFile)
    {
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::vector<char*> argv;
        for (const std::string& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        ::posix_spawn_file_actions_destroy(&actions);
    }
    explicit TestProcess(pid_t adopted) : pid_(adopted) {}
    ~TestProcess()
    {
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGKILL);
            waitForEnd();
        }
    }
    TestProcess(const TestProcess&) = delete;
    TestProcess& operator=(const TestProcess&) = delete;

    pid_t pid() const { return pid_; }
    void signal(int number) const { ::kill(pid_, number); }

    // Reaps the process once it has ended; false while it runs.
    bool ended()
    {
        if (status_)
            return true;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) != pid_)
            return false;
        status_ = status;
        return true;
    }
    // Waits without a limit: for a process that has been killed.
    void waitForEnd()
    {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
        status_ = status;
    }
    // The exit status, or 128 + the signal that ended it.
    int exitStatus() const
    {
        return WIFEXITED(*status_) ? WEXITSTATUS(*status_) : 128 + (WIFSIGNALED(*status_) ? WTERMSIG(*status_) : 0);
    }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// The field of /proc/<pid>/stat after the command's parentheses: state, then the parent's pid.
inline std::optional<pid_t> parentOf(const std::string& pid, std::string* command = nullptr)
{
    std::ifstream in("/proc/" + pid + "/stat");
    std::string stat;
    std::getline(in, stat);
    const std::size_t open = stat.find('('), close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close + 4 >= stat.size())
        return std::nullopt;
    if (command)
        *command = stat.substr(open + 1, close - open - 1);
    return pid_t(std::stol(stat.substr(close + 4)));
}

// The children of parent; with a command name, only those that run that program.
inline std::vector<pid_t> childrenOf(pid_t parent, const std::string& commandName = {})
{
    std::vector<pid_t> children;
    std::unique_ptr<DIR, int (*)(DIR*)> proc(::opendir("/proc"), ::closedir);
    while (const dirent* entry = proc ? ::readdir(proc.get()) : nullptr) {
        const std::string name = entry->d_name;
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::string command;
        if (parentOf(name, &command) == parent && (commandName.empty() || command == commandName))
            children.push_back(pid_t(std::stol(name)));
    }
    return children;
}

// ".<uid>-<pid>-": what the names of a host's objects hold.
inline std::string runMark(pid_t host)
{
    std::string mark(1, '.');
    mark += std::to_string(::getuid());
    mark += '-';
    mark += std::to_string(host);
    mark += '-';
    return mark;
}

// The names of the shared-memory objects whose names carry the host's pid.
inline std::vector<std::string> hostObjects(pid_t host)
{
    const std::string mark = runMark(host);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(ov::kSharedMemoryFolder))
        if (entry.path().filename().string().find(mark) != std::string::npos)
            names.push_back(entry.path().filename().string());
    return names;
}

inline std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += name + " ";
    return text;
}

// ovhost of this build with an installation of its own (the registry names this build's editor)
// and settings of its own; a host that dies under the run leaves an editor that the test adopts.
class HostLifeFixture : public ::testing::Test {
protected:
    static constexpr char kEditorCommand[] = "ovbrevinor3_x64";

    static void SetUpTestSuite() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }

    void SetUp() override
    {
        const std::string bin = std::getenv("OV_BIN_DIR");
        std::filesystem::create_directories(dir_.path() / "install" / "Presets");
        std::filesystem::create_directories(dir_.path() / "config" / "OrvelWorks");
        std::filesystem::create_directories(dir_.path() / "tmp");
        // No automatic update check from a test.
        writeFile(dir_.str("config/OrvelWorks/orvelbrevinor3.conf"), "[General]\nENABLE_AUTOUPD=0\n");
        auto store = std::make_shared<ov::RegFileStore>(dir_.str("registry.reg"));
        auto app = ov::RegKey::open(store, HKEY_LOCAL_MACHINE, ov::kAppPathsKey, true, true);
        ASSERT_TRUE(app && app->setValue(ov::stringValue(ov::kAppPathsValue, bin + "/")));
        auto install = ov::RegKey::open(store, HKEY_LOCAL_MACHINE, ov::kInstallPathKey, true, true);
        ASSERT_TRUE(install && install->setValue(ov::stringValue(ov::kDefaultValue, dir_.str("install") + "/")));
        env_.set("OV_REGISTRY_FILE", dir_.str("registry.reg"));
        env_.set("XDG_CONFIG_HOME", dir_.str("config"));
        env_.set("HOME", dir_.str());
        env_.set("TMPDIR", dir_.str("tmp"));
        env_.unset("OV_SHM_NS");
        writeFile(dir_.str("params.txt"), "bvsz 0.8\ndk__ 1\n");
    }

    // ovhost on input with the flattening action, shown with --ui; its output in the test's folder.
    std::unique_ptr<TestProcess> startHost(const std::string& input, bool ui = false)
    {
        std::vector<std::string> arguments{std::string(std::getenv("OV_BIN_DIR")) + "/ovhost"};
        if (ui)
            arguments.push_back("--ui");
        arguments.insert(arguments.end(), {"--params", dir_.str("params.txt"), input, dir_.str("out.png")});
        auto host = std::make_unique<TestProcess>(arguments, dir_.str("host-output.txt"));
        EXPECT_GT(host->pid(), 0);
        return host;
    }

    // The editor the host started, once it runs the editor's program.
    std::unique_ptr<TestProcess> editorOf(const TestProcess& host)
    {
        std::vector<pid_t> editors;
        EXPECT_TRUE(waitFor([&] { return !(editors = childrenOf(host.pid(), kEditorCommand)).empty(); }))
            << "the host started no editor: " << readFile(dir_.str("host-output.txt"));
        return editors.empty() ? nullptr : std::make_unique<TestProcess>(editors.front());
    }

    // Kills the host with SIGKILL and reaps it: its editor is the test's from now on.
    static void killHost(TestProcess& host)
    {
        host.signal(SIGKILL);
        host.waitForEnd();
    }

    // The editor's end, once its host is gone: it ends the run as a cancel (exit status 0) and
    // takes the run's objects with it; nothing is written.
    void expectTheEditorEndsWithTheRun(TestProcess& editor, pid_t host)
    {
        ASSERT_TRUE(waitFor([&] { return editor.ended(); })) << "the editor still runs without its host";
        EXPECT_EQ(editor.exitStatus(), 0);
        EXPECT_TRUE(waitFor([&] { return hostObjects(host).empty(); })) << joined(hostObjects(host));
        EXPECT_FALSE(std::filesystem::exists(dir_.path() / "out.png"));
    }

    TempDir dir_;
    EnvGuard env_;
};

}  // namespace ovtest
