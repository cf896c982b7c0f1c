// A save replaces its target only when the new file is complete; a failed save leaves the
// target's bytes as they were and no temporary file behind.
#include "AtomicFile.h"
#include "RawImage.h"
#include "ovImageIO.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ovtest;
using ov::imageio::testing::CommitFault;
using ov::imageio::testing::injectCommitFault;

namespace {

// Each test gets its own folder holding one photo whose extension, "png" or "tif", is the test
// parameter, so every test runs once per format.
class SaveSafety : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        target_ = folder_.file(std::string("photo.") + GetParam());
        // The loaded image must be 16 bits per channel, since the edit below writes through
        // pixels16.
        RawImage image = makeImage(120, 90, 3, 1, 16);
        image.profile = srgbProfile();
        std::string(GetParam()) == "png" ? writePng(target_, image) : writeTiff(target_, image);
        // The bytes are taken before the load; expectTargetIntact compares the file against them
        // after every failed save.
        original_ = readBytes(target_);
        ASSERT_EQ(ovImageLoad(target_.c_str(), &desc_, nullptr, 0), OV_IMAGEIO_OK);
        // An edit, so that a completed save would change the file.
        for (int i = 0; i < 1000; ++i)
            desc_.pixels16[i] = 0;
    }

    void TearDown() override { ovImageRelease(&desc_); }

    // The name check strips the folder path and its separator, so "/tmp/x/photo.png" in "/tmp/x"
    // becomes "photo.png"; any other name means a temporary file survived.
    void expectTargetIntact()
    {
        EXPECT_EQ(readBytes(target_), original_) << "the original file was changed";
        EXPECT_EQ(folder_.names(), std::vector<std::string>{target_.substr(folder_.path().size() + 1)})
            << "a temporary file was left behind";
    }

    TempFolder folder_;
    std::string target_;
    std::vector<uint8_t> original_;
    ImageIODesc desc_{};
};

TEST_P(SaveSafety, FailedSyncOrRenameKeepsTheOriginal)
{
    for (const CommitFault fault : {CommitFault::Sync, CommitFault::Rename}) {
        injectCommitFault(fault);
        EXPECT_EQ(ovImageSave(target_.c_str(), &desc_, 0), OV_IMAGEIO_ERR_WRITE);
        expectTargetIntact();
    }
    // A last save without a fault shows that this same edit does change the file, so the intact
    // checks above are meaningful.
    injectCommitFault(CommitFault::None);
    ASSERT_EQ(ovImageSave(target_.c_str(), &desc_, 0), OV_IMAGEIO_OK);
    EXPECT_NE(readBytes(target_), original_);
}

// A real write failure part way through the file: the file size limit of a child process.
TEST_P(SaveSafety, FailedWriteKeepsTheOriginal)
{
    // Only the forked child gets the file size limit, so the test process can still write freely.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With SIGXFSZ ignored, a write past the limit fails with an error rather than killing the
        // process, so the save itself has to handle the failure.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{20000, 20000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(ovImageSave(target_.c_str(), &desc_, 0));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // If the child was killed by a signal rather than exiting, there is no status to compare.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), OV_IMAGEIO_ERR_WRITE);
    expectTargetIntact();
}

TEST_P(SaveSafety, TargetsThatCannotBeReplacedFail)
{
    EXPECT_EQ(ovImageSave(folder_.file("no/such/folder/x.png").c_str(), &desc_, 0), OV_IMAGEIO_ERR_WRITE);
    const std::string dir = folder_.file("dir.png");
    // The folder is removed before expectTargetIntact, which allows the target's name and nothing
    // else.
    ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
    EXPECT_EQ(ovImageSave(dir.c_str(), &desc_, 0), OV_IMAGEIO_ERR_WRITE);
    ::rmdir(dir.c_str());
    expectTargetIntact();
}

TEST_P(SaveSafety, PermissionsAndLinksAreKept)
{
    ASSERT_EQ(::chmod(target_.c_str(), 0640), 0);
    const std::string link = folder_.file(std::string("link.") + GetParam());
    ASSERT_EQ(::symlink(target_.c_str(), link.c_str()), 0);
    ASSERT_EQ(ovImageSave(link.c_str(), &desc_, 0), OV_IMAGEIO_OK);
    struct stat st {};
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced by a file";
    ASSERT_EQ(::stat(target_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_NE(readBytes(target_), original_);

    // Under umask 022 a newly created file gets 0666 & ~022 = 0644, which is checked below. The
    // old umask is restored so later tests are not affected.
    const mode_t old = ::umask(022);
    const std::string fresh = folder_.file(std::string("new.") + GetParam());
    ASSERT_EQ(ovImageSave(fresh.c_str(), &desc_, 0), OV_IMAGEIO_OK);
    ::umask(old);
    ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

INSTANTIATE_TEST_SUITE_P(Formats, SaveSafety, ::testing::Values("png", "tif"));

}  // namespace
