// Everything about an image file besides its pixels that a save writes back.
#pragma once

#include "ImageLayout.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ov::imageio {

enum class FileFormat { Png, Tiff };

// An ancillary PNG chunk written back as it was read, before or after the image data.
struct PngChunk {
    std::string type;  // four letters
    std::vector<uint8_t> data;
    bool afterImage = false;
};

// A TIFF field as libtiff hands it out: the values' bytes in libtiff's own storage, with the
// way TIFFGetField and TIFFSetField pass them.
struct TiffField {
    enum class Passing { Single, Array, Text, Counted };
    uint32_t tag = 0;
    Passing passing = Passing::Single;
    uint32_t count = 0;
    std::vector<uint8_t> bytes;
};

struct TiffSettings {
    uint16_t compression = 0;  // 0: the library's default for new files
    uint16_t predictor = 0;    // 0: the default of the compression
    std::vector<uint16_t> extraSampleTypes;
    uint16_t orientation = 1;
    bool hasResolution = false;
    float xResolution = 0;
    float yResolution = 0;
    uint16_t resolutionUnit = 0;
    bool bigTiff = false;
    std::vector<TiffField> description;  // texts, XMP and IPTC of the image's directory
    std::vector<TiffField> exif;         // the EXIF directory
    std::vector<TiffField> gps;          // the GPS directory
};

struct FileSettings {
    FileFormat format = FileFormat::Png;
    ImageLayout layout;
    std::vector<uint8_t> profile;  // ICC profile bytes, empty without one
    std::string profileName;       // PNG's name of the profile
    std::vector<PngChunk> pngChunks;
    TiffSettings tiff;
};

}  // namespace ov::imageio
