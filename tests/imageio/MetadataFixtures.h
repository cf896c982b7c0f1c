// Image files that carry what a photographer's file carries besides its pixels, written with
// libpng and libtiff directly, and that metadata read back the same way.
#pragma once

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

// The TIFF fixture: an 8-bit RGB image with ImageDescription, Artist, Copyright, DateTime,
// resolution, XMP and an EXIF directory (exposure time, ISO, date of capture, user comment).
void writeTiffWithMetadata(const std::string& path);
// The fields above as name -> value text, read through libtiff; "pages" counts the directories.
std::map<std::string, std::string> tiffMetadata(const std::string& path);

extern const char* const kFixtureXmp;

}  // namespace ovtest
