// A folder holding an editor program as an installation holds it: the program under the name
// ovbrevinor3_x64, the engine library (the fake engine, or none) and libovImageIO.so beside it,
// and a registry file (OV_REGISTRY_FILE) naming it as the editor's folder. run starts the program
// there and collects its exit status and standard output.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "ovbridge/RegFileStore.h"
#include "ovbridge/RegKey.h"
#include "ovbridge/RegistryKeys.h"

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
        std::string command = "cd " + quoted(folder().string()) + " && " + prefix + " ./ovbrevinor3_x64";
        for (const std::string& a : arguments) {
            command += ' ';
            command += quoted(a);
        }
        command += " >" + quoted(dir_.str("stdout.txt")) + " 2>" + quoted(dir_.str("stderr.txt"));
        const int status = std::system(("sh -c " + quoted(command)).c_str());
        ProgramRun result;
        result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.out = readFile(dir_.path() / "stdout.txt");
        result.err = readFile(dir_.path() / "stderr.txt");
        return result;
    }

private:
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
