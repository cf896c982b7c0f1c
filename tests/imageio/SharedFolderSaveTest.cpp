// Saving a photo in a folder shared by several users: the photo keeps its owner, its group and its
// mode, whoever saves it. The saves run as users who are not root, on real files in a real folder
// (a sticky folder open to all, or a set-group-ID folder of a shared group), since root may give
// any file any owner.
#include "AsOtherUser.h"
#include "InPlaceCopy.h"
#include "RawImage.h"
#include "ovImageIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace ovtest;

namespace {

// The users of the shared folder: the photo's owner, the user who saves, their shared group and a
// group the saving user is not a member of.
constexpr unsigned kOwner = 65533;
constexpr unsigned kSaver = kOtherUser;
constexpr unsigned kSharedGroup = 65530;
constexpr unsigned kForeignGroup = 65531;

struct SharedCase {
    const char* name;
    mode_t folderMode;  // with the sticky or set-group-ID bit
    unsigned folderGroup;
    unsigned photoOwner;
    unsigned photoGroup;
    mode_t photoMode;
    std::vector<unsigned> saverGroups;
    bool sameInode;  // written in place: a new file could not keep the owner or the group
};

std::ostream& operator<<(std::ostream& out, const SharedCase& c) { return out << c.name; }

const SharedCase kSharedCases[] = {
    {"AnotherUsersPhotoOpenToAll", 01777, 0, kOwner, kOwner, 0666, {}, true},
    {"AnotherUsersPhotoOfASharedGroup", 02775, kSharedGroup, kOwner, kSharedGroup, 0660, {kSharedGroup}, true},
    {"OwnPhotoOfASharedGroup", 02775, kSharedGroup, kSaver, kSharedGroup, 0640, {kSharedGroup}, false},
    {"OwnPhotoOfAnotherGroup", 01777, 0, kSaver, kForeignGroup, 0644, {}, true},
};

struct FileState {
    unsigned uid = 0;
    unsigned gid = 0;
    mode_t mode = 0;
    ino_t inode = 0;
    nlink_t links = 0;
};

FileState stateOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return {unsigned(st.st_uid), unsigned(st.st_gid), mode_t(st.st_mode & 07777), st.st_ino, st.st_nlink};
}

class SharedFolderSave : public ::testing::TestWithParam<std::tuple<const char*, SharedCase>> {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to give the photo another user and to become that user";
        const SharedCase& c = std::get<1>(GetParam());
        folder_ = root_.file("shared");
        ASSERT_EQ(::mkdir(folder_.c_str(), 0700), 0);
        openToOtherUser(folder_);
        ASSERT_EQ(::chown(folder_.c_str(), 0, c.folderGroup), 0);
        ASSERT_EQ(::chmod(folder_.c_str(), c.folderMode), 0);

        photo_ = folder_ + "/photo." + std::get<0>(GetParam());
        const RawImage image = makeImage(40, 30, 3, 0, 8);
        photo_.ends_with("png") ? writePng(photo_, image) : writeTiff(photo_, image);
        ASSERT_EQ(::chown(photo_.c_str(), c.photoOwner, c.photoGroup), 0);
        ASSERT_EQ(::chmod(photo_.c_str(), c.photoMode), 0);
        original_ = readBytes(photo_);
        ASSERT_EQ(ovImageLoad(photo_.c_str(), &desc_, nullptr, 0), OV_IMAGEIO_OK);
        for (int i = 0; i < 300; ++i)
            desc_.pixels8[i] = uint8_t(255 - desc_.pixels8[i]);
        edited_.assign(desc_.pixels8, desc_.pixels8 + size_t(desc_.rowBytes) * size_t(desc_.height));
    }
    void TearDown() override { ovImageRelease(&desc_); }

    // Saves as the user who is not the photo's owner (or is, in the own-photo cases), with the
    // case's groups; step runs in that user's process right before the save.
    std::optional<StepOutcome> save(
        std::string& skipReason, const std::function<void()>& before = [] {})
    {
        const SharedCase& c = std::get<1>(GetParam());
        return runAsUser(
            UserIds{kSaver, kSaver, c.saverGroups},
            [&] {
                before();
                StepOutcome outcome;
                outcome.result = ovImageSave(photo_.c_str(), &desc_, 0);
                outcome.text = ovImageLastError(&outcome.systemError);
                return outcome;
            },
            skipReason);
    }

    // Whether the file holds the edited image.
    ::testing::AssertionResult holdsEdit(const std::string& path)
    {
        ImageIODesc back{};
        if (ovImageLoad(path.c_str(), &back, nullptr, 0) != OV_IMAGEIO_OK)
            return ::testing::AssertionFailure() << path << " does not load: " << ovImageLastError(nullptr);
        bool same = back.rowBytes == desc_.rowBytes && back.height == desc_.height;
        const size_t rowSamples = size_t(desc_.width) * 3;
        for (int y = 0; same && y < desc_.height; ++y)
            same = std::memcmp(back.pixels8 + size_t(y) * size_t(back.rowBytes),
                               edited_.data() + size_t(y) * size_t(desc_.rowBytes), rowSamples) == 0;
        ovImageRelease(&back);
        return same ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << path << " holds other pixels";
    }

    // The names in the shared folder, sorted.
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }

    TempFolder root_;
    std::string folder_;
    std::string photo_;
    std::vector<uint8_t> original_;
    std::vector<uint8_t> edited_;
    ImageIODesc desc_{};
};

// The saved photo belongs to whom it belonged, in its group, with its mode; its owner can still
// read it. Nothing else is left in the folder; a photo written in place keeps its hard links too.
TEST_P(SharedFolderSave, KeepsTheOwnerGroupAndMode)
{
    const SharedCase& c = std::get<1>(GetParam());
    const std::string alias = folder_ + "/alias";
    ASSERT_EQ(::link(photo_.c_str(), alias.c_str()), 0);
    const FileState before = stateOf(photo_);
    std::string skipReason;
    const std::optional<StepOutcome> outcome = save(skipReason);
    if (!outcome)
        GTEST_SKIP() << skipReason;
    ASSERT_EQ(outcome->result, OV_IMAGEIO_OK) << outcome->text;

    const FileState after = stateOf(photo_);
    EXPECT_EQ(after.uid, c.photoOwner);
    EXPECT_EQ(after.gid, c.photoGroup);
    EXPECT_EQ(after.mode, c.photoMode);
    EXPECT_EQ(after.inode == before.inode, c.sameInode);
    EXPECT_TRUE(holdsEdit(photo_));
    if (c.sameInode) {
        EXPECT_EQ(readBytes(alias), readBytes(photo_)) << "the hard link lost the photo";
    } else {
        EXPECT_EQ(readBytes(alias), original_);
    }
    ::unlink(alias.c_str());
    EXPECT_EQ(names(), std::vector<std::string>{photo_.substr(folder_.size() + 1)});
}

// A copy into the photo that fails part way keeps the complete result beside it and says where;
// the photo keeps its owner.
TEST_P(SharedFolderSave, CopyFailingPartWayKeepsTheCompleteResult)
{
    const SharedCase& c = std::get<1>(GetParam());
    if (!c.sameInode)
        GTEST_SKIP() << "saved by rename";
    std::string skipReason;
    const std::optional<StepOutcome> outcome = save(skipReason, [] { ov::imageio::testing::failCopyAfter(100); });
    if (!outcome)
        GTEST_SKIP() << skipReason;
    ASSERT_EQ(outcome->result, OV_IMAGEIO_ERR_PARTIAL) << outcome->text;
    EXPECT_EQ(outcome->systemError, EIO);
    const std::string kept = outcome->text;
    EXPECT_TRUE(kept.starts_with(photo_ + ".ovtmp-")) << kept;
    EXPECT_TRUE(holdsEdit(kept));
    const std::vector<uint8_t> damaged = readBytes(photo_);
    const std::vector<uint8_t> complete = readBytes(kept);
    ASSERT_GE(damaged.size(), 100u);
    EXPECT_TRUE(std::equal(damaged.begin(), damaged.begin() + 100, complete.begin()));
    EXPECT_EQ(stateOf(photo_).uid, c.photoOwner);
    EXPECT_EQ(stateOf(photo_).gid, c.photoGroup);
    EXPECT_EQ(names().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Cases, SharedFolderSave,
                         ::testing::Combine(::testing::Values("png", "tif"), ::testing::ValuesIn(kSharedCases)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
