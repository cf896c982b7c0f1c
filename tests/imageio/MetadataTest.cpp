// What a file holds besides its pixels survives a save of edited pixels, where it still describes
// them: PNG text, time, physical size, colour chunks, EXIF and safe-to-copy chunks; TIFF texts,
// resolution, profile, XMP, IPTC and the EXIF and GPS directories, from files of either byte order.
#include "HostRows.h"
#include "MetadataFixtures.h"
#include "RawImage.h"
#include "SampleScale.h"
#include "ovImageIO.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdio>
#include <filesystem>
#include <memory>

using namespace ovtest;

namespace {

// Loads path, inverts every sample (host values 0..255 or 0..32768) and saves it back in place.
void invertInPlace(const std::string& path)
{
    ImageIODesc desc{};
    ASSERT_EQ(ovImageLoad(path.c_str(), &desc, nullptr, 0), OV_IMAGEIO_OK);
    const ReleaseAtEnd released(desc);
    const uint16_t top = desc.bitsPerChannel == 8 ? 255 : uint16_t(ov::imageio::kHostMax16);
    for (int y = 0; y < desc.height; ++y)
        for (int x = 0; x < desc.width; ++x)
            for (int c = 0; c < 3; ++c)
                setHostSample(desc, x, y, c, uint16_t(top - hostSample(desc, x, y, c)));
    EXPECT_EQ(ovImageSave(path.c_str(), &desc, 0), OV_IMAGEIO_OK) << ovImageLastError(nullptr);
}

// The file's samples are the inverse of before's, as the host saw them.
void expectInverted(const RawImage& after, const RawImage& before)
{
    ASSERT_EQ(after.bits, before.bits);
    ASSERT_EQ(after.samples.size(), before.samples.size());
    for (size_t i = 0; i < after.samples.size(); ++i) {
        if (before.bits == 8)
            ASSERT_EQ(after.samples[i], 255 - before.samples[i]) << "sample " << i;
        else
            ASSERT_EQ(ov::imageio::toHost16(after.samples[i]),
                      ov::imageio::kHostMax16 - ov::imageio::toHost16(before.samples[i]))
                << "sample " << i;
    }
}

TEST(Metadata, PngKeepsEveryChunkThatStillDescribesThePixels)
{
    TempFolder folder;
    const std::string path = folder.file("photo.png");
    writePngWithMetadata(path);
    const RawImage before = readPng(path);
    std::map<std::string, std::string> chunks = pngAncillaryChunks(path);
    const std::map<std::string, std::string> metadata = pngMetadata(path);
    ASSERT_EQ(metadata.size(), 9u) << "the fixture lacks some of its metadata";
    ASSERT_TRUE(chunks.count("prVt") && chunks.count("prVT"));

    invertInPlace(path);

    EXPECT_EQ(pngMetadata(path), metadata);
    chunks.erase("prVT");  // not safe to copy: it may describe the old samples
    EXPECT_EQ(pngAncillaryChunks(path), chunks);
    const RawImage after = readPng(path);
    ASSERT_EQ(after.samples.size(), before.samples.size());
    for (size_t i = 0; i < after.samples.size(); ++i)
        ASSERT_EQ(after.samples[i], 255 - before.samples[i]) << "sample " << i;
}

// sRGB and an ICC profile exclude each other: with a profile written, sRGB is left out.
TEST(Metadata, PngProfileTakesThePlaceOfSrgb)
{
    TempFolder folder;
    const std::string path = folder.file("photo.png");
    writePngWithMetadata(path);
    ImageIODesc desc{};
    ASSERT_EQ(ovImageLoad(path.c_str(), &desc, nullptr, 0), OV_IMAGEIO_OK);
    std::vector<uint8_t> profile = srgbProfile();
    desc.icc = profile.data();
    desc.iccSize = profile.size();
    ASSERT_EQ(ovImageSave(path.c_str(), &desc, 0), OV_IMAGEIO_OK);
    desc.icc = nullptr;
    desc.iccSize = 0;
    ovImageRelease(&desc);
    const std::map<std::string, std::string> chunks = pngAncillaryChunks(path);
    EXPECT_TRUE(chunks.count("iCCP"));
    EXPECT_FALSE(chunks.count("sRGB"));
    EXPECT_TRUE(chunks.count("tEXt") && chunks.count("eXIf"));
}

struct TiffCase {
    const char* name;
    TiffFixture fixture;
};

void PrintTo(const TiffCase& c, std::ostream* out) { *out << c.name; }

class TiffMetadata : public testing::TestWithParam<TiffCase> {
protected:
    // The fixture written, read back through libtiff and checked to hold all it should.
    void SetUp() override
    {
        writeTiffWithMetadata(path_, GetParam().fixture);
        before_ = readTiff(path_);
        metadata_ = tiffMetadata(path_);
        ASSERT_EQ(metadata_.size(), 16u) << "the fixture lacks some of its metadata";
        ASSERT_EQ(metadata_.at("pages"), "1");
        ASSERT_EQ(storedTiffEntry(path_, TIFFTAG_RICHTIFFIPTC).type, TIFF_LONG);
        // What a save must keep: IPTC as its bytes stand in the file, whatever libtiff makes of them.
        metadata_["IPTC"] = fixtureIptc();
    }

    TempFolder folder_;
    const std::string path_ = folder_.file("photo.tif");
    RawImage before_;
    std::map<std::string, std::string> metadata_;
};

TEST_P(TiffMetadata, KeepsDescriptionResolutionProfileXmpIptcExifAndGps)
{
    invertInPlace(path_);

    EXPECT_EQ(tiffMetadata(path_), metadata_);
    expectInverted(readTiff(path_), before_);
    // IPTC's bytes stand in the file in the stream's order, in an entry no byte order turns round.
    const StoredTiffEntry iptc = storedTiffEntry(path_, TIFFTAG_RICHTIFFIPTC);
    EXPECT_EQ(iptc.type, TIFF_UNDEFINED);
    EXPECT_EQ(std::string(iptc.bytes.begin(), iptc.bytes.end()), fixtureIptc());
    // A second save keeps them as well (the directories written by the library read back).
    invertInPlace(path_);
    EXPECT_EQ(tiffMetadata(path_), metadata_);
    EXPECT_EQ(readTiff(path_).samples, before_.samples);
}

// exiftool reads the same metadata from the saved file as from the original, and warns about
// neither (a byte-swapped IPTC stream, an EXIF directory it cannot follow).
TEST_P(TiffMetadata, ExiftoolReadsTheSameMetadataWithoutWarning)
{
    constexpr const char* kExiftool = "/usr/bin/exiftool";
    if (!std::filesystem::exists(kExiftool))
        GTEST_SKIP() << "exiftool is not installed (scripts/install-deps.sh)";
    auto exiftool = [&] {
        const std::string command = std::string(kExiftool) +
                                    " -a -G1 -s -Warning -Error -IPTC:All -XMP-dc:All -ExifIFD:All -GPS:All"
                                    " -IFD0:ImageDescription -IFD0:Artist -IFD0:Copyright -IFD0:ModifyDate"
                                    " -IFD0:XResolution -IFD0:YResolution -IFD0:ResolutionUnit"
                                    " -ICC_Profile:ProfileDescription " +
                                    path_ + " 2>&1";
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
        std::string out;
        char buffer[4096];
        for (size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
            out.append(buffer, n);
        return out;
    };
    const std::string original = exiftool();
    ASSERT_NE(original.find("By-line"), std::string::npos) << original;
    ASSERT_NE(original.find("GPSLatitude"), std::string::npos) << original;
    ASSERT_EQ(original.find("Warning"), std::string::npos) << original;

    invertInPlace(path_);

    const std::string saved = exiftool();
    EXPECT_EQ(saved.find("Warning"), std::string::npos) << saved;
    EXPECT_EQ(saved, original);
}

INSTANTIATE_TEST_SUITE_P(Files, TiffMetadata,
                         testing::Values(TiffCase{"LittleEndian8", {8, false}}, TiffCase{"BigEndian8", {8, true}},
                                         TiffCase{"LittleEndian16", {16, false}}, TiffCase{"BigEndian16", {16, true}}),
                         [](const testing::TestParamInfo<TiffCase>& info) { return std::string(info.param.name); });

}  // namespace
