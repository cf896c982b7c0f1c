// What a save may replace: only a file the user may write, only the file the image was loaded
// from, and nothing visible of the new file before it is complete. The permission cases run as a
// user who is not root, since root may write any file.
#include "AsOtherUser.h"
#include "AtomicFile.h"
#include "RawImage.h"
#include "ovImageIO.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using namespace ovtest;

namespace {

// Every name in a folder with what it holds: a file's bytes, or "-> target" for a link.
std::map<std::string, std::string> snapshot(const TempFolder& folder)
{
    std::map<std::string, std::string> entries;
    for (const std::string& name : folder.names()) {
        const std::string path = folder.file(name);
        struct stat st {};
        ::lstat(path.c_str(), &st);
        if (S_ISLNK(st.st_mode)) {
            char target[4096] = {};
            entries[name] = "-> " + std::string(target, size_t(::readlink(path.c_str(), target, sizeof target)));
        } else if (S_ISDIR(st.st_mode)) {
            entries[name] = "<folder>";
        } else {
            const std::vector<uint8_t> bytes = readBytes(path);
            entries[name] = std::string(bytes.begin(), bytes.end());
        }
    }
    return entries;
}

struct TargetCase {
    const char* name;
    // Changes the folder after the load; gets the folder and the photo's file name.
    std::function<void(const TempFolder&, const std::string&)> prepare;
    int result;       // ovImageSave's result
    int systemError;  // the errno ovImageLastError gives
};

std::ostream& operator<<(std::ostream& out, const TargetCase& c) { return out << c.name; }

void copyTo(const TempFolder& folder, const std::string& from, const std::string& to)
{
    writeBytes(folder.file(to), readBytes(folder.file(from)));
    ::chmod(folder.file(to).c_str(), 0666);
}

const TargetCase kTargetCases[] = {
    {"WritableFile", [](const TempFolder&, const std::string&) {}, OV_IMAGEIO_OK, 0},
    {"ReadOnlyFile", [](const TempFolder& f, const std::string& photo) { ::chmod(f.file(photo).c_str(), 0444); },
     OV_IMAGEIO_ERR_PROTECTED, 0},
    {"ReadOnlyFolder", [](const TempFolder& f, const std::string&) { ::chmod(f.path().c_str(), 0555); },
     OV_IMAGEIO_ERR_WRITE, EACCES},
    {"ReplacedByLink",
     [](const TempFolder& f, const std::string& photo) {
         copyTo(f, photo, "other");
         ::unlink(f.file(photo).c_str());
         ::symlink("other", f.file(photo).c_str());
     },
     OV_IMAGEIO_ERR_CHANGED, 0},
    {"ReplacedByNewFile",
     [](const TempFolder& f, const std::string& photo) {
         copyTo(f, photo, "copy");
         ::rename(f.file("copy").c_str(), f.file(photo).c_str());
     },
     OV_IMAGEIO_ERR_CHANGED, 0},
    {"Removed", [](const TempFolder& f, const std::string& photo) { ::unlink(f.file(photo).c_str()); },
     OV_IMAGEIO_ERR_CHANGED, 0},
    {"ReplacedByFolder",
     [](const TempFolder& f, const std::string& photo) {
         ::unlink(f.file(photo).c_str());
         ::mkdir(f.file(photo).c_str(), 0777);
     },
     OV_IMAGEIO_ERR_CHANGED, 0},
};

class SaveTarget : public ::testing::TestWithParam<std::tuple<const char*, TargetCase>> {
protected:
    void SetUp() override
    {
        photo_ = std::string("photo.") + std::get<0>(GetParam());
        const std::string path = folder_.file(photo_);
        const RawImage image = makeImage(40, 30, 3, 0, 8);
        photo_.ends_with("png") ? writePng(path, image) : writeTiff(path, image);
        openToOtherUser(folder_.path());
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(path.c_str(), kOtherUser, kOtherUser), 0);
        }
        ASSERT_EQ(ovImageLoad(path.c_str(), &desc_, nullptr, 0), OV_IMAGEIO_OK);
        for (int i = 0; i < 300; ++i)
            desc_.pixels8[i] = uint8_t(255 - desc_.pixels8[i]);
    }
    void TearDown() override { ovImageRelease(&desc_); }

    // Saves under the given name as the other user.
    std::optional<StepOutcome> saveAsOtherUser(const std::string& name, std::string& skipReason)
    {
        const std::string path = folder_.file(name);
        return runAsOtherUser(
            [&] {
                StepOutcome outcome;
                outcome.result = ovImageSave(path.c_str(), &desc_, 0);
                outcome.text = ovImageLastError(&outcome.systemError);
                return outcome;
            },
            skipReason);
    }

    TempFolder folder_;
    std::string photo_;
    ImageIODesc desc_{};
};

// A refused save changes nothing in the folder and tells why; the system's reason where the
// system gave one.
TEST_P(SaveTarget, OnlyTheLoadedFileTheUserMayWriteIsReplaced)
{
    const TargetCase& c = std::get<1>(GetParam());
    c.prepare(folder_, photo_);
    const auto before = snapshot(folder_);
    std::string skipReason;
    const std::optional<StepOutcome> outcome = saveAsOtherUser(photo_, skipReason);
    ::chmod(folder_.path().c_str(), 0777);
    if (!outcome)
        GTEST_SKIP() << skipReason;
    EXPECT_EQ(outcome->result, c.result) << outcome->text;
    EXPECT_EQ(outcome->systemError, c.systemError) << outcome->text;
    if (c.systemError) {
        EXPECT_NE(outcome->text.find(std::strerror(c.systemError)), std::string::npos) << outcome->text;
    }
    if (c.result == OV_IMAGEIO_OK) {
        EXPECT_EQ(folder_.names(), std::vector<std::string>{photo_});
        EXPECT_NE(snapshot(folder_), before);
        EXPECT_STREQ(ovImageLastError(nullptr), "");
        return;
    }
    EXPECT_FALSE(outcome->text.empty());
    EXPECT_EQ(snapshot(folder_), before) << "a refused save changed the folder";
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveTarget,
                         ::testing::Combine(::testing::Values("png", "tif"), ::testing::ValuesIn(kTargetCases)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

// A file whose owner may not write it is write-protected for every user: also for root, whom the
// system lets write any file (the tests run as root here and in CI). Nothing in the folder changes.
TEST(WriteProtected, RefusedForEveryUserRootToo)
{
    for (const char* format : {"png", "tif"}) {
        for (const mode_t mode : {0444, 0400, 0555, 0464, 0066}) {
            SCOPED_TRACE(std::string(format) + " mode " + std::to_string(mode));
            TempFolder folder;
            const std::string path = folder.file(std::string("photo.") + format);
            const RawImage image = makeImage(12, 9, 3, 0, 8);
            std::string(format) == "png" ? writePng(path, image) : writeTiff(path, image);
            ImageIODesc desc{};
            ASSERT_EQ(ovImageLoad(path.c_str(), &desc, nullptr, 0), OV_IMAGEIO_OK);
            desc.pixels8[0] ^= 0xFF;
            ASSERT_EQ(::chmod(path.c_str(), mode), 0);
            const auto before = snapshot(folder);

            EXPECT_EQ(ovImageSave(path.c_str(), &desc, 0), OV_IMAGEIO_ERR_PROTECTED);
            int systemError = -1;
            const std::string text = ovImageLastError(&systemError);
            EXPECT_NE(text.find("write-protected"), std::string::npos) << text;
            EXPECT_EQ(systemError, 0);
            EXPECT_EQ(snapshot(folder), before);
            struct stat st {};
            ASSERT_EQ(::stat(path.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, mode);

            // Given back its owner's write permission, the file is saved.
            ASSERT_EQ(::chmod(path.c_str(), mode | S_IWUSR), 0);
            EXPECT_EQ(ovImageSave(path.c_str(), &desc, 0), OV_IMAGEIO_OK) << ovImageLastError(nullptr);
            EXPECT_NE(snapshot(folder), before);
            ovImageRelease(&desc);
        }
    }
}

// A photo opened through a symbolic link: the file it points to is replaced, the link kept.
TEST(SaveThroughLink, ReplacesTheLinkedFileAndKeepsTheLink)
{
    TempFolder folder;
    writePng(folder.file("real.png"), makeImage(20, 10, 3, 0, 8));
    ASSERT_EQ(::symlink("real.png", folder.file("link.png").c_str()), 0);
    const std::vector<uint8_t> original = readBytes(folder.file("real.png"));
    ImageIODesc desc{};
    ASSERT_EQ(ovImageLoad(folder.file("link.png").c_str(), &desc, nullptr, 0), OV_IMAGEIO_OK);
    desc.pixels8[0] ^= 0xFF;
    EXPECT_EQ(ovImageSave(folder.file("link.png").c_str(), &desc, 0), OV_IMAGEIO_OK);
    struct stat st {};
    ASSERT_EQ(::lstat(folder.file("link.png").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_NE(readBytes(folder.file("real.png")), original);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"link.png", "real.png"}));
    ovImageRelease(&desc);
}

// While the new file is written it has no name in the folder; on a file system without unnamed
// files it has its temporary name, and a failed save removes it.
TEST(NewFile, HasNoNameUntilCommitted)
{
    TempFolder folder;
    const std::string target = folder.file("photo.png");
    writeBytes(target, {1, 2, 3});
    {
        ov::imageio::AtomicFile file(target);
        if (!file.unnamed())
            GTEST_SKIP() << "the temporary folder's file system refuses O_TMPFILE";
        ASSERT_EQ(::write(file.fd(), "new", 3), 3);
        EXPECT_EQ(folder.names(), std::vector<std::string>{"photo.png"});
        file.commit();
    }
    EXPECT_EQ(readBytes(target), (std::vector<uint8_t>{'n', 'e', 'w'}));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"photo.png"});
}

TEST(NewFile, NamedTemporaryWhereUnnamedFilesAreRefused)
{
    TempFolder folder;
    const std::string target = folder.file("photo.png");
    writeBytes(target, {1, 2, 3});
    ov::imageio::testing::forceNamedTemporary(true);
    {
        ov::imageio::AtomicFile failed(target);
        EXPECT_FALSE(failed.unnamed());
        EXPECT_EQ(folder.names().size(), 2u);
        ov::imageio::testing::injectCommitFault(ov::imageio::testing::CommitFault::Rename);
        EXPECT_THROW(failed.commit(), std::exception);
    }
    EXPECT_EQ(folder.names(), std::vector<std::string>{"photo.png"});
    {
        ov::imageio::AtomicFile file(target);
        ASSERT_EQ(::write(file.fd(), "new", 3), 3);
        file.commit();
    }
    ov::imageio::testing::forceNamedTemporary(false);
    EXPECT_EQ(readBytes(target), (std::vector<uint8_t>{'n', 'e', 'w'}));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"photo.png"});
}

}  // namespace
