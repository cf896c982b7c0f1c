// A folder holding an editor program as an installation holds it: the program under the name
// ovbrevinor3_x64, the engine library (the fake engine, or none) and libovImageIO.so beside it,
// and a registry file (OV_REGISTRY_FILE) naming it as the editor's folder. run starts the program
// there and collects its exit status and standard output; start, waitForOutput and finish do the
// same for a program that the test acts on while it runs (a signal, say).
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "ovbridge/RegFileStore.h"
#include "ovbridge/RegKey.h"
#include "ovbridge/RegistryKeys.h"

extern char** environ;

namespace ovtest {

enum class EditorProgram { Real, TestDrive };
enum class EngineLibrary { Fake, Missing };

struct ProgramRun {
    int exitStatus = -1;  // the status byte the shell sees (-1 reaches it as 255)
    std::string out;      // standard output
    std::string err;      // standard error

    // The lines starting with "FATAL ".
    std::vector<std::string> fatalLines() const
    {
        std::vector<std::string> lines;
        std::size_t at = 0;
        while (at < out.size()) {
            std::size_t end = out.find('\n', at);
            if (end == std::string::npos)
                end = out.size();
            const std::string line = out.substr(at, end - at);
            if (line.rfind("FATAL ", 0) == 0)
                lines.push_back(line);
            at = end + 1;
        }
        return lines;
    }
};

class EditorProgramStage {
public:
    EditorProgramStage(EditorProgram program, EngineLibrary engine)
    {
        namespace fs = std::filesystem;
        const fs::path tests = fs::read_symlink("/proc/self/exe").parent_path();
        const fs::path bin = std::getenv("OV_BIN_DIR");
        fs::create_directories(folder());
        fs::copy_file(program == EditorProgram::Real ? bin / "ovbrevinor3_x64"
                                                     : tests / "editor-drive" / "ov_editor_testdrive",
                      folder() / "ovbrevinor3_x64");
        if (engine == EngineLibrary::Fake)
            fs::copy_file(tests / "fake_engine" / "libovibrevinor30.so", folder() / "libovibrevinor30.so");
        fs::copy_file(bin / "libovImageIO.so", folder() / "libovImageIO.so");
        // The editor's settings: no automatic update check.
        fs::create_directories(dir_.path() / "config" / "OrvelWorks");
        std::ofstream(dir_.path() / "config" / "OrvelWorks" / "orvelbrevinor3.conf") << "[General]\nENABLE_AUTOUPD=0\n";
        env_.set("XDG_CONFIG_HOME", dir_.str("config"));
        // The install folder, with an empty preset folder, and the editor's folder, where the
        // plug-in module finds the program when a host starts it.
        fs::create_directories(dir_.path() / "install" / "Presets");
        auto store = std::make_shared<ov::RegFileStore>(dir_.str("registry.reg"));
        auto key = ov::RegKey::open(store, HKEY_LOCAL_MACHINE, ov::kInstallPathKey, true, true);
        if (!key || !key->setValue(ov::stringValue(ov::kDefaultValue, dir_.str("install") + "/")))
            std::abort();
        auto appPath = ov::RegKey::open(store, HKEY_LOCAL_MACHINE, ov::kAppPathsKey, true, true);
        if (!appPath || !appPath->setValue(ov::stringValue(ov::kAppPathsValue, folder().string() + "/")))
            std::abort();
        env_.set("OV_REGISTRY_FILE", dir_.str("registry.reg"));
        env_.set("HOME", dir_.str());
        env_.unset("OV_FAKE_ENGINE_RESULT");
        env_.unset("OV_FAKE_ENGINE_OVERRUN");
        env_.unset("OV_TESTDRIVE_WINDOW");
        env_.unset("OV_TESTDRIVE_LOCATE");
        env_.unset("OV_TESTDRIVE_RESULT_AT_OK");
        env_.unset("OV_TESTDRIVE_BEFORE_OK");
    }

    // Puts the test build of libovImageIO.so that throws a text for paths holding
    // "ovimageio-throw" in place of the real one.
    void useThrowingImageIO() const
    {
        namespace fs = std::filesystem;
        const fs::path tests = fs::read_symlink("/proc/self/exe").parent_path();
        fs::copy_file(tests / "imageio-throwing" / "libovImageIO.so", folder() / "libovImageIO.so",
                      fs::copy_options::overwrite_existing);
    }

    std::filesystem::path folder() const { return dir_.path() / "editor folder"; }
    std::filesystem::path file(const std::string& name) const { return dir_.path() / name; }
    EnvGuard& env() { return env_; }

    // Runs the program with the arguments (each quoted for the shell), in its folder. prefix
    // goes in front of the program in the shell's command (e.g. "ulimit -f 1;").
    ProgramRun run(const std::vector<std::string>& arguments = {}, const std::string& prefix = "") const
    {
        const int status = std::system(("sh -c " + quoted(command(arguments, prefix))).c_str());
        return collect(status);
    }

    // Starts the program with the arguments in its folder and returns at once: its process id
    // (-1 when it could not be started). finish waits for its end.
    pid_t start(const std::vector<std::string>& arguments = {}) const
    {
        std::filesystem::remove(dir_.path() / "stdout.txt");
        std::string line = command(arguments, "exec");
        std::string shell = "/bin/sh", option = "-c";
        char* argv[] = {shell.data(), option.data(), line.data(), nullptr};
        // The signals a test sends reach the program with their default actions, even where this
        // process ignores them (started in the background).
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (int signal : {SIGTERM, SIGHUP, SIGINT})
            sigaddset(&defaults, signal);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
        pid_t pid = -1;
        const int err = ::posix_spawn(&pid, argv[0], nullptr, &attributes, argv, environ);
        posix_spawnattr_destroy(&attributes);
        return err == 0 ? pid : -1;
    }

    // Waits until the started program has written text on its standard output; false when it
    // ended (or a generous limit passed) without.
    bool waitForOutput(pid_t pid, const std::string& text) const
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (readFile(dir_.path() / "stdout.txt").find(text) == std::string::npos) {
            siginfo_t ended{};
            if (std::chrono::steady_clock::now() > limit ||
                (::waitid(P_PID, id_t(pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == pid))
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    ProgramRun finish(pid_t pid) const
    {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        return collect(status);
    }

private:
    // The shell's command that runs the program in its folder with its output in files.
    std::string command(const std::vector<std::string>& arguments, const std::string& prefix) const
    {
        std::string command = "cd " + quoted(folder().string()) + " && " + prefix + " ./ovbrevinor3_x64";
        for (const std::string& a : arguments) {
            command += ' ';
            command += quoted(a);
        }
        return command + " >" + quoted(dir_.str("stdout.txt")) + " 2>" + quoted(dir_.str("stderr.txt"));
    }

    ProgramRun collect(int status) const
    {
        ProgramRun result;
        result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.out = readFile(dir_.path() / "stdout.txt");
        result.err = readFile(dir_.path() / "stderr.txt");
        return result;
    }

    static std::string quoted(const std::string& s)
    {
        std::string q = "'";
        for (char c : s)
            q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    }

    TempDir dir_;
    EnvGuard env_;
};

}  // namespace ovtest
