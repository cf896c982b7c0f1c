// Everything about an image file besides its pixels that a save writes back.
#pragma once

#include "ImageLayout.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ov::imageio {

enum class FileFormat { Png, Tiff };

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
};

struct FileSettings {
    FileFormat format = FileFormat::Png;
    ImageLayout layout;
    std::vector<uint8_t> profile;  // ICC profile bytes, empty without one
    std::string profileName;       // PNG's name of the profile
    TiffSettings tiff;
};

}  // namespace ov::imageio
