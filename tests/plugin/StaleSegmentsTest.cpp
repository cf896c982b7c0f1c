// The objects that runs of killed hosts leave behind: which names count as a run's objects and
// which of them the next run removes, in a folder of the test's own standing for /dev/shm.
#include "ovbridge/StaleSegments.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TestSupport.h"
#include "ovbridge/RunRecord.h"
#include "ovbridge/ShmRunQualifier.h"

namespace {

namespace fs = std::filesystem;

const std::string kUid = std::to_string(::getuid());

// The pid of a process that has ended and been reaped.
pid_t endedPid()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST(RunQualifier, TellsTheHostOfARunOfThisUserOnly)
{
    struct Case {
        std::string text;
        std::optional<pid_t> host;
    };
    const std::string otherUid = std::to_string(::getuid() + 1);
    const Case cases[] = {
        {kUid + "-42-3", 42},
        {kUid + "-42-4294967295", 42},
        {otherUid + "-42-3", std::nullopt},  // another user's run
        {kUid + "-042-3", std::nullopt},     // not as the run writes its numbers
        {kUid + "-42-03", std::nullopt},
        {"0" + kUid + "-42-3", std::nullopt},
        {kUid + "-+42-3", std::nullopt},
        {kUid + "-0-3", std::nullopt},            // no process has pid 0
        {kUid + "-42-0", std::nullopt},           // the counter starts at 1
        {kUid + "-42-4294967296", std::nullopt},  // beyond the counter
        {kUid + "-99999999999-3", std::nullopt},  // beyond any pid
        {kUid + "-42", std::nullopt},
        {kUid + "-42-", std::nullopt},
        {kUid + "--42-3", std::nullopt},
        {kUid + "-42-3-1", std::nullopt},
        {kUid + "-42-3x", std::nullopt},
        {kUid, std::nullopt},  // the qualifier without OV_SHM_NS
        {"stale-qualifier", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ov::ShmRunQualifier::hostPid(c.text), c.host);
        EXPECT_EQ(ov::ShmRunQualifier(c.text).hostPid(), c.host);
    }
    EXPECT_EQ(ov::ShmRunQualifier::newRun().hostPid(), ::getpid());
}

class StaleSegments : public ::testing::Test {
protected:
    std::string file(const std::string& name, const std::string& content = "x")
    {
        std::ofstream(dir_.str(name)) << content;
        return dir_.str(name);
    }
    bool exists(const std::string& name) const { return fs::exists(fs::symlink_status(dir_.path() / name)); }

    ovtest::TempDir dir_;
};

// Every object of a run whose host has ended goes; whatever is not exactly such an object, or
// belongs to a host that runs, stays.
TEST_F(StaleSegments, RemovesTheObjectsOfEndedHostsAndNothingElse)
{
    const std::string dead = std::to_string(endedPid());
    const std::string live = std::to_string(::getpid());
    const std::string ended = "." + kUid + "-" + dead + "-1";
    struct Case {
        std::string name;
        bool removed;
    };
    std::vector<Case> cases;
    for (const char* segment : {ov::kParamSegmentName, ov::kImageSegmentName, ov::kProfileSegmentName}) {
        cases.push_back({segment + ended, true});
        cases.push_back({std::string(segment) + "Info" + ended, true});
        cases.push_back({std::string(segment) + "." + kUid + "-" + dead + "-7", true});
        cases.push_back({std::string(segment) + "." + kUid + "-" + live + "-1", false});  // a host at work
        cases.push_back({std::string(segment) + "InfoInfo" + ended, false});
        cases.push_back({std::string(segment) + ended + ".tmp", false});
        cases.push_back({std::string(segment) + "." + kUid, false});  // a run without OV_SHM_NS
    }
    cases.push_back({"__orvelBrevinor_other" + ended, false});
    cases.push_back({"Info" + ended, false});
    cases.push_back(
        {std::string(ov::kParamSegmentName) + "." + std::to_string(::getuid() + 1) + "-" + dead + "-1", false});
    cases.push_back({"unrelated" + ended, false});
    for (const Case& c : cases)
        file(c.name);

    EXPECT_EQ(ov::removeStaleSegments(dir_.str().c_str()), 9);
    for (const Case& c : cases)
        EXPECT_EQ(exists(c.name), !c.removed) << c.name;
}

// A link named as an ended run's object is not followed: neither it nor what it points to goes.
// Nor does a folder of such a name, nor another user's file.
TEST_F(StaleSegments, LeavesLinksFoldersAndOtherUsersFilesAlone)
{
    const std::string ended = "." + kUid + "-" + std::to_string(endedPid()) + "-1";
    const std::string target = file("precious.png", "photo");
    const std::string link = std::string(ov::kImageSegmentName) + ended;
    fs::create_symlink(target, dir_.path() / link);
    const std::string folder = std::string(ov::kParamSegmentName) + ended;
    fs::create_directory(dir_.path() / folder);
    const std::string others = std::string(ov::kProfileSegmentName) + ended;
    file(others);
    const bool canGiveAway = ::chown(dir_.str(others).c_str(), ::getuid() + 1, ::getgid()) == 0;

    ov::removeStaleSegments(dir_.str().c_str());

    EXPECT_TRUE(exists(link));
    EXPECT_EQ(ovtest::readFile(target), "photo");
    EXPECT_TRUE(fs::is_directory(dir_.path() / folder));
    if (canGiveAway) {
        EXPECT_TRUE(exists(others));
    }
}

TEST_F(StaleSegments, AMissingFolderRemovesNothing)
{
    EXPECT_EQ(ov::removeStaleSegments(dir_.str("no-such-folder").c_str()), 0);
}

}  // namespace
