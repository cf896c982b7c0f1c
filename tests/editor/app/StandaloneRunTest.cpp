// Stand-alone runs of the editor program on image files: the test driver with the fake engine and
// libovImageIO.so beside it, OK or Cancel scripted, the file read back with libpng and libtiff.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/LocaleErrorText.h"
#include "AsOtherUser.h"
#include "EditorProgramStage.h"
#include "MetadataFixtures.h"
#include "RawImage.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using ovtest::EditorProgram;
using ovtest::EditorProgramStage;
using ovtest::EngineLibrary;
using ovtest::ProgramRun;
using ovtest::RawImage;

// The host value ovImageIO loads for a file value.
std::uint32_t hostValue(std::uint32_t fileValue, int bits)
{
    return bits == 8 ? fileValue : (fileValue * 32768 + 32767) / 65535;
}

// Whether the file's colour samples are the fake engine's inversion of the original's and its
// alpha samples are the same.
::testing::AssertionResult invertedWithAlphaKept(const RawImage& before, const RawImage& after)
{
    if (after.width != before.width || after.height != before.height || after.bits != before.bits ||
        after.samplesPerPixel() != before.samplesPerPixel())
        return ::testing::AssertionFailure() << "layout changed";
    const std::uint32_t top = before.bits == 8 ? 255 : 32768;
    for (int y = 0; y < before.height; ++y)
        for (int x = 0; x < before.width; ++x)
            for (int c = 0; c < before.samplesPerPixel(); ++c) {
                const std::uint32_t was = before.at(x, y, c);
                const std::uint32_t is = after.at(x, y, c);
                const bool colour = c < 3;
                const bool fine = colour ? hostValue(is, before.bits) == top - hostValue(was, before.bits) : is == was;
                if (!fine)
                    return ::testing::AssertionFailure()
                           << "sample " << c << " at " << x << "," << y << ": " << was << " -> " << is;
            }
    return ::testing::AssertionSuccess();
}

struct FileCase {
    const char* name;
    bool tiff;
    int bits;
};

std::ostream& operator<<(std::ostream& out, const FileCase& c) { return out << c.name; }

const FileCase kFileCases[] = {{"png8", false, 8}, {"png16", false, 16}, {"tiff8", true, 8}, {"tiff16", true, 16}};

class StandaloneRunTest : public ::testing::TestWithParam<FileCase> {
protected:
    StandaloneRunTest() : stage_(EditorProgram::TestDrive, EngineLibrary::Fake) {}

    // An RGB image with alpha and an sRGB profile, written as the case's file.
    std::string writeImage()
    {
        const FileCase& c = GetParam();
        image_ = ovtest::makeImage(19, 13, 3, 1, c.bits, 7);
        image_.profile = ovtest::srgbProfile();
        const std::string path = stage_.file(c.tiff ? "photo.tif" : "photo.png").string();
        if (c.tiff)
            ovtest::writeTiff(path, image_);
        else
            ovtest::writePng(path, image_);
        return path;
    }
    RawImage read(const std::string& path) const
    {
        return GetParam().tiff ? ovtest::readTiff(path) : ovtest::readPng(path);
    }

    EditorProgramStage stage_;
    RawImage image_;
};

TEST_P(StandaloneRunTest, OkSavesTheResultInPlaceKeepingProfileAndAlpha)
{
    const std::string path = writeImage();
    stage_.env().set("OV_TESTDRIVE_WINDOW", "ok");
    const ProgramRun run = stage_.run({"-", path});
    EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
    EXPECT_TRUE(run.fatalLines().empty()) << run.out;
    const RawImage saved = read(path);
    EXPECT_TRUE(invertedWithAlphaKept(image_, saved));
    EXPECT_EQ(saved.profile, image_.profile);
}

// Nothing is written when the run does not end with a result.
TEST_P(StandaloneRunTest, CancelAndEngineFailureLeaveTheFile)
{
    const std::string path = writeImage();
    const std::vector<std::uint8_t> bytes = ovtest::readBytes(path);

    stage_.env().set("OV_TESTDRIVE_WINDOW", "cancel");
    ProgramRun run = stage_.run({"-", path});
    EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
    EXPECT_EQ(ovtest::readBytes(path), bytes);

    stage_.env().set("OV_TESTDRIVE_WINDOW", "ok");
    stage_.env().set("OV_TESTDRIVE_RESULT_AT_OK", "-4");
    run = stage_.run({"-", path});
    EXPECT_EQ(run.exitStatus, 255) << run.out << run.err;
    EXPECT_TRUE(run.fatalLines().empty()) << run.out;
    EXPECT_EQ(ovtest::readBytes(path), bytes);
}

// A save that cannot write its new file (the file-size limit of the process) reports itself and
// leaves the file as it was.
TEST_P(StandaloneRunTest, FailedSaveIsReported)
{
    const std::string path = writeImage();
    const std::vector<std::uint8_t> bytes = ovtest::readBytes(path);
    stage_.env().set("OV_TESTDRIVE_WINDOW", "ok");
    const ProgramRun run = stage_.run({"-", path}, "trap '' XFSZ; ulimit -f 1;");
    EXPECT_EQ(run.exitStatus, 255) << run.out << run.err;
    const std::vector<std::string> fatal = run.fatalLines();
    ASSERT_EQ(fatal.size(), 1u) << run.out;
    EXPECT_NE(fatal[0].find("Cannot Save Image - Error Code: 2004 | " + std::string(std::strerror(EFBIG))),
              std::string::npos)
        << fatal[0];
    EXPECT_EQ(ovtest::readBytes(path), bytes);
}

// The program's command prefix that runs it as a user who is not root; empty when the tests
// already run as such a user. The stage is opened to that user. The tests' runtime folder is not
// that user's: the program makes its own in the stage's folder, so that nothing is left in /tmp.
std::string asOtherUser(const EditorProgramStage& stage)
{
    ovtest::openToOtherUser(stage.file("").string());
    if (::geteuid() != 0)
        return "";
    return "setpriv --reuid=" + std::to_string(ovtest::kOtherUser) + " --regid=" + std::to_string(ovtest::kOtherUser) +
           " --clear-groups env -u XDG_RUNTIME_DIR TMPDIR='" + stage.file("").string() + "'";
}

// A write-protected photo (for its owner, for another user and for root alike), another user's
// photo the user may not write, and a photo replaced by a link to another file while the window
// was open, are not saved: the box tells why, nothing in the folder changes and the run ends with
// -1 (never 0).
TEST_P(StandaloneRunTest, SaveRefusedForReadOnlyOrReplacedPhoto)
{
    struct Refusal {
        const char* name;
        mode_t mode;
        bool runAsOther;    // the program runs as another user than the tests
        bool ownedByOther;  // the photo belongs to that user
        std::string beforeOk;
        std::string detail;
    };
    const std::string path = writeImage();
    const std::string other = stage_.file("other").string();
    const std::string protectedText = "The file is write-protected.";
    std::vector<Refusal> refusals = {
        {"write-protected", 0444, true, true, "", protectedText},
        {"write-protected, the tests' user's (root's in CI)", 0444, false, false, "", protectedText},
        {"write-protected for its owner only", 0466, false, false, "", protectedText},
        {"replaced by a link", 0644, true, true,
         "cp '" + path + "' '" + other + "' && ln -sf '" + other + "' '" + path + "'",
         "The file was replaced, moved or removed after it was opened."}};
    if (::geteuid() == 0)
        refusals.push_back({"another user's", 0644, true, false, "", std::strerror(EACCES)});
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        std::filesystem::remove(path);
        std::filesystem::remove(other);
        writeImage();
        const std::vector<std::uint8_t> bytes = ovtest::readBytes(path);
        const std::string prefix = r.runAsOther ? asOtherUser(stage_) : "";
        ASSERT_EQ(::chmod(path.c_str(), r.mode), 0);
        if (r.ownedByOther && ::geteuid() == 0) {
            ASSERT_EQ(::chown(path.c_str(), ovtest::kOtherUser, ovtest::kOtherUser), 0);
        }
        stage_.env().set("OV_TESTDRIVE_WINDOW", "ok");
        stage_.env().set("OV_TESTDRIVE_BEFORE_OK", r.beforeOk);
        const ProgramRun run = stage_.run({"-", path}, prefix);
        EXPECT_EQ(run.exitStatus, 255) << run.out << run.err;
        const std::vector<std::string> fatal = run.fatalLines();
        ASSERT_EQ(fatal.size(), 1u) << run.out << run.err;
        EXPECT_NE(fatal[0].find("Cannot Save Image - Error Code: 2004 | " + r.detail), std::string::npos) << fatal[0];
        EXPECT_EQ(ovtest::readBytes(path), bytes) << "the file the name leads to was changed";
        EXPECT_EQ(std::filesystem::is_symlink(path), !r.beforeOk.empty());
    }
}

// OK in the program run by another user who may write the photo (mode 0666 in a folder open to
// all, 1777): the result goes into the photo itself, which stays its owner's, in its group, with
// its mode and inode; nothing else is left in the folder.
TEST_P(StandaloneRunTest, OkOnAnotherUsersPhotoInASharedFolderKeepsItsOwner)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make a photo of one user that another saves";
    const std::filesystem::path shared = stage_.file("shared");
    std::filesystem::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string written = writeImage();
    const std::string path = (shared / std::filesystem::path(written).filename()).string();
    std::filesystem::rename(written, path);
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    stage_.env().set("OV_TESTDRIVE_WINDOW", "ok");
    const ProgramRun run = stage_.run({"-", path}, asOtherUser(stage_));
    EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
    EXPECT_TRUE(run.fatalLines().empty()) << run.out;

    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode & 07777, 0666u);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_TRUE(invertedWithAlphaKept(image_, read(path)));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(shared))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{std::filesystem::path(path).filename().string()});
}

// A file that carries text, EXIF, XMP and IPTC data keeps them through OK, a TIFF file of either
// byte order too.
TEST(StandaloneMetadata, OkKeepsTextExifXmpAndIptc)
{
    enum class Kind { Png, Tiff, BigEndianTiff };
    for (const Kind kind : {Kind::Png, Kind::Tiff, Kind::BigEndianTiff}) {
        const bool tiff = kind != Kind::Png;
        SCOPED_TRACE(kind == Kind::Png ? "PNG" : kind == Kind::Tiff ? "TIFF" : "big-endian TIFF");
        EditorProgramStage stage(EditorProgram::TestDrive, EngineLibrary::Fake);
        const std::string path = stage.file(tiff ? "photo.tif" : "photo.png").string();
        tiff ? ovtest::writeTiffWithMetadata(path, {8, kind == Kind::BigEndianTiff})
             : ovtest::writePngWithMetadata(path);
        auto metadata = tiff ? ovtest::tiffMetadata(path) : ovtest::pngMetadata(path);
        // The IPTC stream's bytes in their order, whatever libtiff makes of them in the original.
        if (tiff)
            metadata["IPTC"] = ovtest::fixtureIptc();
        const std::vector<std::uint8_t> bytes = ovtest::readBytes(path);
        stage.env().set("OV_TESTDRIVE_WINDOW", "ok");
        const ProgramRun run = stage.run({"-", path});
        EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
        EXPECT_NE(ovtest::readBytes(path), bytes) << "nothing was saved";
        EXPECT_EQ(tiff ? ovtest::tiffMetadata(path) : ovtest::pngMetadata(path), metadata);
        EXPECT_TRUE(metadata.count(tiff ? "XMP" : "XML:com.adobe.xmp"));
        EXPECT_TRUE(metadata.count(tiff ? "ExposureTime" : "eXIf"));
        EXPECT_TRUE(metadata.count("Copyright"));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, StandaloneRunTest, ::testing::ValuesIn(kFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The file is the second argument: with only one the program says it cannot load an image.
TEST(StandaloneArguments, OneArgumentCannotLoad)
{
    EditorProgramStage stage(EditorProgram::TestDrive, EngineLibrary::Fake);
    const ProgramRun run = stage.run({stage.file("photo.png").string()});
    EXPECT_EQ(run.exitStatus, 255);
    const std::vector<std::string> fatal = run.fatalLines();
    ASSERT_EQ(fatal.size(), 1u) << run.out;
    EXPECT_NE(fatal[0].find("Cannot Load Image - Error Code: 2003"), std::string::npos) << fatal[0];
}

TEST(StandaloneArguments, MissingFileCannotLoad)
{
    EditorProgramStage drive(EditorProgram::TestDrive, EngineLibrary::Fake);
    const ProgramRun run = drive.run({"-", drive.file("no-such.png").string()});
    EXPECT_EQ(run.exitStatus, 255);
    const std::vector<std::string> fatal = run.fatalLines();
    ASSERT_EQ(fatal.size(), 1u) << run.out;
    EXPECT_NE(fatal[0].find("Error Code: 2003 | cannot open file"), std::string::npos) << fatal[0];
}

// A load failure's box in the user's language: the title and the code's reason from the editor's
// translation, the system's reason from the C library of the locale; in the C locale all stay
// English.
TEST(StandaloneArguments, LoadFailureIsReportedInTheUsersLanguage)
{
    struct Locale {
        const char* name;
        std::string title;
        std::string cannotOpen;
        std::string unknownFormat;
        std::string notRegular;
    };
    const Locale locales[] = {{"C.UTF-8", "Cannot Load Image", "cannot open file: " + strerrorIn("C.UTF-8", ENOENT),
                               "unknown file format", "cannot open file: it is not a regular file"},
                              {"ja_JP.UTF-8", "画像を読み込めません",
                               "ファイルを開けません: " + strerrorIn("ja_JP.UTF-8", ENOENT), "ファイル形式が不明です",
                               "ファイルを開けません: 通常のファイルではありません"}};
    ASSERT_NE(locales[0].cannotOpen, locales[1].cannotOpen) << "the C library speaks no Japanese (libc-l10n)";

    EditorProgramStage drive(EditorProgram::TestDrive, EngineLibrary::Fake);
    const std::string notAnImage = drive.file("notes.png").string();
    std::ofstream(notAnImage) << "neither PNG nor TIFF\n";
    // A FIFO and a device given as the photo: neither may hang the load nor be named by an error
    // that says nothing ("Invalid argument").
    const std::string fifo = drive.file("fifo.png").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    drive.env().unset("LANGUAGE");
    for (const Locale& locale : locales) {
        SCOPED_TRACE(locale.name);
        drive.env().set("LANG", locale.name);
        drive.env().set("LC_ALL", locale.name);
        const std::pair<std::string, std::string> failures[] = {{drive.file("no-such.png").string(), locale.cannotOpen},
                                                                {notAnImage, locale.unknownFormat},
                                                                {fifo, locale.notRegular},
                                                                {"/dev/null", locale.notRegular}};
        for (const auto& [path, reason] : failures) {
            const ProgramRun run = drive.run({"-", path});
            EXPECT_EQ(run.exitStatus, 255);
            const std::vector<std::string> fatal = run.fatalLines();
            ASSERT_EQ(fatal.size(), 1u) << run.out << run.err;
            EXPECT_EQ(fatal[0], "FATAL " + locale.title + " - Error Code: 2003 | " + reason);
        }
    }
}

// An image-file library that throws a text: the load reports it as the box's detail.
TEST(StandaloneArguments, ThrownLoadFailureIsReported)
{
    EditorProgramStage drive(EditorProgram::TestDrive, EngineLibrary::Fake);
    drive.useThrowingImageIO();
    const ProgramRun run = drive.run({"-", drive.file("ovimageio-throw.png").string()});
    EXPECT_EQ(run.exitStatus, 255);
    const std::vector<std::string> fatal = run.fatalLines();
    ASSERT_EQ(fatal.size(), 1u) << run.out;
    EXPECT_NE(fatal[0].find("Cannot Load Image - Error Code: 2004 | ovImageIO: thrown on request"), std::string::npos)
        << fatal[0];
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kUnderSanitizer = true;
#else
constexpr bool kUnderSanitizer = false;
#endif

// A PNG of width x height black pixels, which deflate shrinks to a thousandth: a small file that
// grows to gigabytes once it is loaded.
void writeBlankPng(const std::string& path, int width, int height)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    ASSERT_TRUE(png && info);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        FAIL() << "libpng failed";
    }
    png_init_io(png, file);
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(std::size_t(width) * 3, 0);
    for (int y = 0; y < height; ++y)
        png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    ASSERT_EQ(std::fclose(file), 0);
}

// A decompression bomb: a PNG declaring 20000 x 20000 pixels, which the library accepts (1.2 GB of
// rows) and the editor's display copies would take 4.8 GB more. With the address space limited,
// the run ends as a load failure that says why, whether the library or the editor runs out, and
// the file stays as it was.
TEST(StandaloneArguments, ImageTooLargeForMemoryIsALoadFailure)
{
    if (kUnderSanitizer)
        GTEST_SKIP() << "a sanitizer's shadow memory needs an unlimited address space";
    EditorProgramStage drive(EditorProgram::TestDrive, EngineLibrary::Fake);
    const std::string path = drive.file("bomb.png").string();
    writeBlankPng(path, 20000, 20000);
    const std::string before = ovtest::readFile(path);
    ASSERT_LT(before.size(), 2u << 20);
    drive.env().set("OV_TESTDRIVE_WINDOW", "ok");

    // 1 GiB: the library cannot set aside the rows. 3 GiB: it can, and the editor's display
    // copies do not fit beside them.
    for (const char* limitKiB : {"1048576", "3145728"}) {
        SCOPED_TRACE(limitKiB);
        const ProgramRun run = drive.run({"-", path}, std::string("ulimit -v ") + limitKiB + ";");
        EXPECT_EQ(run.exitStatus, 255) << run.out << run.err;
        const std::vector<std::string> fatal = run.fatalLines();
        ASSERT_EQ(fatal.size(), 1u) << run.out << run.err;
        EXPECT_EQ(fatal[0],
                  "FATAL Cannot Load Image - Error Code: 2003 | The image is too large for the memory available.");
        EXPECT_EQ(run.out.find("PRESETS"), std::string::npos) << "the window ran";
        EXPECT_TRUE(ovtest::readFile(path) == before);
    }
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(drive.file("")))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 4u) << "only bomb.png, the registry file and the run's two outputs";
}

}  // namespace
