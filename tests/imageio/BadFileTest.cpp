// Damaged, truncated, hostile and unsupported files fail with a code and leave the description
// as it was.
#include "RawImage.h"
#include "ovImageIO.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <png.h>
#include <tiffio.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

using namespace ovtest;

namespace {

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}

void pngChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    put32(out, uint32_t(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

// A PNG whose header announces the given size; its image data is a token.
std::vector<uint8_t> pngHeaderOnly(uint32_t width, uint32_t height, int bits, int colourType,
                                   const std::vector<uint8_t>& iccpChunk = {})
{
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    put32(ihdr, width);
    put32(ihdr, height);
    for (const int byte : {bits, colourType, 0, 0, 0})
        ihdr.push_back(uint8_t(byte));
    pngChunk(png, "IHDR", ihdr);
    if (!iccpChunk.empty())
        pngChunk(png, "iCCP", iccpChunk);
    pngChunk(png, "IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
    pngChunk(png, "IEND", {});
    return png;
}

// The bytes of a chunk that declares `length` bytes of data but holds only a few: a file cut
// short inside it.
std::vector<uint8_t> chunkCutShort(const char* type, uint32_t length)
{
    const std::string data = std::string(type, 4) + std::string("keyword\0\0", 9) + std::string(20, 'x');
    std::vector<uint8_t> out;
    put32(out, length);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Splices whole chunks into a PNG right after its header chunk.
void insertAfterHeader(std::vector<uint8_t>& png, const std::vector<uint8_t>& chunks)
{
    constexpr ptrdiff_t kHeaderEnd = 8 + 12 + 13;  // signature, IHDR
    png.insert(png.begin() + kHeaderEnd, chunks.begin(), chunks.end());
}

// A process's resident set in KiB as /proc/self/status reports it under `field`.
long statusKiB(const char* field)
{
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long kib = -1;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0 && line[n] == ':')
            kib = std::atol(line + n + 1);
    std::fclose(f);
    return kib;
}

constexpr int kTooMuchMemory = 100;

// Loads the file in a child process, so that the memory it takes is measured on its own: the
// load's result, or kTooMuchMemory when the peak resident set grew by more than `maxMiB`.
int loadInChild(const std::string& path, long maxMiB)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        const long before = statusKiB("VmRSS");
        ImageIODesc d{};
        const int result = ovImageLoad(path.c_str(), &d, nullptr, 0);
        const long peak = statusKiB("VmHWM");
        ::_exit(before < 0 || peak < 0 || peak - before > maxMiB * 1024 ? kTooMuchMemory : result);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// A little-endian TIFF of one strip whose header announces the given size.
std::vector<uint8_t> tiffHeaderOnly(uint32_t width, uint32_t height, uint16_t bits)
{
    std::vector<uint8_t> t = {'I', 'I', 42, 0, 8, 0, 0, 0};
    auto le16 = [&](uint16_t v) { t.insert(t.end(), {uint8_t(v), uint8_t(v >> 8)}); };
    auto le32 = [&](uint32_t v) {
        t.insert(t.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
    };
    const std::vector<std::tuple<uint16_t, uint16_t, uint32_t>> entries = {
        {256, 4, width}, {257, 4, height}, {258, 3, bits},   {259, 3, 1}, {262, 3, 2},
        {273, 4, 200},   {277, 3, 3},      {278, 4, height}, {279, 4, 6}};
    le16(uint16_t(entries.size()));
    for (const auto& [tag, type, value] : entries) {
        le16(tag);
        le16(type);
        le32(1);
        if (type == 3) {
            le16(uint16_t(value));
            le16(0);
        } else {
            le32(value);
        }
    }
    le32(0);
    t.resize(206, 0x55);
    return t;
}

class BadFile : public ::testing::Test {
protected:
    // Loads the file into a description filled with a marker pattern, which must survive.
    int load(const std::string& path)
    {
        ImageIODesc d;
        std::memset(&d, 0xA5, sizeof d);
        const int result = ovImageLoad(path.c_str(), &d, nullptr, 0);
        ImageIODesc marker;
        std::memset(&marker, 0xA5, sizeof marker);
        if (result != OV_IMAGEIO_OK) {
            EXPECT_EQ(std::memcmp(&d, &marker, sizeof d), 0) << "description changed by a failed load";
        } else {
            ovImageRelease(&d);
        }
        return result;
    }
    TempFolder folder_;
};

// A file that cannot be opened gives the system's reason (for a folder and any other file that is
// not a regular one, what reading it would give).
TEST_F(BadFile, MissingUnreadableAndUnknownFiles)
{
    const auto systemError = [] {
        int error = -1;
        ovImageLastError(&error);
        return error;
    };
    EXPECT_EQ(load(folder_.file("missing.png")), OV_IMAGEIO_ERR_OPEN);
    EXPECT_EQ(systemError(), ENOENT);
    EXPECT_EQ(load(folder_.path()), OV_IMAGEIO_ERR_OPEN);
    EXPECT_EQ(systemError(), EISDIR);
    const std::string fifo = folder_.file("fifo.png");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(load(fifo), OV_IMAGEIO_ERR_OPEN);  // and does not hang waiting for a writer
    EXPECT_EQ(systemError(), EINVAL);
    writeBytes(folder_.file("empty.png"), {});
    EXPECT_EQ(load(folder_.file("empty.png")), OV_IMAGEIO_ERR_FORMAT);
    writeBytes(folder_.file("text.png"), {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'});
    EXPECT_EQ(load(folder_.file("text.png")), OV_IMAGEIO_ERR_FORMAT);
}

TEST_F(BadFile, TruncatedFilesFailCleanly)
{
    for (const bool tiff : {false, true}) {
        const std::string whole = folder_.file(tiff ? "whole.tif" : "whole.png");
        RawImage image = makeImage(40, 30, 3, 1, 16);
        image.profile = srgbProfile();
        image.compression = COMPRESSION_LZW;
        tiff ? writeTiff(whole, image) : writePng(whole, image);
        const std::vector<uint8_t> bytes = readBytes(whole);
        for (const size_t length : {size_t(8), size_t(20), size_t(100), bytes.size() / 3, bytes.size() / 2,
                                    bytes.size() - 20, bytes.size() - 1}) {
            const std::string cut = folder_.file(tiff ? "cut.tif" : "cut.png");
            writeBytes(cut, std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(length)));
            EXPECT_EQ(load(cut), OV_IMAGEIO_ERR_CORRUPT)
                << (tiff ? "tiff " : "png ") << length << " of " << bytes.size();
        }
    }
}

TEST_F(BadFile, DamagedImageDataFailsCleanly)
{
    const std::string png = folder_.file("bad.png");
    writePng(png, makeImage(40, 30, 3, 0, 8));
    std::vector<uint8_t> bytes = readBytes(png);
    bytes[bytes.size() / 2] ^= 0xFF;  // inside IDAT: its checksum no longer matches
    writeBytes(png, bytes);
    EXPECT_EQ(load(png), OV_IMAGEIO_ERR_CORRUPT);

    // LZW data overwritten with garbage, the directory intact.
    const std::string tif = folder_.file("bad.tif");
    RawImage image = makeImage(40, 30, 3, 0, 8);
    image.compression = COMPRESSION_LZW;
    writeTiff(tif, image);
    bytes = readBytes(tif);
    for (size_t i = 8; i < 400; ++i)
        bytes[i] = uint8_t(i * 37);
    writeBytes(tif, bytes);
    EXPECT_EQ(load(tif), OV_IMAGEIO_ERR_CORRUPT);
}

TEST_F(BadFile, HostileSizesAreRejectedBeforeAnyAllocation)
{
    struct Case {
        uint32_t width, height;
        int bits;
    };
    const Case cases[] = {
        {1000001, 1, 8},     // side beyond the limit
        {50000, 50000, 8},   // 2.5 billion pixels
        {40000, 40000, 16},  // 9.6 GB of host rows
        {0x7FFFFFFF, 1, 8},  // the largest PNG width
    };
    for (const Case& c : cases) {
        writeBytes(folder_.file("big.png"), pngHeaderOnly(c.width, c.height, c.bits, 2));
        EXPECT_EQ(load(folder_.file("big.png")), OV_IMAGEIO_ERR_LIMIT) << c.width << "x" << c.height;
        writeBytes(folder_.file("big.tif"), tiffHeaderOnly(c.width, c.height, uint16_t(c.bits)));
        EXPECT_EQ(load(folder_.file("big.tif")), OV_IMAGEIO_ERR_LIMIT) << c.width << "x" << c.height;
    }
    // The same headers at a small size are read up to their (short) data.
    writeBytes(folder_.file("small.tif"), tiffHeaderOnly(2, 1, 8));
    EXPECT_EQ(load(folder_.file("small.tif")), OV_IMAGEIO_OK);
}

TEST_F(BadFile, OversizedProfilesAreRejected)
{
    // PNG: a compressed profile that announces 20 MB.
    std::vector<uint8_t> profile = srgbProfile();
    profile.resize(20u << 20, 0);
    const uint32_t size = uint32_t(profile.size());
    profile[0] = uint8_t(size >> 24);
    profile[1] = uint8_t(size >> 16);
    profile[2] = uint8_t(size >> 8);
    profile[3] = uint8_t(size);
    uLongf packedSize = compressBound(uLong(profile.size()));
    std::vector<uint8_t> packed(packedSize);
    ASSERT_EQ(compress(packed.data(), &packedSize, profile.data(), uLong(profile.size())), Z_OK);
    packed.resize(packedSize);
    const std::vector<uint8_t> name = {'b', 'i', 'g', 0, 0};  // keyword, terminator, method
    packed.insert(packed.begin(), name.begin(), name.end());
    writeBytes(folder_.file("icc.png"), pngHeaderOnly(4, 4, 8, 2, packed));
    EXPECT_EQ(load(folder_.file("icc.png")), OV_IMAGEIO_ERR_LIMIT);

    // TIFF: a 17 MB profile tag.
    RawImage image = makeImage(4, 4, 3, 0, 8);
    image.profile.assign(17u << 20, 1);
    writeTiff(folder_.file("icc.tif"), image);
    EXPECT_EQ(load(folder_.file("icc.tif")), OV_IMAGEIO_ERR_LIMIT);
}

// A chunk that claims more than a gigabyte in a file of a few dozen bytes fails at once, without
// setting the claimed length aside: before the image data and after it, for the chunks libpng
// reads whole, for a private chunk, and for a profile, which is refused as too large.
TEST_F(BadFile, ChunkLengthsBeyondTheFileCostNoMemory)
{
    constexpr uint32_t kClaimed = 0x454E44AE;  // 1.16 GB
    std::vector<uint8_t> header = pngHeaderOnly(4, 3, 8, 2);
    header.resize(8 + 12 + 13);
    const std::string whole = folder_.file("whole.png");
    writePng(whole, makeImage(4, 3, 3, 0, 8));
    std::vector<uint8_t> rows = readBytes(whole);
    rows.resize(rows.size() - 12);  // IEND

    struct Case {
        const char* type;
        int expected;
    };
    const Case cases[] = {
        {"tEXt", OV_IMAGEIO_ERR_CORRUPT}, {"zTXt", OV_IMAGEIO_ERR_CORRUPT}, {"iTXt", OV_IMAGEIO_ERR_CORRUPT},
        {"sPLT", OV_IMAGEIO_ERR_CORRUPT}, {"pCAL", OV_IMAGEIO_ERR_CORRUPT}, {"sCAL", OV_IMAGEIO_ERR_CORRUPT},
        {"eXIf", OV_IMAGEIO_ERR_CORRUPT}, {"prVt", OV_IMAGEIO_ERR_CORRUPT}, {"iCCP", OV_IMAGEIO_ERR_LIMIT}};
    const std::string path = folder_.file("claim.png");
    for (const Case& c : cases) {
        for (const bool afterRows : {false, true}) {
            if (afterRows && c.expected == OV_IMAGEIO_ERR_LIMIT)
                continue;  // a profile after the image data is not one
            std::vector<uint8_t> png = afterRows ? rows : header;
            const std::vector<uint8_t> claim = chunkCutShort(c.type, kClaimed);
            png.insert(png.end(), claim.begin(), claim.end());
            writeBytes(path, png);
            EXPECT_EQ(load(path), c.expected) << c.type << (afterRows ? " after the rows" : "");
            EXPECT_EQ(loadInChild(path, 64), c.expected) << c.type << (afterRows ? " after the rows" : "");
        }
    }
}

// The chunks skipped unread are skipped in whole files too, however long or damaged: the image
// and its profile load as they are.
TEST_F(BadFile, LongAndDamagedTextChunksDoNotStopALoad)
{
    const std::string path = folder_.file("text.png");
    RawImage image = makeImage(5, 4, 3, 0, 8);
    image.profile = srgbProfile();
    writePng(path, image);
    std::vector<uint8_t> png = readBytes(path);

    std::vector<uint8_t> chunks;
    pngChunk(chunks, "zTXt", std::vector<uint8_t>(OV_IMAGEIO_MAX_PROFILE_BYTES + (1u << 20), 0x41));
    pngChunk(chunks, "tEXt", {'T', 'i', 't', 'l', 'e', 0, 'x'});
    chunks.back() ^= 0xFF;  // checksum no longer matches
    insertAfterHeader(png, chunks);
    writeBytes(path, png);

    ImageIODesc d{};
    ASSERT_EQ(ovImageLoad(path.c_str(), &d, nullptr, 0), OV_IMAGEIO_OK);
    EXPECT_EQ(std::vector<uint8_t>(d.icc, d.icc + d.iccSize), image.profile);
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(d.pixels8[d.rowBytes * 3 + 3 * x + 1], image.at(x, 3, 1)) << x;
    ovImageRelease(&d);
}

// Writes a 4 x 4 TIFF with the given fields; rows of zeros.
void writeOddTiff(const std::string& path, uint16_t photometric, uint16_t samples, uint16_t bits, uint16_t planar,
                  uint16_t sampleFormat, int pages = 1)
{
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    ASSERT_TRUE(tif);
    for (int page = 0; page < pages; ++page) {
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 4u);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 4u);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, planar);
        TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, sampleFormat);
        if (photometric == PHOTOMETRIC_PALETTE) {
            std::vector<uint16_t> map(size_t(1) << bits, 0);
            TIFFSetField(tif, TIFFTAG_COLORMAP, map.data(), map.data(), map.data());
        }
        std::vector<uint8_t> strip(size_t(4) * 4 * samples * bits / 8, 0);
        const int strips = planar == PLANARCONFIG_SEPARATE ? samples : 1;
        for (int s = 0; s < strips; ++s)
            TIFFWriteEncodedStrip(tif, uint32_t(s), strip.data(), tmsize_t(strip.size() / strips));
        TIFFWriteDirectory(tif);
    }
    TIFFClose(tif);
}

TEST_F(BadFile, UnsupportedTiffLayoutsAreRefused)
{
    const std::string path = folder_.file("odd.tif");
    writeOddTiff(path, PHOTOMETRIC_RGB, 3, 8, PLANARCONFIG_SEPARATE, SAMPLEFORMAT_UINT);
    EXPECT_EQ(load(path), OV_IMAGEIO_ERR_UNSUPPORTED) << "separate planes";
    writeOddTiff(path, PHOTOMETRIC_MINISBLACK, 1, 32, PLANARCONFIG_CONTIG, SAMPLEFORMAT_IEEEFP);
    EXPECT_EQ(load(path), OV_IMAGEIO_ERR_UNSUPPORTED) << "float";
    writeOddTiff(path, PHOTOMETRIC_PALETTE, 1, 8, PLANARCONFIG_CONTIG, SAMPLEFORMAT_UINT);
    EXPECT_EQ(load(path), OV_IMAGEIO_ERR_UNSUPPORTED) << "palette";
    writeOddTiff(path, PHOTOMETRIC_SEPARATED, 4, 8, PLANARCONFIG_CONTIG, SAMPLEFORMAT_UINT);
    EXPECT_EQ(load(path), OV_IMAGEIO_ERR_UNSUPPORTED) << "CMYK";
    writeOddTiff(path, PHOTOMETRIC_RGB, 3, 8, PLANARCONFIG_CONTIG, SAMPLEFORMAT_UINT, 2);
    EXPECT_EQ(load(path), OV_IMAGEIO_ERR_UNSUPPORTED) << "two pages";
    writeOddTiff(path, PHOTOMETRIC_RGB, 3, 8, PLANARCONFIG_CONTIG, SAMPLEFORMAT_UINT, 1);
    EXPECT_EQ(load(path), OV_IMAGEIO_OK);
}

// Palettes, sub-byte grey and transparency chunks are widened; the result saves as RGB(A) or grey.
TEST_F(BadFile, WidenedPngLayoutsLoad)
{
    const std::string path = folder_.file("pal.png");
    FILE* f = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, 3, 1, 2, PNG_COLOR_TYPE_PALETTE, 0, 0, 0);
    png_color palette[3] = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
    png_set_PLTE(png, info, palette, 3);
    png_byte alpha[3] = {255, 128, 0};
    png_set_tRNS(png, info, alpha, 3, nullptr);
    png_write_info(png, info);
    png_byte row[1] = {0b00011000};  // indices 0, 1, 2
    png_write_row(png, row);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);

    ImageIODesc d{};
    ASSERT_EQ(ovImageLoad(path.c_str(), &d, nullptr, 0), OV_IMAGEIO_OK);
    EXPECT_EQ(std::vector<uint8_t>(d.pixels8, d.pixels8 + 9),
              (std::vector<uint8_t>{10, 20, 30, 40, 50, 60, 70, 80, 90}));
    ASSERT_EQ(ovImageSave(path.c_str(), &d, 0), OV_IMAGEIO_OK);
    ASSERT_EQ(ovImageRelease(&d), OV_IMAGEIO_OK);
    const RawImage saved = readPng(path);
    EXPECT_EQ(saved.extra, 1);
    EXPECT_EQ(saved.samples, (std::vector<uint16_t>{10, 20, 30, 255, 40, 50, 60, 128, 70, 80, 90, 0}));
}

}  // namespace
