/*
 * Makes deterministic test images and ICC profiles, writes and reads PNG and TIFF files directly
 * through libpng and libtiff, and gives each test a scratch folder. Every format path goes through
 * the same interleaved uint16 sample vector of RawImage. rowBytesOf packs one image row into the
 * bytes a codec takes, writePng and writeTiff feed those rows to the codec, and readPng and
 * readTiff unpack the codec's rows back into samples. 16-bit bytes travel in host order, and for
 * PNG both directions call png_set_swap. TempFolder owns the directory the files live in and
 * deletes it with its contents when it goes out of scope.
 */
#include "RawImage.h"

#include <lcms2.h>
#include <png.h>
#include <tiffio.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace ovtest {

RawImage makeImage(int width, int height, int colour, int extra, int bits, uint32_t seed)
{
    RawImage image;
    image.width = width;
    image.height = height;
    image.colour = colour;
    image.extra = extra;
    image.bits = bits;
    image.samples.resize(size_t(width) * height * (colour + extra));
    // A xorshift32 generator, so the same seed gives the same samples on every run. Xorshift stays
    // at zero forever once its state is zero; the +1 gives seed 0 the state 1 instead.
    uint32_t x = seed * 2654435761u + 1;
    for (auto& s : image.samples) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // 8-bit images keep the low byte and 16-bit images keep all 16 bits, so the samples cover
        // the whole range of the depth.
        s = uint16_t(bits == 8 ? x & 0xFF : x & 0xFFFF);
    }
    return image;
}

namespace {

int pngColourType(const RawImage& image)
{
    // Only colour == 3 sets the colour bit, and any nonzero extra count sets the alpha bit. The
    // four results are grey, grey+alpha, RGB and RGBA.
    return (image.colour == 3 ? PNG_COLOR_MASK_COLOR : 0) | (image.extra ? PNG_COLOR_MASK_ALPHA : 0);
}

std::vector<uint8_t> rowBytesOf(const RawImage& image, int y)
{
    // n is the number of samples in one row. For example, 37 RGBA pixels at 16 bits give n = 148
    // and a row of 296 bytes with no padding.
    const size_t n = size_t(image.width) * image.samplesPerPixel();
    std::vector<uint8_t> row(n * image.bits / 8);
    for (size_t i = 0; i < n; ++i) {
        const uint16_t v = image.samples[size_t(y) * n + i];
        if (image.bits == 8)
            row[i] = uint8_t(v);
        else
            std::memcpy(&row[2 * i], &v, 2);  // host order; libtiff wants it, libpng swaps
    }
    return row;
}

}  // namespace

void writePng(const std::string& path, const RawImage& image, bool interlaced)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    // Inside a void function, ASSERT_TRUE only returns from writePng and marks the test failed; no
    // file is written.
    ASSERT_TRUE(f);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, image.width, image.height, image.bits, pngColourType(image),
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!image.profile.empty())
        png_set_iCCP(png, info, "test profile", 0, image.profile.data(), png_uint_32(image.profile.size()));
    // png_set_swap comes after the header is written and before the rows, so it affects only the
    // sample data.
    png_write_info(png, info);
    if (image.bits == 16)
        png_set_swap(png);
    std::vector<std::vector<uint8_t>> rows;
    std::vector<png_bytep> pointers;
    // All rows are built first, and the row pointers are taken only after the rows vector has
    // stopped growing.
    for (int y = 0; y < image.height; ++y)
        rows.push_back(rowBytesOf(image, y));
    for (auto& r : rows)
        pointers.push_back(r.data());
    // png_write_image writes every row. For an Adam7 file it runs the passes itself from these
    // full rows.
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

RawImage readPng(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    // readPng returns a value, so it reports failure by throwing instead of with a gtest
    // assertion.
    if (!f)
        throw std::runtime_error("cannot open " + path);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_read_info(png, info);
    RawImage image;
    image.width = int(png_get_image_width(png, info));
    image.height = int(png_get_image_height(png, info));
    image.bits = png_get_bit_depth(png, info);
    const int type = png_get_color_type(png, info);
    image.colour = (type & PNG_COLOR_MASK_COLOR) ? 3 : 1;
    image.extra = (type & PNG_COLOR_MASK_ALPHA) ? 1 : 0;
    png_charp name;
    int compression;
    png_bytep profile;
    png_uint_32 length;
    if (png_get_iCCP(png, info, &name, &compression, &profile, &length))
        image.profile.assign(profile, profile + length);
    if (image.bits == 16)
        png_set_swap(png);
    // Interlace handling is requested before png_read_update_info so that an Adam7 file comes out
    // as ordinary full rows. The number of passes is not needed.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The row size is taken after the update. It is width × samples × bits/8; for example, 37 RGB
    // pixels at 16 bits give 222 bytes.
    const size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<uint8_t> pixels(rowBytes * image.height);
    std::vector<png_bytep> pointers;
    for (int y = 0; y < image.height; ++y)
        pointers.push_back(pixels.data() + y * rowBytes);
    (void)passes;
    png_read_image(png, pointers.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    // Only 8- and 16-bit depths are unpacked. For these, rows have no padding, so sample i sits at
    // byte i or 2i of the whole buffer.
    const size_t n = size_t(image.width) * image.height * image.samplesPerPixel();
    image.samples.resize(n);
    for (size_t i = 0; i < n; ++i) {
        if (image.bits == 8)
            image.samples[i] = pixels[i];
        else
            std::memcpy(&image.samples[i], &pixels[2 * i], 2);
    }
    return image;
}

void writeTiff(const std::string& path, const RawImage& image, bool tiled, const char* mode)
{
    TIFF* tif = TIFFOpen(path.c_str(), mode);
    ASSERT_TRUE(tif);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(image.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(image.height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(image.bits));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(image.samplesPerPixel()));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(image.colour == 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(tif, TIFFTAG_COMPRESSION, image.compression);
    if (image.extra) {
        std::vector<uint16_t> types = image.extraTypes;
        // When no types are given, each extra sample is written as unassociated alpha.
        if (types.empty())
            types.assign(size_t(image.extra), EXTRASAMPLE_UNASSALPHA);
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, uint16_t(types.size()), types.data());
    }
    if (!image.profile.empty())
        TIFFSetField(tif, TIFFTAG_ICCPROFILE, uint32_t(image.profile.size()), image.profile.data());
    // pixelBytes is the size of one pixel; for example, RGBA at 16 bits gives 8 bytes.
    const size_t pixelBytes = size_t(image.samplesPerPixel()) * image.bits / 8;
    if (tiled) {
        // Tiles are 16×16. A width of 37 gives tiles at columns 0, 16 and 32, and the last tile
        // holds 5 real columns and 11 zero columns.
        const uint32_t tw = 16, th = 16;
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, tw);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, th);
        std::vector<uint8_t> tile(tw * th * pixelBytes);
        for (int top = 0; top < image.height; top += th)
            for (int left = 0; left < image.width; left += tw) {
                // Each tile is cleared first, so the part of an edge tile outside the image is
                // zero instead of bytes left from the previous tile.
                std::fill(tile.begin(), tile.end(), 0);
                for (uint32_t r = 0; r < th && top + int(r) < image.height; ++r) {
                    const auto row = rowBytesOf(image, top + int(r));
                    // cols cuts the copy short at the right edge of the image. The row loop
                    // condition does the same at the bottom edge.
                    const size_t cols = std::min<size_t>(tw, size_t(image.width - left));
                    std::memcpy(&tile[r * tw * pixelBytes], &row[left * pixelBytes], cols * pixelBytes);
                }
                ASSERT_GE(TIFFWriteTile(tif, tile.data(), uint32_t(left), uint32_t(top), 0, 0), 0);
            }
    } else {
        // Three rows per strip, so most images span several strips; a height of 23 gives 8 strips,
        // the last one 2 rows tall.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(3));
        for (int y = 0; y < image.height; ++y) {
            auto row = rowBytesOf(image, y);
            ASSERT_GE(TIFFWriteScanline(tif, row.data(), uint32_t(y), 0), 0);
        }
    }
    TIFFClose(tif);
}

RawImage readTiff(const std::string& path)
{
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (!tif)
        throw std::runtime_error("cannot open " + path);
    RawImage image;
    uint32_t w = 0, h = 0;
    uint16_t bits = 0, spp = 0, photometric = 0, compression = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    // The defaulted getters fill in TIFF's default values when a tag is absent, instead of leaving
    // the variables at 0.
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    image.width = int(w);
    image.height = int(h);
    image.bits = bits;
    // Any photometric value other than RGB is read as grey. The samples beyond the colour channels
    // are counted as extra samples.
    image.colour = photometric == PHOTOMETRIC_RGB ? 3 : 1;
    image.extra = spp - image.colour;
    image.compression = compression;
    uint16_t count = 0;
    uint16_t* types = nullptr;
    // The types array belongs to libtiff, so it is copied before TIFFClose.
    if (TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &count, &types))
        image.extraTypes.assign(types, types + count);
    uint32_t length = 0;
    uint8_t* profile = nullptr;
    if (TIFFGetField(tif, TIFFTAG_ICCPROFILE, &length, &profile))
        image.profile.assign(profile, profile + length);
    std::vector<uint8_t> row(TIFFScanlineSize64(tif));
    for (uint32_t y = 0; y < h; ++y) {
        if (TIFFReadScanline(tif, row.data(), y, 0) < 0)
            throw std::runtime_error("cannot read " + path);
        const size_t n = size_t(w) * spp;
        for (size_t i = 0; i < n; ++i) {
            uint16_t v = 0;
            if (bits == 8)
                v = row[i];
            else
                std::memcpy(&v, &row[2 * i], 2);
            image.samples.push_back(v);
        }
    }
    TIFFClose(tif);
    return image;
}

namespace {

std::vector<uint8_t> saveProfile(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    // First call gets the size, second fills the buffer. The profile handle is closed here, so
    // callers pass in a handle they no longer need.
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

}  // namespace

std::vector<uint8_t> srgbProfile() { return saveProfile(cmsCreate_sRGBProfile()); }

std::vector<uint8_t> greyProfile()
{
    // The grey profile uses a single gamma 2.2 curve on the D50 white point. The curve is freed
    // only after the profile built from it has been saved and closed.
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    std::vector<uint8_t> bytes = saveProfile(cmsCreateGrayProfile(cmsD50_xyY(), gamma));
    cmsFreeToneCurve(gamma);
    return bytes;
}

std::vector<uint8_t> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as bytes. A file that cannot be opened gives an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // trunc makes the file hold exactly these bytes, even when it already existed and was longer.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "ovimageio-test-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place and creates the folder. std::string::data() is
    // writable, and the string holds the name mkdtemp made.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp");
    path_ = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // Owner permissions are added first so that remove_all can enter and empty a folder a test has
    // locked. Errors are collected in the error_code, so the destructor never throws.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> TempFolder::names() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    // The names are sorted so that comparisons do not depend on the order the directory lists
    // them.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace ovtest
