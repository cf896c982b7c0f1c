// The plug-in's side in this process, the editor's side in shm_helper.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ShmTestSupport.h"
#include "TestSupport.h"
#include "ovbridge/RunRecord.h"
#include "ovbridge/SharedMemSegment.h"

// The parent's environment, which is copied into the helper's with selected entries replaced.
extern char** environ;

namespace {

using ovtest::shmExists;
using ovtest::testQualifier;
using Bytes = SharedMemSegment<std::uint8_t>;
using Params = SharedMemSegment<ShMemParams>;

// shm_helper is looked for beside the running test binary, found through /proc/self/exe, so the
// working directory does not matter.
std::string helperPath()
{
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "shm_helper").string();
}

// One shm_helper process, driven line by line.
class Helper {
public:
    // Both pipes are close-on-exec, so the helper inherits only the ends dup2 places on its
    // standard input and output, which stay open across exec. The parent keeps the write end of
    // one pipe and the read end of the other.
    explicit Helper(const std::vector<std::string>& extraEnv)
    {
        int toChild[2], fromChild[2];
        if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);

        // An inherited entry is dropped when an extra entry has the same name before '=', and the
        // extras are appended. So OV_SHM_NS=x overrides any OV_SHM_NS the test itself runs with.
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            bool replaced = false;
            for (const std::string& extra : extraEnv)
                replaced |= entry.substr(0, entry.find('=')) == extra.substr(0, extra.find('='));
            if (!replaced)
                env.push_back(entry);
        }
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        const std::string path = helperPath();
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        // posix_spawn reports failure through its return value, not errno.
        const int err = ::posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv, envp.data());
        // The parent closes the child's pipe ends right after spawning. Once the helper exits,
        // fgets then sees end of file and call answers "gone" instead of blocking.
        posix_spawn_file_actions_destroy(&actions);
        ::close(toChild[0]);
        ::close(fromChild[1]);
        if (err != 0)
            throw std::runtime_error("cannot start " + path);
        in_ = toChild[1];
        // fdopen wraps the read end so that answers can be read one line at a time.
        out_ = ::fdopen(fromChild[0], "r");
    }

    // quit is sent first. Closing the write end then gives the helper end of file even if quit was
    // lost. waitpid reaps the helper before the stream is closed.
    ~Helper()
    {
        call("quit");
        ::close(in_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        ::fclose(out_);
    }

    // Sends one command and returns the answer line without its line feed.
    std::string call(const std::string& command)
    {
        // A short write means the helper has gone. quit gets no answer, so nothing is read for it.
        const std::string line = command + "\n";
        if (::write(in_, line.data(), line.size()) != ssize_t(line.size()))
            return "gone";
        if (command == "quit")
            return {};
        // fgets stops after 255 characters, so a longer answer would spill into the next call.
        char answer[256];
        if (!std::fgets(answer, sizeof answer, out_))
            return "gone";
        std::string s = answer;
        if (!s.empty() && s.back() == '\n')
            s.pop_back();
        return s;
    }

private:
    pid_t pid_ = -1;
    int in_ = -1;
    FILE* out_ = nullptr;
};

// The OV_SHM_NS entry that points a helper at this run's objects.
std::string ns(const ov::ShmRunQualifier& run) { return run.environmentEntry(); }

// The lock works across processes. While the editor holds it at any depth, the plug-in's lock
// gives 1 and its unlock is refused without touching the editor's recursion. The helper prints
// that refusal as -1002.
TEST(ShmTwoProcesses, LockExcludesTheOtherProcessAndOnlyTheHolderReleases)
{
    const auto run = testQualifier();
    Params params(ov::kParamSegmentName, run, 1);
    Helper editor({ns(run)});
    const std::string name = ov::kParamSegmentName;
    ASSERT_EQ(editor.call("open params " + name), "ok 1");

    ASSERT_EQ(editor.call("lock " + name), "ok 0");
    EXPECT_EQ(params.lockSharedMem(), 1);
    // The plug-in's attempt failed: its release must not free the editor's hold.
    EXPECT_EQ(params.unlockSharedMem(), COVIPC_SHM_UNLOCK_FAILURE);
    EXPECT_EQ(params.getShmInfo()->recursion, 1u);
    EXPECT_EQ(params.lockSharedMem(), 1);

    EXPECT_EQ(editor.call("lock " + name), "ok 0");  // recursion
    EXPECT_EQ(editor.call("unlock " + name), "ok 0");
    EXPECT_EQ(params.lockSharedMem(), 1);
    EXPECT_EQ(editor.call("unlock " + name), "ok 0");
    EXPECT_EQ(editor.call("unlock " + name), "ok -1002");  // count 0

    // Once the editor's recursion is back at 0, the plug-in takes the lock and the roles swap.
    EXPECT_EQ(params.lockSharedMem(), 0);
    EXPECT_EQ(editor.call("lock " + name), "ok 1");
    EXPECT_EQ(editor.call("unlock " + name), "ok -1002");
    EXPECT_EQ(params.unlockSharedMem(), 0);
    EXPECT_EQ(editor.call("lock " + name), "ok 0");
}

// The plug-in creates both segments; the editor only opens, writes and closes them. Closing
// removes the names, yet the plug-in's mappings keep every byte. "fill 7" sets width 7, DT 7.5 and
// the error text, and status 0 reads back as STATUS_OK.
TEST(ShmTwoProcesses, TheEditorsRemovalKeepsThePlugInsMappingAndData)
{
    const auto run = testQualifier();
    Params params(ov::kParamSegmentName, run, 1);
    Bytes image(ov::kImageSegmentName, run, ov::imageSegmentCount(32, 10));
    ov::publishOutStatus(*params.getShmData(), STATUS_PENDING);
    {
        Helper editor({ns(run)});
        const std::string p = ov::kParamSegmentName, i = ov::kImageSegmentName;
        ASSERT_EQ(editor.call("open params " + p), "ok 1");
        // Rows of 32 bytes x 10 plus 64 gives 384 elements.
        ASSERT_EQ(editor.call("open bytes " + i), "ok " + std::to_string(32 * 10 + 64));
        EXPECT_EQ(editor.call("guard " + i), "ok 1");
        EXPECT_EQ(editor.call("fill " + i + " 90"), "ok");
        EXPECT_EQ(editor.call("fill " + p + " 7"), "ok");
        EXPECT_EQ(editor.call("status " + p + " 0"), "ok");
        EXPECT_EQ(editor.call("close " + i), "ok");
        EXPECT_EQ(editor.call("close " + p), "ok");
    }
    EXPECT_FALSE(shmExists(run.objectName(ov::kImageSegmentName)));
    EXPECT_FALSE(shmExists(run.objectName(std::string(ov::kImageSegmentName) + "Info")));
    EXPECT_FALSE(shmExists(run.objectName(ov::kParamSegmentName)));

    EXPECT_EQ(ov::readOutStatus(*params.getShmData()), STATUS_OK);
    EXPECT_EQ(params.getShmData()->width, 7);
    EXPECT_EQ(params.getShmData()->params.DT, 7.5);
    EXPECT_EQ(ov::errorTextOf(*params.getShmData()), "filled 7");
    for (std::uint64_t k = 0; k < image.count(); ++k)
        ASSERT_EQ(image.getShmData()[k], 90) << k;
    EXPECT_TRUE(image.guardBytesIntact());
    // Removing a name does not unmap: the header mapping still serves the lock.
    EXPECT_EQ(params.lockSharedMem(), 0);  // the header mapping still works
    EXPECT_EQ(params.unlockSharedMem(), 0);
}

// The trace goes to Documents/ovtrace.txt under the HOME given here. The Helper is destroyed
// before the file is read, so the helper has exited by then.
TEST(ShmTwoProcesses, AMissingSegmentIsNotReadyWithOneTraceLine)
{
    ovtest::TempDir home;
    std::filesystem::create_directory(home.path() / "Documents");
    const auto run = testQualifier();
    {
        Helper editor({ns(run), "HOME=" + home.str(), "XDG_CONFIG_HOME=" + home.str(".config"), "OVTRACE=1"});
        EXPECT_EQ(editor.call(std::string("open params ") + ov::kParamSegmentName), "err -1004");
    }
    const std::string trace = ovtest::readFile(home.path() / "Documents" / "ovtrace.txt");
    const std::string prefix = "OA-OpenSharedMem(), exception COVIPC_SHM_OPEN_NOT_READY - ";
    // The trace must be exactly one line: the prefix followed by at least one character of the
    // library's text before the line feed.
    ASSERT_EQ(trace.rfind(prefix, 0), 0u) << trace;
    EXPECT_GT(trace.size(), prefix.size() + 1);  // the library's text
    EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 1);
}

// Two runs of one user differ only by qualifier. Each editor locks and fills its own run's record,
// and closing run A removes only A's names.
TEST(ShmTwoProcesses, RunsWithDifferentQualifiersDoNotInterfere)
{
    const auto runA = testQualifier("-a"), runB = testQualifier("-b");
    Params paramsA(ov::kParamSegmentName, runA, 1);
    Params paramsB(ov::kParamSegmentName, runB, 1);
    const std::string p = ov::kParamSegmentName;
    {
        Helper editorA({ns(runA)});
        Helper editorB({ns(runB)});
        ASSERT_EQ(editorA.call("open params " + p), "ok 1");
        ASSERT_EQ(editorB.call("open params " + p), "ok 1");
        EXPECT_EQ(editorA.call("lock " + p), "ok 0");
        EXPECT_EQ(editorB.call("lock " + p), "ok 0");  // another run's lock
        EXPECT_EQ(editorA.call("fill " + p + " 1"), "ok");
        EXPECT_EQ(editorB.call("fill " + p + " 2"), "ok");
        EXPECT_EQ(editorA.call("close " + p), "ok");  // an abandoned editor cleaning up
        EXPECT_FALSE(shmExists(runA.objectName(p)));
        EXPECT_TRUE(shmExists(runB.objectName(p)));
        EXPECT_EQ(editorB.call("read " + p), "ok 2");
    }
    // The editors quit without unlocking, and their holds outlive them, so the plug-in's lock on
    // each segment still answers 1.
    EXPECT_EQ(paramsA.getShmData()->width, 1);
    EXPECT_EQ(paramsB.getShmData()->width, 2);
    EXPECT_EQ(paramsA.lockSharedMem(), 1);  // each run keeps its own abandoned hold
    EXPECT_EQ(paramsB.lockSharedMem(), 1);
}

}  // namespace
