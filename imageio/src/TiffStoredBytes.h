// A field's values as their bytes stand in the file. libtiff hands every value out in the host's
// byte order; for a field that is a stream of bytes whatever type its entry claims (IPTC, which
// many writers store as LONG), that turns every group of four bytes round when the file's byte
// order is not the host's.
#pragma once

#include <tiffio.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace ov::imageio {

// The bytes of the values of tag in the image directory the handle is on, in the file's order,
// read through the handle's own I/O. Nothing when the directory has no such entry or it cannot be
// read whole.
std::optional<std::vector<uint8_t>> readStoredBytes(TIFF* tif, uint32_t tag);

}  // namespace ov::imageio
