// Writes the seed corpora of the fuzz harnesses: small PNG and TIFF images of every layout the
// image-file library reads (8 and 16 bits, RGB and grey, with alpha, with an ICC profile, the
// TIFF compressions and orientations), registry texts, parameter texts, and engine inputs with
// real ICC profiles. Run it after changing it, and commit what it writes:
//   fuzz_seed_corpus tests/fuzz/corpus
// Every run writes the same bytes (the test fuzz.fuzz_seed_corpus.reproduced compares them with
// the committed seeds): no clock, random number or uninitialised byte gets into a seed.
#include <lcms2.h>
#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Prints the message with the program's name to stderr and exits with status 1. Every failure in
// this file ends here, so nothing is cleaned up and a partly written corpus stays on disk.
void fail(const std::string& what)
{
    std::fprintf(stderr, "fuzz_seed_corpus: %s\n", what.c_str());
    std::exit(1);
}

// The stream truncates or creates the file. The single check after the write covers both a failed
// open and a short write, because writing to a stream that failed to open leaves it failed.
void writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out)
        fail("cannot write " + path.string());
}

// Copies the characters byte for byte, and writeBytes opens the file in binary, so the CRLF line
// ends in some seeds reach the disk unchanged.
void writeText(const fs::path& path, const std::string& text)
{
    writeBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// The creation date every profile carries (the date the seeds were first written), in place of
// the moment lcms made it: writing the seeds again gives the same bytes.
constexpr std::uint16_t kProfileDate[6] = {2026, 12, 13, 11, 7, 39};

// Puts kProfileDate into a saved profile's header: six big-endian numbers from byte 24 on.
void fixCreationDate(std::vector<std::uint8_t>& bytes)
{
    // Byte 24 of a saved ICC profile's header starts its creation date and time: year, month, day,
    // hour, minute and second, each as 16 bits.
    constexpr std::size_t kDateOffset = 24;
    // Six 16-bit numbers need 12 bytes, so the file must be at least 24 + 12 = 36 bytes long.
    if (bytes.size() < kDateOffset + 2 * std::size(kProfileDate))
        fail("a profile without a header");
    for (std::size_t i = 0; i < std::size(kProfileDate); ++i) {
        // High byte first: a value of 0x1234 is written as 0x12 then 0x34.
        bytes[kDateOffset + 2 * i] = std::uint8_t(kProfileDate[i] >> 8);
        bytes[kDateOffset + 2 * i + 1] = std::uint8_t(kProfileDate[i]);
    }
}

// Takes ownership of profile and always closes it. A null handle means lcms could not build the
// profile, and the run stops. The version is set before saving so the header carries it. Every
// caller uses 4.3 except gammaRgbProfile, which passes its own.
std::vector<std::uint8_t> profileBytes(cmsHPROFILE profile, double version = 4.3)
{
    if (!profile)
        fail("cannot make a profile");
    cmsSetProfileVersion(profile, version);
    cmsUInt32Number size = 0;
    // The first call, with no buffer, only reports the size. The second call fills a vector of
    // exactly that size.
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<std::uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    // The handle is closed once its bytes are saved, so callers must not use it after this call.
    cmsCloseProfile(profile);
    // The date is overwritten after saving, so the time lcms stamped never reaches a seed and
    // every run writes the same bytes.
    fixCreationDate(bytes);
    return bytes;
}

// An sRGB profile at version 4.3, used for RGB PNGs and as an engine input.
std::vector<std::uint8_t> srgbProfile() { return profileBytes(cmsCreate_sRGBProfile()); }

// Uses one tone curve of the given gamma for all three channels. The calls in this file are gamma
// 1.8 at version 2.1 and gamma 1.0 at version 4.3.
std::vector<std::uint8_t> gammaRgbProfile(double gamma, double version)
{
    cmsCIExyY white{0.3457, 0.3585, 1.0};
    cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    // The curve is freed once the profile has been built. The profile handle itself is closed by
    // profileBytes.
    cmsFreeToneCurve(curve);
    return profileBytes(profile, version);
}

// A grey profile with a 2.2 gamma curve, saved at version 4.3. It is used for grey PNGs,
// MINISBLACK TIFFs and one engine input.
std::vector<std::uint8_t> greyProfile()
{
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 2.2);
    cmsHPROFILE profile = cmsCreateGrayProfile(cmsD50_xyY(), curve);
    cmsFreeToneCurve(curve);
    return profileBytes(profile);
}

// A Lab profile built with a null white point. It appears only as a destination profile in
// displaySeeds.
std::vector<std::uint8_t> labProfile() { return profileBytes(cmsCreateLab4Profile(nullptr)); }

// An image to write: samples per pixel of 8 or 16 bits, a simple pattern.
struct Image {
    // bits is 8 or 16. samples is the number of channels per pixel.
    int width, height, samples, bits;
    std::vector<std::uint8_t> rows;  // 16-bit samples big-endian for PNG, native for TIFF

    // Fills width × height × samples values, each derived from its index and masked to the bit
    // depth. Example: a 4×3 RGB image at 16 bits has 36 samples, which take 72 bytes.
    Image(int w, int h, int s, int b, bool bigEndian) : width(w), height(h), samples(s), bits(b)
    {
        const int bytes = b / 8;
        rows.resize(std::size_t(w) * std::size_t(h) * std::size_t(s) * std::size_t(bytes));
        for (std::size_t i = 0; i < rows.size() / std::size_t(bytes); ++i) {
            // The product is computed in size_t before the shift and is then masked. At 8 bits the
            // low 8 bits are kept, at 16 bits the low 16. Index 0 gives 0 in both cases.
            const std::uint32_t v = std::uint32_t(i * 2654435761u >> 7) & (b == 8 ? 0xFFu : 0xFFFFu);
            if (bytes == 1)
                rows[i] = std::uint8_t(v);
            else if (bigEndian) {
                // High byte first, the order PNG stores 16-bit samples in. writePng passes these
                // rows straight to libpng with no byte swapping set up.
                rows[2 * i] = std::uint8_t(v >> 8);
                rows[2 * i + 1] = std::uint8_t(v);
            } else {
                // Low byte first, which is what writeTiff passes to libtiff for both of its byte
                // orders.
                rows[2 * i] = std::uint8_t(v);
                rows[2 * i + 1] = std::uint8_t(v >> 8);
            }
        }
    }
    // Rows are packed with no padding, so row y starts at y × rowBytes. Example: a 4-pixel RGB row
    // at 16 bits is 24 bytes.
    std::size_t rowBytes() const { return std::size_t(width) * std::size_t(samples) * std::size_t(bits / 8); }
};

// One row of the PNG table. colourType goes straight into IHDR, and samples must match it because
// Image sizes its rows from samples.
struct PngSeed {
    const char* name;
    int colourType;
    int samples;
    int bits;
    bool profile;
    bool interlaced;
};

// Writes a 4×3 image, or 9×3 for the wide seed, with a gAMA chunk and, when asked, an embedded
// profile.
void writePng(const fs::path& path, const PngSeed& seed)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // fail exits the program, so a null file never reaches libpng.
    if (!f)
        fail("cannot write " + path.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // If libpng hits an error, it jumps back here with a non-zero setjmp result. That must be set
    // up before any libpng call that can fail.
    if (setjmp(png_jmpbuf(png)))
        fail("libpng failed on " + path.string());
    png_init_io(png, f);
    // Only a name starting with 'w' gets 9 pixels of width, which makes the interlaced seed wider
    // than Adam7's 8-pixel pattern.
    const Image image(seed.name[0] == 'w' ? 9 : 4, 3, seed.samples, seed.bits, true);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), seed.bits, seed.colourType,
                 seed.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The palette has 256 entries, so every 8-bit index the pattern can produce is in range.
    if (seed.colourType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[256];
        for (int i = 0; i < 256; ++i)
            palette[i] = png_color{png_byte(i), png_byte(255 - i), png_byte(i * 7)};
        png_set_PLTE(png, info, palette, 256);
    }
    // Grey colour types, with or without alpha, get the grey profile; all others get sRGB. The
    // profile is stored under the name "profile" with compression type 0.
    if (seed.profile) {
        const std::vector<std::uint8_t> icc =
            seed.colourType == PNG_COLOR_TYPE_GRAY || seed.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? greyProfile()
                                                                                                   : srgbProfile();
        png_set_iCCP(png, info, "profile", 0, icc.data(), png_uint_32(icc.size()));
    }
    // A gAMA chunk is written to every PNG, whether or not it also carries a profile.
    png_set_gAMA(png, info, 1 / 2.2);
    png_write_info(png, info);
    // The row pointers point into one shared buffer. The const_cast is there only because libpng
    // takes non-const pointers.
    std::vector<png_bytep> rows(std::size_t(image.height));
    for (int y = 0; y < image.height; ++y)
        rows[std::size_t(y)] = const_cast<png_bytep>(image.rows.data()) + std::size_t(y) * image.rowBytes();
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    // Frees the write and info structs after the end chunk. The file is closed last.
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

// One row of the TIFF table. photometric, compression and orientation are libtiff tag values.
struct TiffSeed {
    const char* name;
    int photometric;
    int samples;
    int bits;
    int compression;
    bool profile;
    // Every row of the table uses 0 or 1, and a 1 goes with samples of 4 or 2.
    int extraSamples;  // 0, or 1 with EXTRASAMPLE_ASSOCALPHA
    bool tiled;
    int orientation;
    bool bigEndian;
};

void writeTiff(const fs::path& path, const TiffSeed& seed)
{
    // Mode "wb" writes a big-endian file and "wl" a little-endian one. The pixel buffers are given
    // low byte first in both cases.
    TIFF* tif = TIFFOpen(path.c_str(), seed.bigEndian ? "wb" : "wl");
    if (!tif)
        fail("cannot write " + path.string());
    // A tiled seed is 20×18, so its tiles overrun both the right and bottom edges. A strip seed is
    // 5×3.
    const Image image(seed.tiled ? 20 : 5, seed.tiled ? 18 : 3, seed.samples, seed.bits, false);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, std::uint32_t(image.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, std::uint32_t(image.height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, std::uint16_t(seed.bits));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, std::uint16_t(seed.samples));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, std::uint16_t(seed.photometric));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, std::uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(tif, TIFFTAG_COMPRESSION, std::uint16_t(seed.compression));
    TIFFSetField(tif, TIFFTAG_ORIENTATION, std::uint16_t(seed.orientation));
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, 300.0f);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, 300.0f);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, std::uint16_t(RESUNIT_INCH));
    // The horizontal predictor is set only for LZW and Deflate.
    if (seed.compression == COMPRESSION_LZW || seed.compression == COMPRESSION_ADOBE_DEFLATE)
        TIFFSetField(tif, TIFFTAG_PREDICTOR, std::uint16_t(PREDICTOR_HORIZONTAL));
    // Declares one associated-alpha channel on top of the colour channels.
    if (seed.extraSamples) {
        const std::uint16_t types[] = {EXTRASAMPLE_ASSOCALPHA};
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, std::uint16_t(1), types);
    }
    // MINISBLACK gets the grey profile. RGB gets the gamma 1.8, version 2.1 profile, not the sRGB
    // one the PNGs use.
    if (seed.profile) {
        const std::vector<std::uint8_t> icc =
            seed.photometric == PHOTOMETRIC_MINISBLACK ? greyProfile() : gammaRgbProfile(1.8, 2.1);
        TIFFSetField(tif, TIFFTAG_ICCPROFILE, std::uint32_t(icc.size()), icc.data());
    }
    // A 20×18 image makes 2×2 tiles of 16×16. For example, the tile at (16,16) holds 4×2 real
    // pixels, and the rest of it is padding.
    if (seed.tiled) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, std::uint32_t(16));
        TIFFSetField(tif, TIFFTAG_TILELENGTH, std::uint32_t(16));
        const std::size_t pixelBytes = std::size_t(seed.samples) * std::size_t(seed.bits / 8);
        std::vector<std::uint8_t> tile(16 * 16 * pixelBytes);
        for (int ty = 0; ty < image.height; ty += 16) {
            for (int tx = 0; tx < image.width; tx += 16) {
                // Clearing each tile makes its padding zero rather than pixels left over from the
                // previous tile.
                std::fill(tile.begin(), tile.end(), 0);
                for (int y = 0; y < 16 && ty + y < image.height; ++y)
                    for (int x = 0; x < 16 && tx + x < image.width; ++x)
                        std::copy_n(image.rows.data() + std::size_t(ty + y) * image.rowBytes() +
                                        std::size_t(tx + x) * pixelBytes,
                                    pixelBytes, tile.data() + (std::size_t(y) * 16 + std::size_t(x)) * pixelBytes);
                // libtiff signals a failed tile write with a negative result.
                if (TIFFWriteTile(tif, tile.data(), std::uint32_t(tx), std::uint32_t(ty), 0, 0) < 0)
                    fail("cannot write a tile of " + path.string());
            }
        }
    } else {
        // Two rows per strip, so a 3-row image gives one full strip and one short one.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, std::uint32_t(2));
        std::vector<std::uint8_t> row(image.rowBytes());
        for (int y = 0; y < image.height; ++y) {
            // Each row is copied into a scratch buffer first, so whatever libtiff does with the
            // buffer leaves image.rows as built.
            std::copy_n(image.rows.data() + std::size_t(y) * image.rowBytes(), row.size(), row.data());
            if (TIFFWriteScanline(tif, row.data(), std::uint32_t(y), 0) < 0)
                fail("cannot write a row of " + path.string());
        }
    }
    // Closing flushes the file and writes its directory; the seed is only complete after this
    // call.
    TIFFClose(tif);
}

void imageSeeds(const fs::path& dir)
{
    // Eleven PNGs: RGB, grey and alpha at 8 and 16 bits, two with profiles, one interlaced and one
    // with a palette.
    const PngSeed pngs[] = {
        {"rgb8.png", PNG_COLOR_TYPE_RGB, 3, 8, false, false},
        {"rgb16.png", PNG_COLOR_TYPE_RGB, 3, 16, false, false},
        {"grey8.png", PNG_COLOR_TYPE_GRAY, 1, 8, false, false},
        {"grey16.png", PNG_COLOR_TYPE_GRAY, 1, 16, false, false},
        {"rgba8.png", PNG_COLOR_TYPE_RGB_ALPHA, 4, 8, false, false},
        {"rgba16.png", PNG_COLOR_TYPE_RGB_ALPHA, 4, 16, false, false},
        {"greyalpha8.png", PNG_COLOR_TYPE_GRAY_ALPHA, 2, 8, false, false},
        {"rgb8-icc.png", PNG_COLOR_TYPE_RGB, 3, 8, true, false},
        {"grey16-icc.png", PNG_COLOR_TYPE_GRAY, 1, 16, true, false},
        {"wide-rgb8-interlaced.png", PNG_COLOR_TYPE_RGB, 3, 8, false, true},
        {"palette8.png", PNG_COLOR_TYPE_PALETTE, 1, 8, false, false},
    };
    for (const PngSeed& seed : pngs)
        writePng(dir / seed.name, seed);

    // Eleven TIFFs covering the compressions, one tiled and one bottom-right orientation.
    // grey16-be and rgb8-botright are the only big-endian files.
    const TiffSeed tiffs[] = {
        {"rgb8.tif", PHOTOMETRIC_RGB, 3, 8, COMPRESSION_NONE, false, 0, false, ORIENTATION_TOPLEFT, false},
        {"rgb16-lzw.tif", PHOTOMETRIC_RGB, 3, 16, COMPRESSION_LZW, false, 0, false, ORIENTATION_TOPLEFT, false},
        {"grey8-deflate.tif", PHOTOMETRIC_MINISBLACK, 1, 8, COMPRESSION_ADOBE_DEFLATE, false, 0, false,
         ORIENTATION_TOPLEFT, false},
        {"grey16-be.tif", PHOTOMETRIC_MINISBLACK, 1, 16, COMPRESSION_NONE, false, 0, false, ORIENTATION_TOPLEFT, true},
        {"rgba8-packbits.tif", PHOTOMETRIC_RGB, 4, 8, COMPRESSION_PACKBITS, false, 1, false, ORIENTATION_TOPLEFT,
         false},
        {"rgba16.tif", PHOTOMETRIC_RGB, 4, 16, COMPRESSION_NONE, false, 1, false, ORIENTATION_TOPLEFT, false},
        {"greyalpha8.tif", PHOTOMETRIC_MINISBLACK, 2, 8, COMPRESSION_NONE, false, 1, false, ORIENTATION_TOPLEFT, false},
        {"rgb8-icc.tif", PHOTOMETRIC_RGB, 3, 8, COMPRESSION_LZW, true, 0, false, ORIENTATION_TOPLEFT, false},
        {"grey8-icc.tif", PHOTOMETRIC_MINISBLACK, 1, 8, COMPRESSION_NONE, true, 0, false, ORIENTATION_TOPLEFT, false},
        {"rgb8-tiled.tif", PHOTOMETRIC_RGB, 3, 8, COMPRESSION_ADOBE_DEFLATE, false, 0, true, ORIENTATION_TOPLEFT,
         false},
        {"rgb8-botright.tif", PHOTOMETRIC_RGB, 3, 8, COMPRESSION_NONE, false, 0, false, ORIENTATION_BOTRIGHT, true},
    };
    for (const TiffSeed& seed : tiffs)
        writeTiff(dir / seed.name, seed);
}

// Registry texts: a plain install file, one value of each data form, edge cases, and a file with
// the older header.
void regSeeds(const fs::path& dir)
{
    // The header line is followed by a blank line, as in the other registry texts except
    // regedit4.reg.
    const char* header = "Windows Registry Editor Version 5.00\n\n";
    writeText(dir / "install.reg",
              std::string(header) +
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\ovbrevinor3.exe]\n"
                  "@=\"/usr/bin/ovbrevinor3\"\n\"Path\"=\"/usr/bin/\"\n\n"
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Orvel Works\\Orvel Brevinor 3]\n"
                  "\"InstallPath\"=\"/usr/share/orvelbrevinor3/\"\n");
    // Covers a DWORD, binary data containing a zero, a list, an expandable string, a 2-byte
    // hex(4), empty binary data, escaped quotes and backslashes, and the default value "@".
    writeText(dir / "types.reg", std::string(header) + "[HKEY_CURRENT_USER\\Software\\Orvel Works\\Test]\n"
                                                       "\"Count\"=dword:0000002a\n"
                                                       "\"Blob\"=hex:01,02,ff,00,41\n"
                                                       "\"List\"=hex(7):61,00,62,63,00,00\n"
                                                       "\"Expand\"=hex(2):25,00\n"
                                                       "\"Short\"=hex(4):01,02\n"
                                                       "\"Empty\"=hex:\n"
                                                       "\"Quoted \\\"name\\\"\"=\"back\\\\slash \\\"quote\\\"\"\n"
                                                       "@=\"default\"\n");
    // Covers a comment, a hex value continued over lines (one ending in CRLF), a deleted key, a
    // deleted value, the same key again in lower case, a line with no "=", and a root with an
    // empty sub-key.
    writeText(dir / "continued.reg", std::string(header) + "; a comment\n"
                                                           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\n"
                                                           "\"Long\"=hex:00,01,02,03,04,05,06,07,\\\n"
                                                           "  08,09,0a,0b,\\\r\n"
                                                           "  0c\n"
                                                           "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Gone]\n"
                                                           "\"Deleted\"=-\n"
                                                           "[hkey_local_machine\\software\\a]\n"
                                                           "\"long\"=dword:ffffffff\n"
                                                           "\"NoSection\"\n"
                                                           "[HKEY_CURRENT_USER\\]\n"
                                                           "\"x\"=\"y\"\n");
    // The older header with CRLF line ends throughout.
    writeText(dir / "regedit4.reg", "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\B]\r\n\"Name\"=\"Value\"\r\n");
}

// Parameter texts: each line is a key and a number, blank lines are allowed, and "#" starts a
// comment.
void paramsSeeds(const fs::path& dir)
{
    // One line for each of the 20 keys.
    writeText(dir / "all.txt",
              "# every parameter\n"
              "omd_ 0\nscs_ 1\nbvsz 37.5\nftbt 0.25\ndtk_ 0.5\ndtbt 1\ndtlg 0.2\ndtsm 0\ndtth 0.1\n"
              "lk__ 1\nlb__ 0\nsat_ 1\nstbt 1\ndmd_ 3\ndinv 1\ndk__ 0.8\ndbrv 0.3\ndt__ 10\nds__ 0.2\neftn 0\n");
    // Includes the largest finite double, the smallest normal double negated, both int limits, a
    // negative zero, a blank line, an indented comment, a hex float and a CRLF line end.
    writeText(dir / "extremes.txt", "bvsz 1.7976931348623157e+308\nlb__ -2.2250738585072014e-308\ndmd_ -2147483648\n"
                                    "dinv 2147483647\nsat_ -0\n\n  \t# indented comment\ndk__ 0x1p-3\r\n");
    // A key given twice. Items apply in order, so the later value wins.
    writeText(dir / "repeated.txt", "bvsz 1\nbvsz 2\nomd_ 2\n");
    // A key with no value and an unknown key, so the parser rejects this text.
    writeText(dir / "bad.txt", "bvsz\nzzzz 1\n");
}

// Layout: type, six fixed bytes, scale and passed; then, for the source and then the destination
// profile, a 4-byte little-endian length followed by the profile's bytes; then 96 more bytes.
void iccInput(const fs::path& path, std::uint8_t type, std::uint8_t scale, std::uint8_t passed,
              const std::vector<std::uint8_t>& src, const std::vector<std::uint8_t>& dst)
{
    std::vector<std::uint8_t> bytes{type, 7, 5, 3, 9, 6, 4, scale, passed};
    // An empty vector writes a length of zero and no profile bytes.
    for (const std::vector<std::uint8_t>* profile : {&src, &dst}) {
        const std::uint32_t n = std::uint32_t(profile->size());
        for (int i = 0; i < 4; ++i)
            bytes.push_back(std::uint8_t(n >> (8 * i)));
        bytes.insert(bytes.end(), profile->begin(), profile->end());
    }
    // The trailing bytes are i×37+11 truncated to 8 bits: 11, 48, 85 and so on, wrapping at 256.
    for (int i = 0; i < 96; ++i)
        bytes.push_back(std::uint8_t(i * 37 + 11));
    writeBytes(path, bytes);
}

// Seven engine inputs mixing real profiles, an empty source, an empty destination, and no profiles
// at all.
void displaySeeds(const fs::path& dir)
{
    // Each profile is built once here and then reused across the inputs.
    const std::vector<std::uint8_t> srgb = srgbProfile();
    const std::vector<std::uint8_t> gamma = gammaRgbProfile(1.8, 2.1);
    const std::vector<std::uint8_t> linear = gammaRgbProfile(1.0, 4.3);
    iccInput(dir / "srgb-to-gamma18-rgb8", 0, 0, 3, srgb, gamma);
    iccInput(dir / "gamma18-to-srgb-rgb16", 1, 0, 3, gamma, srgb);
    iccInput(dir / "linear-source-rgb8-half", 0, 3, 1, linear, {});
    iccInput(dir / "grey-source-rgb16", 1, 0, 1, greyProfile(), {});
    iccInput(dir / "lab-destination-rgb8", 0, 5, 2, {}, labProfile());
    iccInput(dir / "no-profiles-rgb16-double", 1, 5, 0, {}, {});
    iccInput(dir / "empty-source-xrgb8", 4, 0, 3, {}, srgb);
}

// Eight files, job-0 to job-7.
void filterSeeds(const fs::path& dir)
{
    // The harness reads these through libFuzzer's data provider: any bytes make a job.
    std::uint32_t state = 12345;
    // File n holds 64 + 96n bytes, from 64 up to 736.
    for (int n = 0; n < 8; ++n) {
        std::vector<std::uint8_t> bytes(std::size_t(64 + 96 * n));
        for (std::uint8_t& b : bytes) {
            // One state runs across all the files, so each file continues the sequence where the
            // previous one stopped. Its fixed start makes every run write the same bytes.
            state = state * 1664525u + 1013904223u;
            // Each byte is the top 8 bits of the state.
            b = std::uint8_t(state >> 24);
        }
        writeBytes(dir / ("job-" + std::to_string(n)), bytes);
    }
}

// Preset files of three format generations, plus an old version number and a truncated document.
void presetSeeds(const fs::path& dir)
{
    // The shared prologue and closing; format1, refused and broken do not use both.
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n<OrvelWorks>\n";
    const std::string tail = "</OrvelWorks>\n</root>\n";
    // Covers entity escapes, out-of-range and "nan" values, an empty value, a negative zero, and a
    // second preset with no Parameters element.
    writeText(dir / "format3.ovp",
              head +
                  "<OrvelBrevinor Version=\"3.0.2\">\n"
                  "<My__Look NAME=\"My  Look\" AUTHOR=\"A &amp; B\" AuthorID=\"7\" WEBURL=\"http://x/\" "
                  "DESCRIPTION=\"line&#10;two\" SEQNUM=\"3\" Mod=\"1\" THUMBURL=\"t.png\" "
                  "CreationDate=\"2026-12-13\" GoodFor=\"Portraits\" AlsoGoodFor=\"Animals, Pets\" MyRating=\"4\" "
                  "SharedRating=\"-1\" CATEGORY=\"MyOrvel\">\n"
                  "<Parameters Output_Mode=\"1000\" Colorspace=\"1000\" Brevinor_Size=\"700\" "
                  "Feature_Boost=\"2500\" Details_Strength=\"1e400\" Details_Boost=\"nan\" Details_Size=\"200\" "
                  "Remove_Small=\"\" Remove_Weak=\"100\" Brightness=\"-0\" Constrast=\"1400\" "
                  "Saturation=\"1600\" Saturation_Boost=\"1200\" Edge_Type=\"2000\" Inverse_Edge_Color=\"999\" "
                  "Edge_Strength=\"1.5e3\" Brevinor_Edge=\"400\" Reduce_Weak=\"25000\" Reduce_Small=\"300\" "
                  "Fatten_Edge=\"1500\"/>\n"
                  "</My__Look>\n<Second NAME=\"Second\"/>\n</OrvelBrevinor>\n" +
                  tail);
    // Version-2 presets keep their parameters as attributes of the preset element itself, and one
    // preset sits inside a nested element.
    writeText(dir / "format2.ovp", head +
                                       "<OrvelBrevinor Version=\"2.1\">\n"
                                       "<Old_Style AUTHOR=\"Orvel\" DESCRIPTION=\"two\" Mod=\"0\" OMD=\"0\" "
                                       "SCS=\"1000\" BVSZ=\"800\" FTBT=\"0\" DTK=\"500\" DMD=\"3000\" "
                                       "DINV=\"1000\" DK=\"1000\" EFTN=\"2000\"/>\n"
                                       "<Nested><Inner_Preset BVSZ=\"100\"/></Nested>\n</OrvelBrevinor>\n" +
                                       tail);
    // A version-1 file with no XML declaration, holding fractional values.
    writeText(dir / "format1.ovp", "<OrvelBrevinor Version=\"1\"><First_One AUTHOR=\"x\" BVSZ=\"0.8\" "
                                   "DK=\"1\" DMD=\"2\" LB=\"-0.5\" LK=\"1.2\"/></OrvelBrevinor>\n");
    // Version "0.9" is older than every version the other seeds use.
    writeText(dir / "refused.ovp", "<OrvelBrevinor Version=\"0.9\"><P/></OrvelBrevinor>");
    // Ends inside open elements, so the XML is cut off.
    writeText(dir / "broken.ovp", head + "<OrvelBrevinor Version=\"3\"><A NAME=\"a\"><Parameters BVSZ=\"1\">");
}

// Update descriptions: valid, missing the link, a different root element, and missing the version.
void updateSeeds(const fs::path& dir)
{
    // Spaces around the version and the installer address exercise the trimming the update fuzzer
    // checks.
    writeText(dir / "valid.xml", "<?xml version=\"1.0\"?>\n<OrvelBrevinor>\n  <version> 3.0.3 </version>\n"
                                 "  <link win_setup=\" https://example.invalid/setup.exe \" "
                                 "sha256=\"00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff\"/>\n"
                                 "  <notes>Fixes &amp; more</notes>\n</OrvelBrevinor>\n");
    writeText(dir / "no-link.xml", "<OrvelBrevinor><version>3.1</version><notes>n</notes></OrvelBrevinor>");
    // A root of another name, for the wrong-product outcome.
    writeText(dir / "other-product.xml", "<OrvelFlattener><version>1.0</version></OrvelFlattener>");
    writeText(dir / "no-version.xml", "<OrvelBrevinor><link win_setup=\"x\"/></OrvelBrevinor>");
}

}  // namespace

// Writes each harness's seeds into its own folder under the given root.
int main(int argc, char** argv)
{
    // Exactly one argument is accepted: the corpus root.
    if (argc != 2)
        fail("usage: fuzz_seed_corpus CORPUS_FOLDER");
    const fs::path root = argv[1];
    // Each folder name is paired with the function that fills it.
    const struct {
        const char* harness;
        void (*write)(const fs::path&);
    } corpora[] = {{"fuzz_image_load", imageSeeds},         {"fuzz_reg_text", regSeeds},
                   {"fuzz_params_text", paramsSeeds},       {"fuzz_display_icc", displaySeeds},
                   {"fuzz_filter_export", filterSeeds},     {"fuzz_preset_file", presetSeeds},
                   {"fuzz_update_description", updateSeeds}};
    for (const auto& corpus : corpora) {
        // Creating a folder that already exists is not an error. Files are overwritten, and files
        // this run does not write are left in place.
        fs::create_directories(root / corpus.harness);
        corpus.write(root / corpus.harness);
    }
    return 0;
}
