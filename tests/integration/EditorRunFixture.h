// The stage of an end-to-end run: the plug-in module in this process under our test
// host, an editor program in an install folder with blanks in its path, a registry
// file pointing at it, a trace file and the editor's report in a temporary folder.
//
// The editor is a copy of the fake editor; useEditorFolder points the registry at an
// installed editor instead.
#pragma once

#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "hostapi/MemoryHandles.h"
#include "ovbridge/RegFileStore.h"
#include "ovbridge/RegKey.h"
#include "ovbridge/RegistryKeys.h"
#include "testhost/PluginModule.h"
#include "testhost/TestHost.h"

namespace ovtest {

inline std::string binDir()
{
    const char* dir = std::getenv("OV_BIN_DIR");
    return dir ? dir : "";
}

inline std::string modulePath() { return binDir() + "/ovbrevinor3ps_x64.so"; }

inline std::string fakeEditorProgram()
{
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "fake-editor" / "ovbrevinor3_x64").string();
}

// "key value" lines of the editor's report.
using EditorReport = std::map<std::string, std::string>;

// Run-time objects of the runs of the host process (this one by default) still present in /dev/shm.
inline std::vector<std::string> leftoverSegments(pid_t host = ::getpid())
{
    std::string mark = std::to_string(host);
    mark.insert(mark.begin(), '-');
    mark += '-';
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("__orvelBrevinor_") && name.find(mark) != std::string::npos)
            names.push_back(name);
    }
    return names;
}

// 'R', 'S', 'Z' ..., or 0 when the process is gone.
inline char processState(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat))
        return 0;
    const auto close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : 0;
}

inline bool hasEnded(pid_t pid)
{
    const char state = processState(pid);
    return state == 0 || state == 'Z';
}

// Waits until the process has ended (a zombie or gone); false after 20 s.
inline bool waitUntilEnded(pid_t pid)
{
    for (int i = 0; i < 2000; ++i) {
        if (hasEnded(pid))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

class EditorRunFixture : public ::testing::Test {
protected:
    static constexpr const char* kGeneralBox = "Error: please report this error to Orvel Works.";
    static constexpr const char* kRegistryBox = "Error: cannot read common runtime path registry.";
    static constexpr const char* kLaunchBox = "Error: launch plug-in failure.";

    static void SetUpTestSuite() { module_ = new ovhost::PluginModule(modulePath()); }
    static void TearDownTestSuite()
    {
        delete module_;
        module_ = nullptr;
    }

    void SetUp() override
    {
        installFolder_ = dir_.path() / "Orvel Works" / "Brevinor 3 editor";
        std::filesystem::create_directories(installFolder_);
        std::filesystem::copy_file(fakeEditorProgram(), installFolder_ / "ovbrevinor3_x64");
        writeAppPath(installFolder_.string() + "/");

        std::filesystem::create_directories(dir_.path() / "home" / "Documents");
        std::filesystem::create_directories(dir_.path() / "config");
        env_.set("HOME", dir_.str("home"));
        env_.set("XDG_CONFIG_HOME", dir_.str("config"));
        env_.set("OVTRACE", "1");
        env_.set("OV_FAKE_EDITOR_REPORT", reportPath());
        env_.set("OV_FAKE_EDITOR", "ok");
        env_.unset("OV_SHM_NS");
        handlesBefore_ = ovhost::liveHandleCount();
    }

    void TearDown() override { EXPECT_EQ(leftoverSegments(), std::vector<std::string>{}); }

    void setScenario(const std::string& scenario) { env_.set("OV_FAKE_EDITOR", scenario); }

    // Runs the editor installed in folder (its program named ovbrevinor3_x64) from now on.
    void useEditorFolder(const std::filesystem::path& folder)
    {
        installFolder_ = folder;
        writeAppPath(folder.string() + "/");
    }

    // App Paths "Path" = value; no value at all for nullopt; no key for removeKey.
    void writeAppPath(const std::optional<std::string>& value, bool removeKey = false)
    {
        const std::string file = dir_.str("registry.reg");
        std::filesystem::remove(file);
        env_.set("OV_REGISTRY_FILE", file);
        if (removeKey)
            return;
        auto store = std::make_shared<ov::RegFileStore>(file);
        auto key = ov::RegKey::open(store, HKEY_LOCAL_MACHINE, ov::kAppPathsKey, true, true);
        ASSERT_TRUE(key);
        ASSERT_TRUE(key->setValue(ov::stringValue("Other", "x")));
        if (value) {
            ASSERT_TRUE(key->setValue(ov::stringValue(ov::kAppPathsValue, *value)));
        }
    }

    std::string reportPath() const { return dir_.str("report.txt"); }

    std::optional<EditorReport> report() const
    {
        if (!std::filesystem::exists(reportPath()))
            return std::nullopt;
        EditorReport r;
        std::istringstream in(readFile(reportPath()));
        std::string line;
        while (std::getline(in, line)) {
            const auto blank = line.find(' ');
            if (blank != std::string::npos)
                r[line.substr(0, blank)] = line.substr(blank + 1);
        }
        return r;
    }

    std::string trace() const { return readFile(dir_.path() / "home" / "Documents" / "ovtrace.txt"); }

    // After a run: the editor (if one ran) has ended, and the next call of the plug-in
    // leaves no zombie of it behind.
    void expectEditorReaped(ovhost::TestHost& host)
    {
        const std::optional<EditorReport> r = report();
        if (!r || !r->count("pid"))
            return;
        const pid_t pid = std::stoi(r->at("pid"));
        ASSERT_TRUE(waitUntilEnded(pid));
        host.call(6);
        EXPECT_EQ(processState(pid), 0) << "the editor stays a zombie";
    }

    const std::filesystem::path& installFolder() const { return installFolder_; }
    ovhost::PluginModule& module() { return *module_; }

    TempDir dir_;
    EnvGuard env_;
    std::filesystem::path installFolder_;
    std::size_t handlesBefore_ = 0;
    static inline ovhost::PluginModule* module_ = nullptr;
};

// A document whose samples differ from pixel to pixel and plane to plane.
inline ovhost::HostDocument patternDocument(std::int32_t width, std::int32_t height, int bits, int planes)
{
    ovhost::HostDocument doc(width, height, bits, planes);
    const std::uint32_t top = bits == 8 ? 256 : 32769;
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            for (int p = 0; p < planes; ++p)
                doc.setSample(x, y, p, std::uint32_t(x * 37 + y * 101 + p * 53) % top);
    return doc;
}

inline bool insideRect(const VRect& r, std::int32_t x, std::int32_t y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// The document after the fake editor's inversion of planes 0 to 2 inside r.
inline ovhost::HostDocument invertedInside(const ovhost::HostDocument& doc, const VRect& r)
{
    ovhost::HostDocument out = doc;
    const std::uint32_t top = doc.bitsPerSample() == 8 ? 255 : 32768;
    for (std::int32_t y = r.top; y < r.bottom; ++y)
        for (std::int32_t x = r.left; x < r.right; ++x)
            for (int p = 0; p < 3; ++p)
                out.setSample(x, y, p, top - doc.sample(x, y, p));
    return out;
}

}  // namespace ovtest
