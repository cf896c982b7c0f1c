// What a file holds besides its pixels survives a save of edited pixels, where it still describes
// them: PNG text, time, physical size, colour chunks, EXIF and safe-to-copy chunks; TIFF texts,
// resolution, XMP and the EXIF directory.
#include "MetadataFixtures.h"
#include "RawImage.h"
#include "ovImageIO.h"

#include <gtest/gtest.h>

using namespace ovtest;

namespace {

// Loads path, inverts every sample and saves it back in place.
void invertInPlace(const std::string& path)
{
    ImageIODesc desc{};
    ASSERT_EQ(ovImageLoad(path.c_str(), &desc, nullptr, 0), OV_IMAGEIO_OK);
    ASSERT_EQ(desc.bitsPerChannel, 8);
    for (int y = 0; y < desc.height; ++y)
        for (int i = 0; i < desc.width * 3; ++i)
            desc.pixels8[size_t(y) * desc.rowBytes + i] ^= 0xFF;
    EXPECT_EQ(ovImageSave(path.c_str(), &desc, 0), OV_IMAGEIO_OK) << ovImageLastError(nullptr);
    ovImageRelease(&desc);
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

TEST(Metadata, TiffKeepsDescriptionResolutionXmpAndExif)
{
    TempFolder folder;
    const std::string path = folder.file("photo.tif");
    writeTiffWithMetadata(path);
    const RawImage before = readTiff(path);
    const std::map<std::string, std::string> metadata = tiffMetadata(path);
    ASSERT_EQ(metadata.size(), 11u) << "the fixture lacks some of its metadata";
    ASSERT_EQ(metadata.at("pages"), "1");

    invertInPlace(path);

    EXPECT_EQ(tiffMetadata(path), metadata);
    const RawImage after = readTiff(path);
    ASSERT_EQ(after.samples.size(), before.samples.size());
    for (size_t i = 0; i < after.samples.size(); ++i)
        ASSERT_EQ(after.samples[i], 255 - before.samples[i]) << "sample " << i;
    // A second save keeps them as well (the EXIF directory written by the library reads back).
    invertInPlace(path);
    EXPECT_EQ(tiffMetadata(path), metadata);
    EXPECT_EQ(readTiff(path).samples, before.samples);
}

}  // namespace
