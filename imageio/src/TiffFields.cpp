#include "TiffFields.h"

#include "TiffStoredBytes.h"

#include <cstring>
#include <optional>

namespace ov::imageio {
namespace {

constexpr uint32_t kDescriptiveTags[] = {
    TIFFTAG_DOCUMENTNAME, TIFFTAG_IMAGEDESCRIPTION, TIFFTAG_MAKE,         TIFFTAG_MODEL,     TIFFTAG_SOFTWARE,
    TIFFTAG_DATETIME,     TIFFTAG_ARTIST,           TIFFTAG_HOSTCOMPUTER, TIFFTAG_COPYRIGHT, TIFFTAG_XMLPACKET};

bool isPointer(TIFFDataType type) { return type == TIFF_IFD || type == TIFF_IFD8; }

// One field as TIFFGetField hands it out, or nothing for a field that is not set or cannot be
// carried (unknown to libtiff, or an offset into the old file).
std::optional<TiffField> readField(TIFF* tif, uint32_t tag)
{
    const TIFFField* field = TIFFFieldWithTag(tif, tag);
    if (!field || TIFFFieldIsAnonymous(field) || isPointer(TIFFFieldDataType(field)))
        return std::nullopt;
    const int size = TIFFFieldSetGetSize(field);
    if (size <= 0)
        return std::nullopt;
    TiffField f;
    f.tag = tag;
    const void* data = nullptr;
    if (TIFFFieldPassCount(field)) {
        f.passing = TiffField::Passing::Counted;
        if (TIFFFieldReadCount(field) == TIFF_VARIABLE2) {
            if (!TIFFGetField(tif, tag, &f.count, &data))
                return std::nullopt;
        } else {
            uint16_t count = 0;
            if (!TIFFGetField(tif, tag, &count, &data))
                return std::nullopt;
            f.count = count;
        }
    } else if (TIFFFieldDataType(field) == TIFF_ASCII) {
        f.passing = TiffField::Passing::Text;
        const char* text = nullptr;
        if (!TIFFGetField(tif, tag, &text) || !text)
            return std::nullopt;
        data = text;
        f.count = uint32_t(std::strlen(text) + 1);
        f.bytes.assign(text, text + f.count);
        return f;
    } else if (TIFFFieldReadCount(field) > 1) {
        f.passing = TiffField::Passing::Array;
        f.count = uint32_t(TIFFFieldReadCount(field));
        if (!TIFFGetField(tif, tag, &data))
            return std::nullopt;
    } else if (TIFFFieldReadCount(field) == 1) {
        f.passing = TiffField::Passing::Single;
        f.count = 1;
        alignas(8) uint8_t value[8] = {};
        if (size > 8 || !TIFFGetField(tif, tag, value))
            return std::nullopt;
        f.bytes.assign(value, value + size);
        return f;
    } else {
        return std::nullopt;
    }
    if (!data && f.count > 0)
        return std::nullopt;
    const auto* bytes = static_cast<const uint8_t*>(data);
    f.bytes.assign(bytes, bytes + size_t(f.count) * size_t(size));
    return f;
}

template <class T>
T valueOf(const TiffField& f)
{
    T v{};
    std::memcpy(&v, f.bytes.data(), sizeof v);
    return v;
}

// Sets a field back as TIFFSetField takes it: single values by value, promoted as for a
// variadic call, everything else by pointer.
bool writeField(TIFF* out, const TiffField& f)
{
    const TIFFField* field = TIFFFieldWithTag(out, f.tag);
    if (!field)
        return false;
    switch (f.passing) {
    case TiffField::Passing::Text:
        return TIFFSetField(out, f.tag, reinterpret_cast<const char*>(f.bytes.data()));
    case TiffField::Passing::Array:
        return TIFFSetField(out, f.tag, f.bytes.data());
    case TiffField::Passing::Counted:
        if (TIFFFieldWriteCount(field) == TIFF_VARIABLE2)
            return TIFFSetField(out, f.tag, f.count, f.bytes.data());
        return TIFFSetField(out, f.tag, int(f.count), f.bytes.data());
    case TiffField::Passing::Single:
        break;
    }
    switch (TIFFFieldDataType(field)) {
    case TIFF_RATIONAL:
    case TIFF_SRATIONAL:
    case TIFF_FLOAT:
    case TIFF_DOUBLE:
        return TIFFSetField(out, f.tag, f.bytes.size() == 4 ? double(valueOf<float>(f)) : valueOf<double>(f));
    default:
        break;
    }
    switch (f.bytes.size()) {
    case 1:
        return TIFFSetField(out, f.tag, int(valueOf<uint8_t>(f)));
    case 2:
        return TIFFSetField(out, f.tag, int(valueOf<uint16_t>(f)));
    case 4:
        return TIFFSetField(out, f.tag, valueOf<uint32_t>(f));
    default:
        return TIFFSetField(out, f.tag, valueOf<uint64_t>(f));
    }
}

// IPTC is a stream of bytes, whatever type its entry claims: taken as the bytes stand in the file,
// it keeps their order from a file of either byte order, also when stored as LONG, as many writers
// do. It is written back as libtiff writes the tag, UNDEFINED, which no byte order turns round.
std::optional<TiffField> readIptc(TIFF* tif)
{
    std::optional<std::vector<uint8_t>> bytes = readStoredBytes(tif, TIFFTAG_RICHTIFFIPTC);
    if (!bytes || bytes->empty() || bytes->size() > UINT32_MAX)
        return std::nullopt;
    TiffField f;
    f.tag = TIFFTAG_RICHTIFFIPTC;
    f.passing = TiffField::Passing::Counted;
    f.count = uint32_t(bytes->size());
    f.bytes = std::move(*bytes);
    return f;
}

// Every field set in the current (EXIF or GPS) directory.
std::vector<TiffField> readDirectoryFields(TIFF* tif)
{
    std::vector<TiffField> fields;
    const int count = TIFFGetTagListCount(tif);
    for (int i = 0; i < count; ++i)
        if (std::optional<TiffField> f = readField(tif, TIFFGetTagListEntry(tif, i)))
            fields.push_back(std::move(*f));
    return fields;
}

}  // namespace

void readDescriptiveFields(TIFF* tif, TiffSettings& settings)
{
    for (const uint32_t tag : kDescriptiveTags)
        if (std::optional<TiffField> f = readField(tif, tag))
            settings.description.push_back(std::move(*f));
    if (std::optional<TiffField> iptc = readIptc(tif))
        settings.description.push_back(std::move(*iptc));
    toff_t exif = 0;
    toff_t gps = 0;
    const bool hasExif = TIFFGetField(tif, TIFFTAG_EXIFIFD, &exif) && exif != 0;
    const bool hasGps = TIFFGetField(tif, TIFFTAG_GPSIFD, &gps) && gps != 0;
    if (hasExif && TIFFReadEXIFDirectory(tif, exif))
        settings.exif = readDirectoryFields(tif);
    if (hasGps && TIFFReadGPSDirectory(tif, gps))
        settings.gps = readDirectoryFields(tif);
}

bool writeDescriptiveFields(TIFF* out, const TiffSettings& settings)
{
    // The sub-directories go first, before the image's own, which then points to them; written
    // with nothing linked to them, they do not count as pages.
    uint64_t exif = 0;
    uint64_t gps = 0;
    if (!settings.exif.empty()) {
        if (TIFFCreateEXIFDirectory(out) != 0)
            return false;
        for (const TiffField& f : settings.exif)
            if (!writeField(out, f))
                return false;
        if (!TIFFWriteCustomDirectory(out, &exif))
            return false;
    }
    if (!settings.gps.empty()) {
        // TIFFCreateGPSDirectory does not free the EXIF directory's values.
        if (exif)
            TIFFFreeDirectory(out);
        if (TIFFCreateGPSDirectory(out) != 0)
            return false;
        for (const TiffField& f : settings.gps)
            if (!writeField(out, f))
                return false;
        if (!TIFFWriteCustomDirectory(out, &gps))
            return false;
    }
    if (exif || gps) {
        // TIFFCreateDirectory does not free the custom directory's values.
        TIFFFreeDirectory(out);
        if (TIFFCreateDirectory(out) != 0)
            return false;
    }
    for (const TiffField& f : settings.description)
        if (!writeField(out, f))
            return false;
    return (!exif || TIFFSetField(out, TIFFTAG_EXIFIFD, exif)) && (!gps || TIFFSetField(out, TIFFTAG_GPSIFD, gps));
}

}  // namespace ov::imageio
