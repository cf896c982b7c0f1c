/*
 * Writes the PNG and TIFF fixtures that the metadata tests save over, and reads their metadata
 * back in forms a test can compare. The PNG side goes through libpng, plus a raw chunk walk that
 * also sees chunks libpng would not report. The TIFF side writes through libtiff and then patches
 * the written bytes through ClassicTiff, because libtiff cannot store IPTC the way the fixture
 * needs. storedTiffEntry uses the same raw view to show an entry exactly as it stands on disk.
 * tiffMetadata flattens each value to text, so a whole file compares as one map.
 */
#include "MetadataFixtures.h"

#include "RawImage.h"

#include <png.h>
#include <tiffio.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <stdexcept>

namespace ovtest {

const char* const kFixtureXmp =
    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
    "<rdf:Description xmlns:dc=\"http://purl.org/dc/elements/1.1/\" dc:creator=\"A. Photographer\"/>"
    "</rdf:RDF></x:xmpmeta>";

namespace {

// A minimal EXIF block (little-endian TIFF structure) with one ASCII entry, Artist.
std::vector<uint8_t> exifBlock()
{
    // Offsets in this block count from its first byte, the 'I' 'I' header. The eight text bytes
    // appended below are where the fixed part points.
    std::vector<uint8_t> b = {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x3B, 0x01, 2, 0, 8, 0, 0, 0, 26, 0, 0, 0, 0, 0, 0, 0};
    for (const char c : std::string("Ansel A.\0", 8))
        b.push_back(uint8_t(c));
    return b;
}

const RawImage& fixtureImage()
{
    // Built once and shared, so every PNG fixture carries the same samples.
    static const RawImage image = makeImage(24, 16, 3, 0, 8, 5);
    return image;
}

// The bytes of a classic TIFF, its numbers read and written in the file's byte order.
struct ClassicTiff {
    // Kept whole, so patches made through setNumber can be written back with writeBytes.
    std::vector<uint8_t> bytes;

    bool bigEndian() const { return bytes.at(0) == 'M'; }

    // Reads an n-byte unsigned number starting at at, most significant byte first in the result.
    // For little-endian bytes 08 00 00 00 with n = 4, it reads byte 3 first and ends with 8.
    // bytes.at throws on a position past the end instead of reading garbage.
    uint32_t number(size_t at, int n) const
    {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v = v << 8 | bytes.at(at + size_t(bigEndian() ? i : n - 1 - i));
        return v;
    }

    // The mirror of number: byte i of v, counted from the low end, goes to at + i in a
    // little-endian file and to at + n - 1 - i in a big-endian one.
    void setNumber(size_t at, int n, uint32_t v)
    {
        for (int i = 0; i < n; ++i)
            bytes.at(at + size_t(bigEndian() ? n - 1 - i : i)) = uint8_t(v >> (8 * i));
    }

    // The position of the first directory's entry for tag; 0 when there is none.
    size_t entry(uint16_t tag) const
    {
        // The classic header keeps the first directory's offset at byte 4. The directory opens
        // with a 2-byte entry count, followed by 12-byte entries whose first two bytes are the
        // tag.
        const size_t directory = number(4, 4);
        const uint32_t entries = number(directory, 2);
        for (uint32_t i = 0; i < entries; ++i)
            if (number(directory + 2 + 12 * i, 2) == tag)
                return directory + 2 + 12 * i;
        // The header fills offset 0, so 0 can never be a real entry's position.
        return 0;
    }
};

// A long value's size and FNV-1a hash, short enough for a failure's message.
std::string digest(const std::string& bytes)
{
    // The 64-bit FNV offset basis and, below, the FNV prime.
    uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes)
        hash = (hash ^ uint8_t(c)) * 1099511628211ull;
    char text[64];
    std::snprintf(text, sizeof text, "%zu bytes, %016llx", bytes.size(), static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace

void writePngWithMetadata(const std::string& path)
{
    const RawImage& image = fixtureImage();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot write " + path);
    // No error handler is installed and there is no setjmp. A libpng error here therefore follows
    // libpng's default handling rather than a thrown exception.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_text texts[3] = {};
    texts[0].compression = PNG_TEXT_COMPRESSION_NONE;
    texts[0].key = const_cast<char*>("Copyright");
    texts[0].text = const_cast<char*>("(c) 2024 A. Photographer");
    texts[1].compression = PNG_TEXT_COMPRESSION_zTXt;
    texts[1].key = const_cast<char*>("Description");
    texts[1].text = const_cast<char*>("Harbour at dawn, long exposure");
    texts[2].compression = PNG_ITXT_COMPRESSION_NONE;
    texts[2].key = const_cast<char*>("XML:com.adobe.xmp");
    texts[2].text = const_cast<char*>(kFixtureXmp);
    texts[2].lang = const_cast<char*>("");
    texts[2].lang_key = const_cast<char*>("");
    png_set_text(png, info, texts, 3);
    png_time time{2024, 5, 17, 6, 30, 0};
    png_set_tIME(png, info, &time);
    png_set_pHYs(png, info, 11811, 11811, PNG_RESOLUTION_METER);
    png_set_gAMA_fixed(png, info, 45455);
    png_set_cHRM_fixed(png, info, 31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000);
    png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    std::vector<uint8_t> exif = exifBlock();
    png_set_eXIf_1(png, info, png_uint_32(exif.size()), exif.data());
    // The fourth letter's case is the PNG safe-to-copy bit. The lowercase 't' in "prVt" marks it
    // safe to copy, and "prVT" is not.
    png_unknown_chunk unknown[2] = {};
    std::memcpy(unknown[0].name, "prVt", 5);
    unknown[0].data = reinterpret_cast<png_bytep>(const_cast<char*>("safe to copy"));
    unknown[0].size = 12;
    unknown[0].location = PNG_AFTER_IDAT;
    std::memcpy(unknown[1].name, "prVT", 5);
    unknown[1].data = reinterpret_cast<png_bytep>(const_cast<char*>("old samples"));
    unknown[1].size = 11;
    unknown[1].location = PNG_HAVE_IHDR;
    // Without PNG_HANDLE_CHUNK_ALWAYS, libpng would not write the unknown private chunks set just
    // below.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_ALWAYS, nullptr, 0);
    png_set_unknown_chunks(png, info, unknown, 2);
    png_write_info(png, info);
    // Rows go out one at a time, as 8-bit RGB, from the fixture's wider samples.
    std::vector<uint8_t> row(size_t(image.width) * 3);
    for (int y = 0; y < image.height; ++y) {
        for (int i = 0; i < image.width * 3; ++i)
            row[size_t(i)] = uint8_t(image.samples[size_t(y) * image.width * 3 + i]);
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// The raw walk starts at byte 8, just past the PNG signature. Each chunk is a 4-byte big-endian
// length, a 4-byte type, the data, and a 4-byte CRC, so it takes 12 + length bytes. A chunk that
// runs past the end stops the walk. A repeated type keeps only its last data.
std::map<std::string, std::string> pngAncillaryChunks(const std::string& path)
{
    const std::vector<uint8_t> bytes = readBytes(path);
    std::map<std::string, std::string> chunks;
    for (size_t at = 8; at + 12 <= bytes.size();) {
        const uint32_t length =
            uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
        const std::string type(bytes.begin() + long(at) + 4, bytes.begin() + long(at) + 8);
        if (at + 12 + length > bytes.size())
            break;
        // A lowercase first letter (bit 0x20) marks an ancillary chunk, so IHDR, IDAT and IEND
        // never enter the map.
        if (type[0] & 0x20)
            chunks[type] = std::string(bytes.begin() + long(at) + 8, bytes.begin() + long(at) + 8 + length);
        at += 12 + length;
    }
    return chunks;
}

std::map<std::string, std::string> pngMetadata(const std::string& path)
{
    std::map<std::string, std::string> m;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return m;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    // Reads the whole file, so text and other chunks after the image data are seen as well. The
    // fixture yields nine entries: three texts and six chunk keys.
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_textp texts = nullptr;
    const int count = png_get_text(png, info, &texts, nullptr);
    for (int i = 0; i < count; ++i)
        m[texts[i].key] = texts[i].text;
    png_timep time = nullptr;
    if (png_get_tIME(png, info, &time))
        m["tIME"] = std::to_string(time->year) + "-" + std::to_string(time->month) + "-" + std::to_string(time->day);
    png_uint_32 x = 0, y = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &x, &y, &unit))
        m["pHYs"] = std::to_string(x) + "x" + std::to_string(y) + "/" + std::to_string(unit);
    png_fixed_point gamma = 0;
    if (png_get_gAMA_fixed(png, info, &gamma))
        m["gAMA"] = std::to_string(gamma);
    png_fixed_point c[8] = {};
    // Only the white point's x and y and the last value are kept, which is enough to notice a
    // changed cHRM.
    if (png_get_cHRM_fixed(png, info, &c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]))
        m["cHRM"] = std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[7]);
    int intent = 0;
    if (png_get_sRGB(png, info, &intent))
        m["sRGB"] = std::to_string(intent);
    png_uint_32 exifSize = 0;
    png_bytep exif = nullptr;
    if (png_get_eXIf_1(png, info, &exifSize, &exif))
        m["eXIf"] = std::string(reinterpret_cast<const char*>(exif), exifSize);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return m;
}

// Each IPTC dataset is 0x1C, record 2, its number, a 2-byte big-endian length, then the value.
// Here that is 7 + 20 + 20 = 47 bytes, padded to 48, which is 12 LONGs.
std::string fixtureIptc()
{
    std::string stream;
    auto dataSet = [&](char number, const std::string& value) {
        stream += {0x1C, 2, number, char(value.size() >> 8), char(value.size() & 0xFF)};
        stream += value;
    };
    dataSet(0, std::string("\0\4", 2));
    dataSet(80, "A. Photographer");
    dataSet(120, "Harbour at dawn");
    stream.resize((stream.size() + 3) / 4 * 4, '\0');
    return stream;
}

void writeTiffWithMetadata(const std::string& path, const TiffFixture& fixture)
{
    const RawImage image = makeImage(24, 16, 3, 0, fixture.bits, 5);
    // "b" asks libtiff for big-endian and "l" for little-endian byte order.
    TIFF* tif = TIFFOpen(path.c_str(), fixture.bigEndian ? "wb" : "wl");
    if (!tif)
        throw std::runtime_error("cannot write " + path);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(image.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(image.height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, fixture.bits);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tif, TIFFTAG_IMAGEDESCRIPTION, "Harbour at dawn, long exposure");
    TIFFSetField(tif, TIFFTAG_ARTIST, "A. Photographer");
    TIFFSetField(tif, TIFFTAG_COPYRIGHT, "(c) 2024 A. Photographer");
    TIFFSetField(tif, TIFFTAG_DATETIME, "2024:05:17 06:30:00");
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, 300.0);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, 240.0);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    const std::vector<uint8_t> profile = srgbProfile();
    TIFFSetField(tif, TIFFTAG_ICCPROFILE, uint32_t(profile.size()), profile.data());
    TIFFSetField(tif, TIFFTAG_XMLPACKET, uint32_t(std::strlen(kFixtureXmp)), kFixtureXmp);
    const std::string iptc = fixtureIptc();
    TIFFSetField(tif, TIFFTAG_RICHTIFFIPTC, uint32_t(iptc.size()), iptc.data());
    // Zero placeholders reserve the two pointer entries in the first directory. The real offsets
    // are known only after the custom directories are written, and are set further down.
    TIFFSetField(tif, TIFFTAG_EXIFIFD, uint64_t(0));
    TIFFSetField(tif, TIFFTAG_GPSIFD, uint64_t(0));
    // Each sample takes bits / 8 bytes: a 24-pixel row is 72 bytes at 8 bits and 144 bytes at 16.
    std::vector<uint8_t> row(size_t(image.width) * 3 * size_t(fixture.bits / 8));
    for (int y = 0; y < image.height; ++y) {
        for (int i = 0; i < image.width * 3; ++i) {
            const uint16_t v = image.samples[size_t(y) * image.width * 3 + i];
            if (fixture.bits == 8)
                row[size_t(i)] = uint8_t(v);
            else
                std::memcpy(&row[2 * size_t(i)], &v, 2);  // libtiff takes host order
        }
        TIFFWriteScanline(tif, row.data(), uint32_t(y), 0);
    }
    // Writes the image's directory first. The EXIF and GPS directories then follow, leaving the
    // file with one page, which SetUp checks as "pages" equal to "1".
    TIFFWriteDirectory(tif);
    // The EXIF and GPS directories, then the image's directory again with the pointers to them.
    TIFFCreateEXIFDirectory(tif);
    TIFFSetField(tif, EXIFTAG_EXPOSURETIME, 30.0);
    const uint16_t iso[1] = {100};
    TIFFSetField(tif, EXIFTAG_ISOSPEEDRATINGS, 1, iso);
    TIFFSetField(tif, EXIFTAG_DATETIMEORIGINAL, "2024:05:17 06:29:30");
    TIFFSetField(tif, EXIFTAG_USERCOMMENT, 16, "ASCII\0\0\0tripod ");
    uint64_t exif = 0;
    TIFFWriteCustomDirectory(tif, &exif);
    TIFFFreeDirectory(tif);  // which TIFFCreateGPSDirectory does not
    TIFFCreateGPSDirectory(tif);
    const uint8_t version[4] = {2, 3, 0, 0};
    TIFFSetField(tif, GPSTAG_VERSIONID, version);
    TIFFSetField(tif, GPSTAG_LATITUDEREF, "N");
    const double latitude[3] = {35, 39, 29.5};
    TIFFSetField(tif, GPSTAG_LATITUDE, latitude);
    TIFFSetField(tif, GPSTAG_ALTITUDE, 40.5);
    uint64_t gps = 0;
    TIFFWriteCustomDirectory(tif, &gps);
    // Returns to the image's directory so the rewrite replaces it with the real EXIF and GPS
    // offsets, instead of adding a page.
    TIFFSetDirectory(tif, 0);
    TIFFSetField(tif, TIFFTAG_EXIFIFD, exif);
    TIFFSetField(tif, TIFFTAG_GPSIFD, gps);
    TIFFRewriteDirectory(tif);
    TIFFClose(tif);

    // libtiff writes IPTC as UNDEFINED; stored as LONG the same bytes count in fours.
    ClassicTiff file{readBytes(path)};
    // Only the entry's type and count change here; the value's bytes stay where libtiff put them,
    // in stream order.
    const size_t entry = file.entry(TIFFTAG_RICHTIFFIPTC);
    if (entry == 0 || file.number(entry + 2, 2) != TIFF_UNDEFINED)
        throw std::runtime_error("no IPTC entry in " + path);
    file.setNumber(entry + 2, 2, TIFF_LONG);
    // The count goes from bytes to LONGs, for example 48 becomes 12, so the stored size stays 48
    // bytes.
    file.setNumber(entry + 4, 4, file.number(entry + 4, 4) / 4);
    writeBytes(path, file.bytes);
}

StoredTiffEntry storedTiffEntry(const std::string& path, uint16_t tag)
{
    const ClassicTiff file{readBytes(path)};
    const size_t entry = file.entry(tag);
    if (entry == 0)
        return {};
    const uint16_t type = uint16_t(file.number(entry + 2, 2));
    // Bytes per value, indexed by TIFF type number, from BYTE (1) to DOUBLE (12). An unknown type
    // counts as 0 bytes and gives an empty value.
    const size_t sizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
    const size_t bytes = (type < std::size(sizes) ? sizes[type] : 0) * file.number(entry + 4, 4);
    // A value of four bytes or fewer sits inside the entry itself; a longer one lives at the
    // offset the entry holds. The 48-byte IPTC value is therefore read from its offset.
    const size_t at = bytes <= 4 ? entry + 8 : file.number(entry + 8, 4);
    if (at + bytes > file.bytes.size())
        throw std::runtime_error("entry past the end of " + path);
    return {type, std::vector<uint8_t>(file.bytes.begin() + long(at), file.bytes.begin() + long(at + bytes))};
}

std::map<std::string, std::string> tiffMetadata(const std::string& path)
{
    std::map<std::string, std::string> m;
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (!tif)
        return m;
    // The map comes to 16 entries for the fixture: pages, four texts, Resolution, ICC, XMP, IPTC,
    // four EXIF fields and three GPS fields.
    m["pages"] = std::to_string(TIFFNumberOfDirectories(tif));
    const std::pair<const char*, uint32_t> texts[] = {{"ImageDescription", TIFFTAG_IMAGEDESCRIPTION},
                                                      {"Artist", TIFFTAG_ARTIST},
                                                      {"Copyright", TIFFTAG_COPYRIGHT},
                                                      {"DateTime", TIFFTAG_DATETIME}};
    for (const auto& [name, tag] : texts) {
        const char* text = nullptr;
        if (TIFFGetField(tif, tag, &text) && text)
            m[name] = text;
    }
    float x = 0, y = 0;
    uint16_t unit = 0;
    if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &x) && TIFFGetField(tif, TIFFTAG_YRESOLUTION, &y) &&
        TIFFGetField(tif, TIFFTAG_RESOLUTIONUNIT, &unit))
        m["Resolution"] = std::to_string(x) + "x" + std::to_string(y) + "/" + std::to_string(unit);
    uint32_t size = 0;
    const char* bytes = nullptr;
    if (TIFFGetField(tif, TIFFTAG_ICCPROFILE, &size, &bytes))
        m["ICC"] = digest(std::string(bytes, size));
    if (TIFFGetField(tif, TIFFTAG_XMLPACKET, &size, &bytes))
        m["XMP"] = std::string(bytes, size);
    if (TIFFGetField(tif, TIFFTAG_RICHTIFFIPTC, &size, &bytes))
        m["IPTC"] = std::string(bytes, size);
    toff_t exif = 0;
    toff_t gps = 0;
    // This is read before TIFFReadEXIFDirectory. After that call, the current directory is the
    // EXIF one, and the image directory's GPS pointer can no longer be read.
    const bool hasGps = TIFFGetField(tif, TIFFTAG_GPSIFD, &gps);
    if (TIFFGetField(tif, TIFFTAG_EXIFIFD, &exif) && TIFFReadEXIFDirectory(tif, exif)) {
        float exposure = 0;  // libtiff hands EXIF's single rationals out as float
        if (TIFFGetField(tif, EXIFTAG_EXPOSURETIME, &exposure))
            m["ExposureTime"] = std::to_string(exposure);
        uint16_t count = 0;
        const uint16_t* iso = nullptr;
        if (TIFFGetField(tif, EXIFTAG_ISOSPEEDRATINGS, &count, &iso) && count > 0)
            m["ISO"] = std::to_string(iso[0]);
        const char* taken = nullptr;
        if (TIFFGetField(tif, EXIFTAG_DATETIMEORIGINAL, &taken) && taken)
            m["DateTimeOriginal"] = taken;
        const char* comment = nullptr;
        uint16_t commentSize = 0;
        if (TIFFGetField(tif, EXIFTAG_USERCOMMENT, &commentSize, &comment))
            m["UserComment"] = std::string(comment, commentSize);
    }
    if (hasGps && TIFFReadGPSDirectory(tif, gps)) {
        const char* ref = nullptr;
        if (TIFFGetField(tif, GPSTAG_LATITUDEREF, &ref) && ref)
            m["GPSLatitudeRef"] = ref;
        const double* latitude = nullptr;
        if (TIFFGetField(tif, GPSTAG_LATITUDE, &latitude) && latitude)
            m["GPSLatitude"] =
                std::to_string(latitude[0]) + " " + std::to_string(latitude[1]) + " " + std::to_string(latitude[2]);
        double altitude = 0;
        if (TIFFGetField(tif, GPSTAG_ALTITUDE, &altitude))
            m["GPSAltitude"] = std::to_string(altitude);
    }
    TIFFClose(tif);
    return m;
}

}  // namespace ovtest
