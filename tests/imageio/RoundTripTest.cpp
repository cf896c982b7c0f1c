// Loading PNG and TIFF files into host rows and saving them back in their own layout.
#include "HostRows.h"
#include "RawImage.h"
#include "SampleScale.h"
#include "hostrows/HostRowLayout.h"
#include "ovImageIO.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdlib>
#include <numeric>
#include <thread>

using namespace ovtest;

namespace {

// Describes one file layout for the parameterized round trip: the format, the grey/RGB channels,
// the extra count, the bit depth, and whether a profile is attached.
struct FileCase {
    const char* name;
    bool tiff;
    int colour;
    int extra;
    int bits;
    bool profile;
    // Ignored when writing PNG.
    uint16_t compression = COMPRESSION_NONE;  // TIFF
    // Adam7 interlacing for PNG, 16×16 tiles for TIFF.
    bool interlacedOrTiled = false;
    // Selects writeTiff mode "wb", which writes a big-endian file.
    bool bigEndian = false;  // TIFF
};

void writeFile(const FileCase& c, const std::string& path, const RawImage& image)
{
    if (c.tiff)
        writeTiff(path, image, c.interlacedOrTiled, c.bigEndian ? "wb" : "w");
    else
        writePng(path, image, c.interlacedOrTiled);
}

RawImage readFile(const FileCase& c, const std::string& path) { return c.tiff ? readTiff(path) : readPng(path); }

// Every host sample equals the file sample it comes from; grey fills R, G and B; the filler
// behind each row and the spare bytes behind the rows are zero.
void expectHostRows(const ImageIODesc& d, const RawImage& file)
{
    ASSERT_EQ(d.width, file.width);
    ASSERT_EQ(d.height, file.height);
    ASSERT_EQ(d.bitsPerChannel, file.bits);
    ASSERT_EQ(d.rowBytes, ov::rowBytesFor(file.width, ov::hostBytesPerPixel(file.bits)));
    ASSERT_EQ(d.pixels8 != nullptr, file.bits == 8);
    ASSERT_EQ(d.pixels16 != nullptr, file.bits == 16);
    int mismatches = 0;
    for (int y = 0; y < file.height; ++y)
        for (int x = 0; x < file.width; ++x)
            for (int c = 0; c < 3; ++c)
                mismatches += hostSample(d, x, y, c) != hostOf(file.at(x, y, file.colour == 3 ? c : 0), file.bits);
    EXPECT_EQ(mismatches, 0);
    // used is the number of bytes the pixels fill in each row; every byte from there to rowBytes
    // is filler and must be zero.
    const size_t used = size_t(file.width) * size_t(ov::hostBytesPerPixel(file.bits));
    int nonZero = 0;
    for (int y = 0; y < file.height; ++y)
        for (size_t i = used; i < size_t(d.rowBytes); ++i)
            nonZero += rowsOf(d)[size_t(y) * d.rowBytes + i] != 0;
    // The 64 bytes after the last row are read too, so a loaded image must have at least that much
    // zeroed space behind its rows.
    for (size_t i = 0; i < 64; ++i)
        nonZero += rowsOf(d)[size_t(file.height) * d.rowBytes + i] != 0;
    EXPECT_EQ(nonZero, 0);
}

void expectSameFile(const RawImage& a, const RawImage& b)
{
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.colour, b.colour);
    EXPECT_EQ(a.extra, b.extra);
    EXPECT_EQ(a.bits, b.bits);
    // Compared with == inside EXPECT_TRUE, so a failure prints the message rather than both sample
    // vectors.
    EXPECT_TRUE(a.samples == b.samples) << "file samples differ";
    EXPECT_TRUE(a.profile == b.profile) << "profiles differ";
}

// Lets gtest print a case by its name.
void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }

class RoundTrip : public ::testing::TestWithParam<FileCase> {};

TEST_P(RoundTrip, LoadsHostRowsAndSavesTheFileBackUnchanged)
{
    const FileCase& c = GetParam();
    TempFolder folder;
    const std::string path = folder.file(std::string("image.") + (c.tiff ? "tif" : "png"));
    // Three sizes: 37×23 fills neither whole tiles nor whole strips, 1×5 is a single column, and
    // 16×2 is exactly one tile wide. Each size gets its own seed: 1170, 36 and 498.
    for (const auto& [w, h] : {std::pair{37, 23}, std::pair{1, 5}, std::pair{16, 2}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        RawImage image = makeImage(w, h, c.colour, c.extra, c.bits, uint32_t(w * 31 + h));
        image.compression = c.compression;
        if (c.profile)
            image.profile = c.colour == 3 ? srgbProfile() : greyProfile();
        writeFile(c, path, image);

        ImageIODesc d{};
        const ReleaseAtEnd released(d);
        ASSERT_EQ(ovImageLoad(path.c_str(), &d, nullptr, 0), OV_IMAGEIO_OK);
        expectHostRows(d, image);
        // The profile is handed over when it describes RGB; a grey profile stays with the file.
        if (c.profile && c.colour == 3) {
            ASSERT_EQ(d.iccSize, image.profile.size());
            EXPECT_EQ(std::memcmp(d.icc, image.profile.data(), image.profile.size()), 0);
        } else {
            EXPECT_EQ(d.icc, nullptr);
            EXPECT_EQ(d.iccSize, 0u);
        }

        // The save overwrites the file that was loaded.
        ASSERT_EQ(ovImageSave(path.c_str(), &d, 0), OV_IMAGEIO_OK);
        const RawImage saved = readFile(c, path);
        expectSameFile(saved, image);
        if (c.tiff) {
            EXPECT_EQ(saved.compression, c.compression);
            if (c.extra) {
                EXPECT_EQ(saved.extraTypes, std::vector<uint16_t>(1, EXTRASAMPLE_UNASSALPHA));
            }
        }
        // After the save, the folder holds only the image, so a save leaves no extra files behind.
        // The substr removes the folder path and the slash.
        EXPECT_EQ(folder.names(), std::vector<std::string>{path.substr(folder.path().size() + 1)});
    }
}

// Covers every PNG colour type at 8 and 16 bits, some without a profile, plus an interlaced PNG.
// For TIFF it covers each compression, a tiled file and a big-endian file.
INSTANTIATE_TEST_SUITE_P(
    Files, RoundTrip,
    ::testing::Values(FileCase{"png_rgb8", false, 3, 0, 8, true}, FileCase{"png_rgba8", false, 3, 1, 8, true},
                      FileCase{"png_grey8", false, 1, 0, 8, true}, FileCase{"png_greyalpha8", false, 1, 1, 8, false},
                      FileCase{"png_rgb16", false, 3, 0, 16, true}, FileCase{"png_rgba16", false, 3, 1, 16, true},
                      FileCase{"png_grey16", false, 1, 0, 16, false},
                      FileCase{"png_greyalpha16", false, 1, 1, 16, true},
                      FileCase{"png_interlaced_rgba16", false, 3, 1, 16, true, 0, true},
                      FileCase{"tiff_rgb8_lzw", true, 3, 0, 8, true, COMPRESSION_LZW},
                      FileCase{"tiff_rgba8_none", true, 3, 1, 8, true, COMPRESSION_NONE},
                      FileCase{"tiff_grey8_packbits", true, 1, 0, 8, true, COMPRESSION_PACKBITS},
                      FileCase{"tiff_rgb16_deflate", true, 3, 0, 16, true, COMPRESSION_ADOBE_DEFLATE},
                      FileCase{"tiff_rgba16_lzw", true, 3, 1, 16, true, COMPRESSION_LZW},
                      FileCase{"tiff_greyalpha16_none", true, 1, 1, 16, true, COMPRESSION_NONE},
                      FileCase{"tiff_tiled_rgba16_deflate", true, 3, 1, 16, true, COMPRESSION_ADOBE_DEFLATE, true},
                      FileCase{"tiff_bigendian_rgb16_lzw", true, 3, 0, 16, true, COMPRESSION_LZW, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Every 16-bit file value survives load and save when the rows are left untouched.
TEST(RoundTrip16, EverySixteenBitValueComesBackExactly)
{
    TempFolder folder;
    for (const bool tiff : {false, true}) {
        for (const int colour : {1, 3}) {
            RawImage image = makeImage(256, 256, colour, 0, 16);
            for (size_t i = 0; i < image.samples.size(); ++i) {
                // v is the pixel index. 256×256 pixels give 65536 of them, so the first channel
                // takes every 16-bit value exactly once, in both grey and RGB.
                const uint16_t v = uint16_t(i / colour);
                // The second channel runs downward, and the third takes v×7 wrapped to 16 bits. A
                // grey image has only the first channel, since i % 1 is always 0.
                image.samples[i] = uint16_t(i % colour == 0 ? v : i % colour == 1 ? 65535 - v : v * 7u);
            }
            const std::string path = folder.file(tiff ? "all.tif" : "all.png");
            tiff ? writeTiff(path, image) : writePng(path, image);
            ImageIODesc d{};
            const ReleaseAtEnd released(d);
            ASSERT_EQ(ovImageLoad(path.c_str(), &d, nullptr, 0), OV_IMAGEIO_OK);
            expectHostRows(d, image);
            ASSERT_EQ(ovImageSave(path.c_str(), &d, 0), OV_IMAGEIO_OK);
            EXPECT_TRUE((tiff ? readTiff(path) : readPng(path)).samples == image.samples) << tiff << colour;
        }
    }
}

TEST(SampleScale, SixteenBitFileValuesAgainstHostValues)
{
    using namespace ov::imageio;
    int bad = 0;
    for (uint32_t v = 0; v <= 65535; ++v) {
        // Checks that every file value maps to the host value hostOf16 gives, and that the host
        // value plus a residue of 0 or 1 gives back the exact file value.
        const uint16_t s = toHost16(uint16_t(v));
        bad += s != hostOf16(uint16_t(v));
        bad += fileValueWithResidue(s, residueOf(uint16_t(v))) != v;
        bad += residueOf(uint16_t(v)) > 1;
    }
    for (uint32_t s = 0; s <= 32768; ++s) {
        bad += toHost16(toFile16(s)) != s;
        // The file value for host value s must be s × 65535 / 32768, rounded. For example, s =
        // 16384 gives 32767.5, which lround makes 32768.
        bad += toFile16(s) != uint16_t(std::lround(s * 65535.0 / 32768.0));
        bad += toHost16(lowestFileValue(s)) != s || toHost16(highestFileValue(s)) != s;
        // The lowest/highest bounds must be tight: the file value just below the lowest, or just
        // above the highest, must map to a different host value.
        bad += s > 0 && toHost16(uint16_t(lowestFileValue(s) - 1)) == s;
        bad += s < 32768 && toHost16(uint16_t(highestFileValue(s) + 1)) == s;
        bad += toHost16(fileValueWithResidue(s, 0)) != s || toHost16(fileValueWithResidue(s, 1)) != s;
    }
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(toHost16(65535), 32768);
    EXPECT_EQ(toFile16(40000), 65535);  // above the host range: saved as 32768
}

// Edited rows are saved so that they load back as exactly the edited values.
TEST(EditedRows, SaveWhatTheCallerWrote)
{
    TempFolder folder;
    for (const bool tiff : {false, true}) {
        for (const int bits : {8, 16}) {
            SCOPED_TRACE(std::string(tiff ? "tiff " : "png ") + std::to_string(bits));
            const std::string path = folder.file(tiff ? "edit.tif" : "edit.png");
            RawImage image = makeImage(19, 7, 3, 1, bits, 7);
            tiff ? writeTiff(path, image) : writePng(path, image);
            ImageIODesc d{};
            const ReleaseAtEnd released(d);
            ASSERT_EQ(ovImageLoad(path.c_str(), &d, nullptr, 0), OV_IMAGEIO_OK);
            // The host range ends at 255 for 8-bit and at 32768 for 16-bit, so top − value inverts
            // each sample and stays in range.
            const uint16_t top = bits == 8 ? 255 : 32768;
            for (int y = 0; y < d.height; ++y)
                for (int x = 0; x < d.width; ++x)
                    for (int c = 0; c < 3; ++c)
                        setHostSample(d, x, y, c, uint16_t(top - hostSample(d, x, y, c)));
            ASSERT_EQ(ovImageSave(path.c_str(), &d, 0), OV_IMAGEIO_OK);
            const RawImage saved = tiff ? readTiff(path) : readPng(path);
            ASSERT_EQ(saved.extra, 1);
            int bad = 0;
            for (int y = 0; y < d.height; ++y)
                for (int x = 0; x < d.width; ++x) {
                    for (int c = 0; c < 3; ++c)
                        bad += hostOf(saved.at(x, y, c), bits) != hostSample(d, x, y, c);
                    bad += saved.at(x, y, 3) != image.at(x, y, 3);  // alpha untouched
                }
            EXPECT_EQ(bad, 0);
        }
    }
}

TEST(EditedRows, GreyIsSavedAsTheLumaOfTheEditedColour)
{
    TempFolder folder;
    const std::string path = folder.file("grey.png");
    RawImage image = makeImage(4, 1, 1, 0, 16);
    writePng(path, image);
    ImageIODesc d{};
    const ReleaseAtEnd released(d);
    ASSERT_EQ(ovImageLoad(path.c_str(), &d, nullptr, 0), OV_IMAGEIO_OK);
    // Pure red, pure green and pure blue at full host scale, then a neutral 1000 that must stay
    // 1000.
    const uint16_t colours[4][3] = {{32768, 0, 0}, {0, 32768, 0}, {0, 0, 32768}, {1000, 1000, 1000}};
    for (int x = 0; x < 4; ++x)
        for (int c = 0; c < 3; ++c)
            setHostSample(d, x, 0, c, colours[x][c]);
    ASSERT_EQ(ovImageSave(path.c_str(), &d, 0), OV_IMAGEIO_OK);
    const RawImage saved = readPng(path);
    ASSERT_EQ(saved.colour, 1);
    const uint16_t luma[4] = {6966, 23436, 2366, 1000};  // (2126, 7152, 722) x 32768 / 10000, rounded
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(hostOf16(saved.at(x, 0, 0)), luma[x]) << x;
}

TEST(Profiles, TheCallersProfileReplacesTheFilesAndAGreyProfileIsKept)
{
    TempFolder folder;
    const std::string path = folder.file("p.png");
    RawImage image = makeImage(5, 5, 3, 0, 8);
    image.profile = srgbProfile();
    writePng(path, image);
    ImageIODesc d{};
    const ReleaseAtEnd released(d);
    ASSERT_EQ(ovImageLoad(path.c_str(), &d, nullptr, 0), OV_IMAGEIO_OK);
    // The copy drops only the profile while the image stays loaded in d. d is released afterwards
    // so it can be reused for the grey load.
    ImageIODesc without = d;
    without.icc = nullptr;
    without.iccSize = 0;
    ASSERT_EQ(ovImageSave(path.c_str(), &without, 0), OV_IMAGEIO_OK);
    EXPECT_TRUE(readPng(path).profile.empty());
    ASSERT_EQ(ovImageRelease(&d), OV_IMAGEIO_OK);

    const std::string grey = folder.file("g.tif");
    RawImage greyImage = makeImage(5, 5, 1, 0, 16);
    greyImage.profile = greyProfile();
    writeTiff(grey, greyImage);
    ASSERT_EQ(ovImageLoad(grey.c_str(), &d, nullptr, 0), OV_IMAGEIO_OK);
    // The grey profile is not handed to the caller, yet saving the image as PNG still writes it
    // into the new file.
    EXPECT_EQ(d.icc, nullptr);
    const std::string asPng = folder.file("g.png");
    ASSERT_EQ(ovImageSave(asPng.c_str(), &d, 0), OV_IMAGEIO_OK);
    EXPECT_EQ(readPng(asPng).profile, greyImage.profile);
}

// The format follows the target's name; the layout, alpha and profile go along.
TEST(CrossFormat, PngWithAlphaSavedAsTiff)
{
    TempFolder folder;
    RawImage image = makeImage(9, 4, 3, 1, 16, 3);
    image.profile = srgbProfile();
    writePng(folder.file("a.png"), image);
    ImageIODesc d{};
    const ReleaseAtEnd released(d);
    ASSERT_EQ(ovImageLoad(folder.file("a.png").c_str(), &d, nullptr, 0), OV_IMAGEIO_OK);
    // The upper-case extension still selects TIFF.
    ASSERT_EQ(ovImageSave(folder.file("a.TIFF").c_str(), &d, 0), OV_IMAGEIO_OK);
    const RawImage tiff = readTiff(folder.file("a.TIFF"));
    expectSameFile(tiff, image);
    EXPECT_EQ(tiff.extraTypes, std::vector<uint16_t>(1, EXTRASAMPLE_UNASSALPHA));
    // Another name keeps the format the image came in.
    ASSERT_EQ(ovImageSave(folder.file("a.out").c_str(), &d, 0), OV_IMAGEIO_OK);
    expectSameFile(readPng(folder.file("a.out")), image);
}

// Rows the library did not load are written as RGB; 16-bit samples as s * 65535 / 32768 rounded.
TEST(ForeignRows, SavedAsRgbOfTheirBitDepth)
{
    TempFolder folder;
    const int width = 3, height = 2, rowBytes = 64;
    // 64-byte rows hold 32 uint16 values, of which 9 (three RGB pixels, 18 bytes) are used. 32
    // spare values follow the last row.
    std::vector<uint16_t> rows(rowBytes / 2 * height + 32, 0);
    const uint16_t values[] = {0, 1, 2, 16384, 32767, 32768, 40000, 12345, 3};
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < 9; ++i)
            rows[size_t(y) * rowBytes / 2 + i] = values[(i + y) % 9];
    ImageIODesc d{};
    d.pixels16 = rows.data();
    d.rowBytes = rowBytes;
    d.width = width;
    d.height = height;
    d.bitsPerChannel = 16;
    const std::vector<uint8_t> profile = srgbProfile();
    d.icc = const_cast<uint8_t*>(profile.data());
    d.iccSize = profile.size();
    for (const char* name : {"f.png", "f.tif"}) {
        const std::string path = folder.file(name);
        ASSERT_EQ(ovImageSave(path.c_str(), &d, 0), OV_IMAGEIO_OK) << name;
        // The third character of the name is 'p' for f.png and 't' for f.tif.
        const RawImage saved = name[2] == 'p' ? readPng(path) : readTiff(path);
        ASSERT_EQ(saved.colour, 3);
        ASSERT_EQ(saved.extra, 0);
        EXPECT_EQ(saved.profile, profile);
        for (int y = 0; y < height; ++y)
            for (int i = 0; i < 9; ++i) {
                // Values above 32768 are clamped before scaling, so 40000 saves as 65535. 1
                // becomes 1.99997, which rounds to 2.
                const uint16_t s = std::min<uint16_t>(values[(i + y) % 9], 32768);
                EXPECT_EQ(saved.samples[size_t(y) * 9 + i], std::lround(s * 65535.0 / 32768.0)) << name << i;
            }
    }
    // A .bmp name maps to no supported format.
    EXPECT_EQ(ovImageSave(folder.file("f.bmp").c_str(), &d, 0), OV_IMAGEIO_ERR_FORMAT);
    d.rowBytes = 16;  // shorter than the 18 bytes of a row
    EXPECT_EQ(ovImageSave(folder.file("g.png").c_str(), &d, 0), OV_IMAGEIO_ERR_ARGUMENT);
}

TEST(Arguments, AreChecked)
{
    TempFolder folder;
    const std::string path = folder.file("a.png");
    writePng(path, makeImage(4, 4, 3, 0, 8));
    ImageIODesc d{};
    const ReleaseAtEnd released(d);
    EXPECT_EQ(ovImageLoad(nullptr, &d, nullptr, 0), OV_IMAGEIO_ERR_ARGUMENT);
    EXPECT_EQ(ovImageLoad(path.c_str(), nullptr, nullptr, 0), OV_IMAGEIO_ERR_ARGUMENT);
    // A flags value of 1 is refused by load. Save refuses 2 below, and every test here passes 0.
    EXPECT_EQ(ovImageLoad(path.c_str(), &d, nullptr, 1), OV_IMAGEIO_ERR_ARGUMENT);
    ASSERT_EQ(ovImageLoad(path.c_str(), &d, nullptr, 0), OV_IMAGEIO_OK);
    EXPECT_EQ(ovImageSave(nullptr, &d, 0), OV_IMAGEIO_ERR_ARGUMENT);
    EXPECT_EQ(ovImageSave(path.c_str(), nullptr, 0), OV_IMAGEIO_ERR_ARGUMENT);
    EXPECT_EQ(ovImageSave(path.c_str(), &d, 2), OV_IMAGEIO_ERR_ARGUMENT);
    ImageIODesc changed = d;
    // A description whose size or depth no longer matches the loaded image is refused.
    changed.width -= 1;
    EXPECT_EQ(ovImageSave(path.c_str(), &changed, 0), OV_IMAGEIO_ERR_ARGUMENT);
    changed = d;
    changed.bitsPerChannel = 12;
    EXPECT_EQ(ovImageSave(path.c_str(), &changed, 0), OV_IMAGEIO_ERR_ARGUMENT);
}

TEST(SamplePhotograph, LoadsAndSavesBackUnchanged)
{
    // The sample file is found through the OV_SOURCE_DIR environment variable.
    const std::string sample = std::string(std::getenv("OV_SOURCE_DIR")) + "/samples/astronaut.png";
    const RawImage original = readPng(sample);
    ImageIODesc d{};
    const ReleaseAtEnd released(d);
    ASSERT_EQ(ovImageLoad(sample.c_str(), &d, nullptr, 0), OV_IMAGEIO_OK);
    EXPECT_EQ(d.width, 512);
    EXPECT_EQ(d.rowBytes, 1552);
    // The host rows are checked against libpng's own reading of the same file.
    expectHostRows(d, original);
    TempFolder folder;
    const std::string copy = folder.file("astronaut.png");
    ASSERT_EQ(ovImageSave(copy.c_str(), &d, 0), OV_IMAGEIO_OK);
    expectSameFile(readPng(copy), original);
}

}  // namespace

namespace {

// Orientation, resolution and the predictor of a TIFF are written back with the pixels.
TEST(TiffTags, AreCarriedThroughASave)
{
    TempFolder folder;
    const std::string path = folder.file("tags.tif");
    RawImage image = makeImage(6, 4, 3, 0, 8);
    writeTiff(path, image);
    {
        // Opened for update so that the extra tags can be added to the directory of the file
        // already written.
        TIFF* tif = TIFFOpen(path.c_str(), "r+");
        ASSERT_TRUE(tif);
        TIFFSetField(tif, TIFFTAG_ORIENTATION, uint16_t(ORIENTATION_RIGHTTOP));
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, 300.0f);
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, 150.0f);
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, uint16_t(RESUNIT_CENTIMETER));
        // Writes the changed directory back to the file.
        TIFFRewriteDirectory(tif);
        TIFFClose(tif);
    }
    ImageIODesc d{};
    const ReleaseAtEnd released(d);
    ASSERT_EQ(ovImageLoad(path.c_str(), &d, nullptr, 0), OV_IMAGEIO_OK);
    ASSERT_EQ(ovImageSave(path.c_str(), &d, 0), OV_IMAGEIO_OK);
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    ASSERT_TRUE(tif);
    uint16_t orientation = 0, unit = 0;
    float x = 0, y = 0;
    EXPECT_TRUE(TIFFGetField(tif, TIFFTAG_ORIENTATION, &orientation));
    EXPECT_TRUE(TIFFGetField(tif, TIFFTAG_XRESOLUTION, &x));
    EXPECT_TRUE(TIFFGetField(tif, TIFFTAG_YRESOLUTION, &y));
    EXPECT_TRUE(TIFFGetField(tif, TIFFTAG_RESOLUTIONUNIT, &unit));
    TIFFClose(tif);
    EXPECT_EQ(orientation, ORIENTATION_RIGHTTOP);
    // 300 and 150 are exact in float, so an exact comparison is sound.
    EXPECT_EQ(x, 300.0f);
    EXPECT_EQ(y, 150.0f);
    EXPECT_EQ(unit, RESUNIT_CENTIMETER);
    EXPECT_EQ(readTiff(path).samples, image.samples);
}

// Loads and saves of different images may run at the same time.
TEST(Threads, LoadAndSaveDifferentImagesConcurrently)
{
    TempFolder folder;
    const auto pathOf = [&](int i) {
        std::string name = std::to_string(i);
        // Indices divisible by 3 (0, 3, 6) become TIFF and the others PNG.
        name += i % 3 ? ".png" : ".tif";
        return folder.file(name);
    };
    std::vector<RawImage> images;
    for (int i = 0; i < 8; ++i) {
        // Odd indices get an alpha channel, the first four images are 8-bit, and each image has
        // its own seed.
        images.push_back(makeImage(64, 48, 3, i % 2, i < 4 ? 8 : 16, uint32_t(i + 1)));
        const std::string path = pathOf(i);
        i % 3 ? writePng(path, images.back()) : writeTiff(path, images.back());
    }
    std::vector<int> results(8, -1);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            const std::string path = pathOf(i);
            ImageIODesc d{};
            const ReleaseAtEnd released(d);
            results[i] = ovImageLoad(path.c_str(), &d, nullptr, 0);
            if (results[i] == OV_IMAGEIO_OK)
                results[i] = ovImageSave(path.c_str(), &d, 0);
        });
    for (auto& t : threads)
        t.join();
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(results[i], OV_IMAGEIO_OK) << i;
        const std::string path = pathOf(i);
        EXPECT_EQ((i % 3 ? readPng(path) : readTiff(path)).samples, images[i].samples) << i;
    }
}

}  // namespace
