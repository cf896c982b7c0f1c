// The library's exports. Every failure inside is an exception, turned into a result code
// here; nothing is thrown to the caller.
#include "ovImageIO.h"

#include "AtomicFile.h"
#include "FileFormat.h"
#include "ImageIOError.h"
#include "ImageRegistry.h"
#include "InputFile.h"
#include "PngCodec.h"
#include "TiffCodec.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

namespace ov::imageio {
namespace {

// Why the thread's last call failed, for ovImageLastError.
struct LastError {
    char text[512];
    int systemError;
};
thread_local LastError tLastError{};

int noteFailure(int code, const char* text, int systemError) noexcept
{
    std::snprintf(tLastError.text, sizeof tLastError.text, "%s", text);
    tLastError.systemError = systemError;
    return code;
}

template <class Action>
int resultOf(Action&& action) noexcept
{
    tLastError = LastError{};
    try {
        action();
        return OV_IMAGEIO_OK;
    } catch (const ImageIOError& e) {
        return noteFailure(e.code(), e.what(), e.systemError());
    } catch (const std::bad_alloc&) {
        return noteFailure(OV_IMAGEIO_ERR_MEMORY, "out of memory", ENOMEM);
    } catch (const std::exception& e) {
        return noteFailure(OV_IMAGEIO_ERR_INTERNAL, e.what(), 0);
    } catch (...) {
        return noteFailure(OV_IMAGEIO_ERR_INTERNAL, "internal error", 0);
    }
}

#ifdef OV_IMAGEIO_THROW_MARKER
// Test build: a path that contains the marker makes the call throw a text, as an image-file
// library may, so that the caller's handling of thrown texts can be exercised.
void throwOnMarker(const char* path)
{
    if (path && std::strstr(path, OV_IMAGEIO_THROW_MARKER))
        throw "ovImageIO: thrown on request";
}
#else
void throwOnMarker(const char*) {}
#endif

void load(const char* path, ImageIODesc* desc, int flags)
{
    if (!path || !desc || flags != 0)
        throw ImageIOError(OV_IMAGEIO_ERR_ARGUMENT, "load arguments");
    InputFile file(path);
    std::unique_ptr<LoadedImage> image = detectFormat(file) == FileFormat::Png ? readPng(file) : readTiff(file);
    image->setSource(file.path(), file.identity());
    const ImageIODesc filled = image->describe();
    ImageRegistry::instance().add(std::move(image));
    *desc = filled;
}

std::vector<uint8_t> callerProfile(const ImageIODesc& desc)
{
    if (!desc.icc || desc.iccSize == 0)
        return {};
    if (desc.iccSize > OV_IMAGEIO_MAX_PROFILE_BYTES)
        throw ImageIOError(OV_IMAGEIO_ERR_LIMIT, "ICC profile too large");
    return std::vector<uint8_t>(desc.icc, desc.icc + desc.iccSize);
}

// Rows from a load are written in the file's own layout and settings; the caller's profile
// replaces the file's, except a profile that was kept from the caller, which is written back
// when the caller gives none.
FileSettings settingsOfLoaded(const LoadedImage& image, const ImageIODesc& desc)
{
    if (!image.matches(desc))
        throw ImageIOError(OV_IMAGEIO_ERR_ARGUMENT, "description changed since the load");
    FileSettings settings = image.settings();
    std::vector<uint8_t> profile = callerProfile(desc);
    if (!profile.empty() || image.profileShown())
        settings.profile = std::move(profile);
    return settings;
}

// Rows the library did not load are plain RGB with the caller's profile.
ImagePixels foreignPixels(const ImageIODesc& desc, uint8_t* rows)
{
    checkLayout(ImageLayout{desc.width, desc.height, 3, 0, desc.bitsPerChannel});
    const int64_t sampleBytes = desc.bitsPerChannel / 8;
    if (desc.rowBytes < int64_t(desc.width) * ov::hostBytesPerPixel(desc.bitsPerChannel) ||
        desc.rowBytes % sampleBytes != 0)
        throw ImageIOError(OV_IMAGEIO_ERR_ARGUMENT, "row stride shorter than a row");
    return ImagePixels::overHostRows(rows, desc.rowBytes, desc.width, desc.height, desc.bitsPerChannel);
}

void save(const char* path, const ImageIODesc* desc, int flags)
{
    if (!path || !*path || !desc || flags != 0)
        throw ImageIOError(OV_IMAGEIO_ERR_ARGUMENT, "save arguments");
    uint8_t* rows = desc->bitsPerChannel == 8 ? desc->pixels8 : reinterpret_cast<uint8_t*>(desc->pixels16);
    if (!rows || (desc->bitsPerChannel != 8 && desc->bitsPerChannel != 16))
        throw ImageIOError(OV_IMAGEIO_ERR_ARGUMENT, "no rows");
    const std::optional<FileFormat> named = formatFromName(path);

    FileSettings settings;
    ImagePixels foreign;
    const ImagePixels* pixels = nullptr;
    // Saved under the name it was loaded from, an image goes back into the file it came from.
    std::optional<FileIdentity> source;
    if (const LoadedImage* image = ImageRegistry::instance().find(rows)) {
        settings = settingsOfLoaded(*image, *desc);
        pixels = &image->pixels();
        if (image->sourcePath() == path)
            source = image->sourceIdentity();
    } else {
        if (!named)
            throw ImageIOError(OV_IMAGEIO_ERR_FORMAT, std::string(path) + ": no known format for this name");
        foreign = foreignPixels(*desc, rows);
        pixels = &foreign;
        settings.layout = foreign.layout();
        settings.profile = callerProfile(*desc);
    }
    if (named)
        settings.format = *named;

    AtomicFile file(path, source);
    if (settings.format == FileFormat::Png)
        writePng(file.fd(), settings, *pixels);
    else
        writeTiff(file.fd(), settings, *pixels);
    file.commit();
}

void release(ImageIODesc* desc)
{
    if (!desc)
        throw ImageIOError(OV_IMAGEIO_ERR_ARGUMENT, "release arguments");
    const void* rows = desc->bitsPerChannel == 16 ? static_cast<const void*>(desc->pixels16) : desc->pixels8;
    if (!rows || !ImageRegistry::instance().release(rows))
        throw ImageIOError(OV_IMAGEIO_ERR_ARGUMENT, "no loaded image");
    *desc = ImageIODesc{};
}

}  // namespace
}  // namespace ov::imageio

extern "C" OV_IMAGEIO_API int ovImageLoad(const char* path, ImageIODesc* desc, char** argv, int flags)
{
    ov::imageio::throwOnMarker(path);
    return ov::imageio::resultOf([&] { ov::imageio::load(path, desc, flags); });
}

extern "C" OV_IMAGEIO_API int ovImageSave(const char* path, const ImageIODesc* desc, int flags)
{
    ov::imageio::throwOnMarker(path);
    return ov::imageio::resultOf([&] { ov::imageio::save(path, desc, flags); });
}

extern "C" OV_IMAGEIO_API int ovImageRelease(ImageIODesc* desc)
{
    return ov::imageio::resultOf([&] { ov::imageio::release(desc); });
}

extern "C" OV_IMAGEIO_API const char* ovImageLastError(int* systemError)
{
    if (systemError)
        *systemError = ov::imageio::tLastError.systemError;
    return ov::imageio::tLastError.text;
}
