/*
 * Collects the ancillary PNG chunks that a save writes back, by walking the file's chunk list with
 * pread. keepsPngChunk decides by type alone. readKeptPngChunks reads each kept chunk and its CRC,
 * notes whether the chunk follows the first IDAT, and caps the total kept.
 */
#include "PngChunks.h"

#include "ImageIOError.h"
#include "ovImageIO.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <unistd.h>

namespace ov::imageio {
namespace {

// The bytes of all kept chunks together; a file beyond it is refused rather than cut.
constexpr uint64_t kMaxKeptBytes = 64ull << 20;

uint32_t bigEndian32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

bool readAt(int fd, uint8_t* data, size_t size, uint64_t offset)
{
    while (size > 0) {
        const ssize_t n = ::pread(fd, data, size, off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        // A result of 0 means the file ended before all the bytes arrived, which counts as
        // failure.
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
        offset += uint64_t(n);
    }
    return true;
}

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

bool keepsPngChunk(const std::string& type)
{
    static const std::array<const char*, 10> kDescribing = {"tEXt", "zTXt", "iTXt", "tIME", "pHYs",
                                                            "gAMA", "cHRM", "sRGB", "cICP", "eXIf"};
    if (type.size() != 4 || !std::all_of(type.begin(), type.end(), isLetter))
        return false;
    if (std::find(kDescribing.begin(), kDescribing.end(), type) != kDescribing.end())
        return true;
    // Bit 5 is a letter's lowercase bit. A lowercase first letter marks an ancillary chunk and a
    // lowercase fourth letter marks one that is safe to copy, so critical chunks such as IHDR are
    // never kept.
    const bool ancillary = (type[0] & 0x20) != 0;
    const bool safeToCopy = (type[3] & 0x20) != 0;
    return ancillary && safeToCopy;
}

std::vector<PngChunk> readKeptPngChunks(const InputFile& file)
{
    std::vector<PngChunk> chunks;
    uint64_t kept = 0;
    bool afterImage = false;
    // The chunks follow the 8-byte signature: length, type, data, CRC. The walk ends at IEND or
    // where the file ends; libpng has judged the file's damage already.
    for (uint64_t at = 8; at + 12 <= file.size();) {
        uint8_t head[8];
        if (!readAt(file.fd(), head, sizeof head, at))
            break;
        const uint32_t length = bigEndian32(head);
        const uint64_t next = at + 12 + length;
        // PNG caps a length at 2^31 − 1. next is computed in 64 bits, so even that length cannot
        // wrap past the file size.
        if (length > 0x7FFFFFFFu || next > file.size())
            break;
        const std::string type(reinterpret_cast<const char*>(head + 4), 4);
        if (type == "IEND")
            break;
        if (type == "IDAT") {
            afterImage = true;
        } else if (keepsPngChunk(type)) {
            // The total grows before the CRC is checked, so a chunk dropped later still uses up
            // the allowance.
            kept += length;
            if (kept > kMaxKeptBytes)
                throw ImageIOError(OV_IMAGEIO_ERR_LIMIT, "PNG: more ancillary chunk data than the library keeps");
            PngChunk chunk{type, std::vector<uint8_t>(length), afterImage};
            uint8_t crc[4];
            if (!readAt(file.fd(), chunk.data.data(), length, at + 8) || !readAt(file.fd(), crc, 4, at + 8 + length))
                break;
            uLong sum = crc32(0, head + 4, 4);
            sum = crc32_z(sum, chunk.data.data(), chunk.data.size());
            // The CRC covers the type and the data. A chunk that fails the check is dropped, and
            // the walk goes on.
            if (uint32_t(sum) == bigEndian32(crc))
                chunks.push_back(std::move(chunk));
        }
        at = next;
    }
    return chunks;
}

}  // namespace ov::imageio
