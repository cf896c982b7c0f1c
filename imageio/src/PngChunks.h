// The ancillary PNG chunks a save keeps: those that still describe the pixels after an edit
// (text, time, physical size, gamma, chromaticities, sRGB, cICP, EXIF) and every other ancillary
// chunk marked safe to copy. The profile (iCCP) goes through libpng; chunks about the old
// samples (tRNS, sBIT, bKGD, hIST, sPLT, pCAL, ...) are dropped.
#pragma once

#include "FileSettings.h"
#include "InputFile.h"

#include <string>
#include <vector>

namespace ov::imageio {

// Whether a chunk of this type is kept.
bool keepsPngChunk(const std::string& type);

// The kept chunks of a PNG file, in file order; a chunk whose CRC does not match is dropped,
// as libpng drops it. Throws ImageIOError LIMIT when they hold more than the library keeps.
std::vector<PngChunk> readKeptPngChunks(const InputFile& file);

}  // namespace ov::imageio
