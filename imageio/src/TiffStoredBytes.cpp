#include "TiffStoredBytes.h"

#include <cstdio>

namespace ov::imageio {
namespace {

// libtiff refuses directories of more entries than this.
constexpr uint64_t kMaxEntries = 65535;

uint64_t typeSize(uint16_t type)
{
    switch (type) {
    case TIFF_BYTE:
    case TIFF_ASCII:
    case TIFF_SBYTE:
    case TIFF_UNDEFINED:
        return 1;
    case TIFF_SHORT:
    case TIFF_SSHORT:
        return 2;
    case TIFF_LONG:
    case TIFF_SLONG:
    case TIFF_FLOAT:
    case TIFF_IFD:
        return 4;
    case TIFF_RATIONAL:
    case TIFF_SRATIONAL:
    case TIFF_DOUBLE:
    case TIFF_LONG8:
    case TIFF_SLONG8:
    case TIFF_IFD8:
        return 8;
    default:
        return 0;
    }
}

// The file behind a handle, read at given offsets.
class StoredFile {
public:
    explicit StoredFile(TIFF* tif)
        : handle_(TIFFClientdata(tif)), read_(TIFFGetReadProc(tif)), seek_(TIFFGetSeekProc(tif)),
          size_(TIFFGetSizeProc(tif)(handle_)), bigEndian_(TIFFIsBigEndian(tif) != 0)
    {}

    bool holds(uint64_t offset, uint64_t size) const { return offset <= size_ && size <= size_ - offset; }

    // Nothing for a range that the file does not hold; checked first, so that no size read from
    // a damaged file makes the caller allocate more than the file's size.
    std::optional<std::vector<uint8_t>> read(uint64_t offset, uint64_t size) const
    {
        if (!holds(offset, size))
            return std::nullopt;
        std::vector<uint8_t> bytes(size);
        if (seek_(handle_, offset, SEEK_SET) != offset ||
            read_(handle_, bytes.data(), tmsize_t(size)) != tmsize_t(size))
            return std::nullopt;
        return bytes;
    }

    // An unsigned number of n bytes (2, 4 or 8) in the file's byte order.
    uint64_t number(const uint8_t* p, int n) const
    {
        uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v = v << 8 | p[bigEndian_ ? i : n - 1 - i];
        return v;
    }

private:
    thandle_t handle_;
    TIFFReadWriteProc read_;
    TIFFSeekProc seek_;
    uint64_t size_;
    bool bigEndian_;
};

}  // namespace

std::optional<std::vector<uint8_t>> readStoredBytes(TIFF* tif, uint32_t tag)
{
    const StoredFile file(tif);
    // Classic TIFF: a 2-byte entry count, entries of tag, type, 4-byte count and 4-byte value or
    // offset; BigTIFF: an 8-byte count, entries with 8-byte count and value or offset.
    const bool big = TIFFIsBigTIFF(tif);
    const int countBytes = big ? 8 : 2;
    const int wordBytes = big ? 8 : 4;
    const uint64_t entryBytes = 4 + 2 * uint64_t(wordBytes);
    const uint64_t directory = TIFFCurrentDirOffset(tif);
    const std::optional<std::vector<uint8_t>> head = file.read(directory, uint64_t(countBytes));
    if (!head)
        return std::nullopt;
    const uint64_t entries = file.number(head->data(), countBytes);
    const std::optional<std::vector<uint8_t>> table =
        entries <= kMaxEntries ? file.read(directory + uint64_t(countBytes), entries * entryBytes) : std::nullopt;
    if (!table)
        return std::nullopt;
    for (uint64_t i = 0; i < entries; ++i) {
        const uint8_t* entry = table->data() + i * entryBytes;
        if (file.number(entry, 2) != tag)
            continue;
        const uint64_t size = typeSize(uint16_t(file.number(entry + 2, 2)));
        const uint64_t count = file.number(entry + 4, wordBytes);
        const uint8_t* value = entry + 4 + wordBytes;
        if (size == 0 || count > UINT64_MAX / size)
            return std::nullopt;
        // Values that fit into the entry stand in it, from its first byte.
        if (size * count <= uint64_t(wordBytes))
            return std::vector<uint8_t>(value, value + size * count);
        return file.read(file.number(value, wordBytes), size * count);
    }
    return std::nullopt;
}

}  // namespace ov::imageio
