// Image files that carry what a photographer's file carries besides its pixels, written with
// libpng and libtiff directly, and that metadata read back the same way.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ovtest {

// The PNG fixture: an 8-bit RGB image with tEXt (Copyright), zTXt (Description), iTXt (XMP),
// tIME, pHYs, gAMA, cHRM, sRGB, eXIf, a private chunk marked safe to copy ("prVt", after the image
// data) and one that is not ("prVT"), which a save drops.
void writePngWithMetadata(const std::string& path);

// The ancillary chunks of a PNG file as type -> data, each type once (the fixture holds one of each).
std::map<std::string, std::string> pngAncillaryChunks(const std::string& path);
// The same read through libpng: texts by key, and "tIME", "pHYs", "gAMA", "cHRM", "sRGB", "eXIf".
std::map<std::string, std::string> pngMetadata(const std::string& path);

struct TiffFixture {
    int bits = 8;
    bool bigEndian = false;
};

// The TIFF fixture: an RGB image with ImageDescription, Artist, Copyright, DateTime, resolution,
// an ICC profile, XMP, IPTC stored as LONG (as many writers store it), an EXIF directory (exposure
// time, ISO, date of capture, user comment) and a GPS directory (latitude, altitude).
void writeTiffWithMetadata(const std::string& path, const TiffFixture& fixture = {});
// The fields above as name -> value text, read through libtiff; "pages" counts the directories.
// libtiff hands IPTC stored as LONG out as numbers in the host's byte order: from a file of the
// other byte order, its "IPTC" is every four bytes turned round.
std::map<std::string, std::string> tiffMetadata(const std::string& path);

// The type and the value bytes, as they stand in the file, of an entry of a classic TIFF's first
// directory; type 0 when there is no such entry.
struct StoredTiffEntry {
    uint16_t type = 0;
    std::vector<uint8_t> bytes;
};
StoredTiffEntry storedTiffEntry(const std::string& path, uint16_t tag);

extern const char* const kFixtureXmp;
// The fixture's IPTC stream (record version, by-line, caption), padded to whole LONGs.
std::string fixtureIptc();

}  // namespace ovtest
