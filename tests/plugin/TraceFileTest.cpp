/*
 * Checks that the trace functions write lines to ovtrace.txt in the user's Documents folder only
 * while OVTRACE is set, even to an empty value. Each test runs in a fixture whose SetUp points
 * HOME at a fresh temporary folder, clears XDG_CONFIG_HOME and switches tracing on, and the
 * fixture's EnvGuard restores the environment afterwards. The tests read the file back and split
 * it into lines to check the session header, the line formats, truncation by a new session,
 * recreation after deletion, the documents-folder lookup and whole lines under concurrent appends
 * from forked processes.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <set>
#include <sstream>
#include <vector>

#include "TestSupport.h"
#include "ovbridge/DocumentsFolder.h"
#include "ovbridge/TraceFile.h"

namespace {

using ovtest::readFile;

// getline splits on '\n' and a final newline adds no empty element, so 17 newline-ended lines give
// 17 entries.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// A home of its own with a Documents folder, and the trace switch on.
class TraceFileTest : public ::testing::Test {
protected:
    // HOME points the documents lookup into the temporary folder, and XDG_CONFIG_HOME is unset so
    // no real user-dirs file is read; an empty OVTRACE still counts as on.
    void SetUp() override
    {
        env_.set("HOME", home_.str());
        env_.unset("XDG_CONFIG_HOME");
        env_.set("OVTRACE", "");
        std::filesystem::create_directory(home_.path() / "Documents");
    }
    std::filesystem::path traceFile() const { return home_.path() / "Documents" / "ovtrace.txt"; }

    // Members are destroyed in reverse order, so env_ restores the environment before home_
    // removes the folder.
    ovtest::TempDir home_;
    ovtest::EnvGuard env_;
};

TEST_F(TraceFileTest, WithoutSwitchNothingIsWritten)
{
    env_.unset("OVTRACE");
    TraceNewSession("OA-Entry Brevinor3");
    TraceStr("OA-DoStart()", "begin");
    TraceInt("OA-Selector", 3);
    TracePtr("OA-Create IPC - end, gIPCProc", this);
    EXPECT_TRUE(std::filesystem::is_empty(home_.path() / "Documents"));
}

TEST_F(TraceFileTest, EmptySwitchValueCountsAndLinesHaveTheirFormats)
{
    TraceNewSession("OA-Entry Brevinor3");
    TraceStr("OA-DoStart()", "begin");
    TraceInt("OA-Selector", 3);
    TraceInt("OA-IPC OutStatus", INT32_MIN);
    TracePtr("OA-getInData() - end", nullptr);

    const std::vector<std::string> l = lines(readFile(traceFile()));
    // 17 lines are the session line, two header lines, nine system lines, the closing rule and the
    // four trace lines.
    ASSERT_EQ(l.size(), 17u);
    EXPECT_EQ(l[0], "OA-Entry Brevinor3 new session");
    EXPECT_EQ(l[1], "System Information:");
    EXPECT_EQ(l[2], "===================");
    const char* labels[] = {"OEM ID: ",         "Processor Architecture: ",
                            "CPU Level: ",      "CPU Revision: ",
                            "Number of CPUs: ", "Min Address: ",
                            "Max Address: ",    "Page size: ",
                            "Windows Version: "};
    // rfind(label, 0) == 0 checks that each line starts with its label.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(l[3 + i].rfind(labels[i], 0), 0u) << l[3 + i];
    EXPECT_EQ(l[7], "Number of CPUs: " + std::to_string(::sysconf(_SC_NPROCESSORS_ONLN)));
    EXPECT_EQ(l[10], "Page size: " + std::to_string(::sysconf(_SC_PAGESIZE)));
#if defined(__x86_64__)
    EXPECT_EQ(l[3], "OEM ID: 9");
    EXPECT_EQ(l[4], "Processor Architecture: 9");
    EXPECT_EQ(l[9], "Max Address: 7fffffffefff");
#endif
    EXPECT_EQ(l[12], "===================");
    EXPECT_EQ(l[13], "OA-DoStart() - begin");
    EXPECT_EQ(l[14], "OA-Selector - 3");
    EXPECT_EQ(l[15], "OA-IPC OutStatus - -2147483648");
    // Only the prefix is checked, because the pointer's text differs between platforms.
    EXPECT_EQ(l[16].rfind("OA-getInData() - end - ", 0), 0u);  // pointer text differs between platforms
}

TEST_F(TraceFileTest, NewSessionTruncatesAndAppendRecreatesADeletedFile)
{
    TraceNewSession("first");
    TraceStr("old", "line");
    TraceNewSession("second");
    std::string text = readFile(traceFile());
    // The second session truncates the file, so it starts with its own line and the earlier line
    // is gone.
    EXPECT_EQ(text.rfind("second new session\n", 0), 0u);
    EXPECT_EQ(text.find("old - line"), std::string::npos);

    std::filesystem::remove(traceFile());
    TraceStr("after", "delete");
    // Appending after deletion creates the file again holding only the new line.
    EXPECT_EQ(readFile(traceFile()), "after - delete\n");
}

TEST_F(TraceFileTest, MissingDocumentsFolderDropsTheLineAndCreatesNothing)
{
    // The Documents folder is empty, so remove deletes it; tracing must then neither recreate it
    // nor leave any file in home.
    std::filesystem::remove(home_.path() / "Documents");
    TraceNewSession("OA-Entry Brevinor3");
    TraceStr("OA-DoStart()", "begin");
    EXPECT_FALSE(std::filesystem::exists(home_.path() / "Documents"));
    EXPECT_TRUE(std::filesystem::is_empty(home_.path()));
}

TEST_F(TraceFileTest, DocumentsFolderFollowsTheUserDirectories)
{
    ovtest::TempDir config;
    env_.set("XDG_CONFIG_HOME", config.str());
    std::filesystem::create_directory(home_.path() / "Dokumente");
    // The documents entry is relative to $HOME, so documentsFolder must expand it to
    // "<home>/Dokumente"; the comment and desktop lines must be skipped.
    ovtest::writeFile(config.path() / "user-dirs.dirs",
                      "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                      "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    EXPECT_EQ(ov::documentsFolder(), home_.str("Dokumente"));
    TraceStr("OA-DoStart()", "begin");
    EXPECT_EQ(readFile(home_.path() / "Dokumente" / "ovtrace.txt"), "OA-DoStart() - begin\n");

    // An absolute path in the entry is taken as it stands.
    ovtest::writeFile(config.path() / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + home_.str("Documents") + "\"\n");
    EXPECT_EQ(ov::documentsFolder(), home_.str("Documents"));
}

TEST_F(TraceFileTest, HomeFromPasswordDatabaseWhenUnset)
{
    env_.unset("HOME");
    // Only a non-empty result is checked.
    EXPECT_FALSE(ov::homeFolder().empty());
}

TEST_F(TraceFileTest, ConcurrentAppendsFromTwoProcessesKeepEveryLineWhole)
{
    // Two forked children each append 2000 lines "c-i - " plus 100 x's; the file must then hold
    // exactly 4000 lines, each with the whole payload and a distinct label, so no line was split,
    // merged or lost.
    constexpr int kLines = 2000;
    const std::string payload(100, 'x');
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            for (int i = 0; i < kLines; ++i) {
                std::string text = std::to_string(c);
                text += "-";
                text += std::to_string(i);
                TraceStr(text.c_str(), payload.c_str());
            }
            ::_exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    const std::vector<std::string> l = lines(readFile(traceFile()));
    ASSERT_EQ(l.size(), 2u * kLines);
    std::set<std::string> seen;
    for (const std::string& line : l) {
        // Labels such as "1-17" contain '-' but never " - ", so the first " - " ends the label.
        const auto dash = line.find(" - ");
        ASSERT_NE(dash, std::string::npos) << line;
        ASSERT_EQ(line.substr(dash + 3), payload) << line;
        seen.insert(line.substr(0, dash));
    }
    EXPECT_EQ(seen.size(), 2u * kLines);
}

}  // namespace
