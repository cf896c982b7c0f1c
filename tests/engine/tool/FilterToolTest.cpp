// The main-job tool ovengine_filter run as a user runs it: exit status, what it says, and what it
// leaves at the output path.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int status = -1;
    std::string output;  // stdout and stderr
};

std::string quoted(const std::string& text) { return "'" + text + "'"; }

ToolRun runTool(const fs::path& output, const std::vector<std::string>& assignments)
{
    std::string command =
        quoted(OV_FILTER_TOOL) + " " + quoted(OV_SOURCE_DIR "/samples/astronaut.png") + " " + quoted(output.string());
    for (const std::string& a : assignments) {
        command += ' ';
        command += quoted(a);
    }
    command += " 2>&1";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, n);
    const int wait = pclose(pipe);
    run.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
    return run;
}

class FilterTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::path(OV_TEST_OUTPUT_DIR) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    fs::path folder;
};

// Values the run does not use as given are named with what replaced them and why; the run goes
// on with them and succeeds.
TEST_F(FilterTool, NamesEveryValueItReplaces)
{
    struct Case {
        std::string assignment;
        std::string says;
    } const cases[] = {
        {"BVSZ=1e308", "replaced: BVSZ=1e308 by 0 (the default: the value lies beyond single precision)"},
        {"DK=-1e300", "replaced: DK=-1e300 by 0 (the default: the value lies beyond single precision)"},
        {"STBT=0", "replaced: STBT=0 by 1 (the default: a boost divisor must be above 0)"},
        {"DTBT=-2", "replaced: DTBT=-2 by 1 (the default: a boost divisor must be above 0)"},
        {"OMD=1.5", "replaced: OMD=1.5 by 1 (an integer parameter drops the fraction)"},
        {"DMD=1e12", "replaced: DMD=1e12 by 2147483647 (beyond the integer range)"},
    };
    for (const Case& c : cases) {
        const ToolRun run = runTool(folder / "out.png", {c.assignment});
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("result:   OK"), std::string::npos) << run.output;
    }
    const ToolRun used = runTool(folder / "out.png", {"BVSZ=0.8", "STBT=3e38", "OMD=1"});
    EXPECT_EQ(used.status, 0) << used.output;
    EXPECT_EQ(used.output.find("replaced:"), std::string::npos) << used.output;
}

// An output that cannot be written stops the program before the filter runs, with the reason
// and exit status 1; nothing is created or changed.
TEST_F(FilterTool, RefusesAnOutputItCannotWriteBeforeFiltering)
{
    struct Case {
        fs::path output;
        std::string says;
    } const cases[] = {
        {folder, "it is a folder"},
        {folder / "missing" / "out.png", "does not exist"},
    };
    for (const Case& c : cases) {
        const ToolRun run = runTool(c.output, {"BVSZ=0.8"});
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("cannot write " + c.output.string() + ": "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("filter:"), std::string::npos) << "the filter ran: " << run.output;
    }
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

TEST_F(FilterTool, WritesTheFilteredImage)
{
    const ToolRun run = runTool(folder / "out.png", {"BVSZ=0.8", "DK=1"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("written:  " + (folder / "out.png").string()), std::string::npos) << run.output;
    EXPECT_GT(fs::file_size(folder / "out.png"), 0u);
}

}  // namespace
