// Which codec serves a file: by its first bytes when loading, by its name when saving.
#pragma once

#include "FileSettings.h"
#include "InputFile.h"

#include <optional>
#include <string>

namespace ov::imageio {

// Throws ImageIOError FORMAT when the file is neither PNG nor TIFF; leaves the file at its start.
FileFormat detectFormat(const InputFile& file);
// The format named by the path's extension (.png, .tif, .tiff, any case), if any.
std::optional<FileFormat> formatFromName(const std::string& path);

}  // namespace ov::imageio
