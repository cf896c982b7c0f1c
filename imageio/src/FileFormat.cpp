/*
 * Chooses the codec for a file in one of two ways: detectFormat compares the file's first bytes
 * with the PNG signature and the TIFF byte-order marks, and formatFromName uses the path's
 * extension when there are no bytes to look at.
 */
#include "FileFormat.h"

#include "ImageIOError.h"
#include "ovImageIO.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace ov::imageio {

FileFormat detectFormat(const InputFile& file)
{
    uint8_t head[8] = {};
    // pread at offset 0 leaves the descriptor's position where it was. A file shorter than eight
    // bytes gives n below 8, so it can only match TIFF, which needs four.
    const ssize_t n = ::pread(file.fd(), head, sizeof head, 0);
    if (n < 0) {
        const int error = errno;
        throw ImageIOError(OV_IMAGEIO_ERR_OPEN, file.path() + ": cannot read", error);
    }
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (n == 8 && std::memcmp(head, png, 8) == 0)
        return FileFormat::Png;
    // Classic TIFF (42) and BigTIFF (43), either byte order.
    if (n >= 4 && ((head[0] == 'I' && head[1] == 'I' && (head[2] == 42 || head[2] == 43) && head[3] == 0) ||
                   (head[0] == 'M' && head[1] == 'M' && head[2] == 0 && (head[3] == 42 || head[3] == 43))))
        return FileFormat::Tiff;
    throw ImageIOError(OV_IMAGEIO_ERR_FORMAT, file.path() + ": neither PNG nor TIFF");
}

std::optional<FileFormat> formatFromName(const std::string& path)
{
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    // A dot before the last slash belongs to a folder, so "a.d/img" has no extension and "x."
    // yields an empty one; both give nullopt.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::nullopt;
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == "png")
        return FileFormat::Png;
    if (ext == "tif" || ext == "tiff")
        return FileFormat::Tiff;
    return std::nullopt;
}

}  // namespace ov::imageio
