/*
 * Reads and writes single-page TIFF files through libtiff, driving it with client callbacks on a
 * descriptor the caller owns. Every callback and the error handler write into one TiffStream, and
 * fail turns its flags and last message into an ImageIOError. readTiff opens the file and insists
 * on exactly one page. It then reads the layout, tags and profile, and fills the pixels from
 * scanlines or from tiles assembled into bands, finally refusing the file if any short read or
 * libtiff error was recorded. writeTiff chooses classic TIFF or BigTIFF, sets the descriptive
 * fields and then the image tags, writes the rows in order and finishes the directory.
 */
#include "TiffCodec.h"

#include "FdIo.h"
#include "ImageIOError.h"
#include "TiffFields.h"
#include "ovImageIO.h"

#include <tiffio.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ov::imageio {
namespace {

// The file behind one libtiff handle, and the last message libtiff reported about it.
struct TiffStream {
    // Not owned: closeProc leaves it open, so the caller closes it after the handle is gone.
    int fd;
    // Set by readProc on a negative read or by writeProc on a failed write; it stays set for the
    // life of the stream.
    bool ioFailed = false;
    int systemError = 0;     // errno of a failed write
    bool shortRead = false;  // a read past the end: the file is shorter than its directory says
    // The text of the last libtiff error; a non-empty message after reading marks the file as
    // damaged.
    char error[256] = {};
};

tmsize_t readProc(thandle_t h, void* data, tmsize_t size)
{
    auto* s = static_cast<TiffStream*>(h);
    // A negative count marks an I/O failure and a count below size marks a short read. Both flags
    // accumulate, so readTiff can check them once after all pixels are read.
    const ssize_t n = readFully(s->fd, data, size_t(size));
    s->ioFailed |= n < 0;
    s->shortRead |= n >= 0 && n < size;
    return tmsize_t(n);
}

tmsize_t writeProc(thandle_t h, void* data, tmsize_t size)
{
    auto* s = static_cast<TiffStream*>(h);
    // Reporting the full size tells libtiff the whole block went out; -1 tells it the write
    // failed.
    if (writeFully(s->fd, data, size_t(size)))
        return size;
    // Only the errno of the first failed write is kept, and fail reports that one.
    if (!s->ioFailed)
        s->systemError = errno;
    s->ioFailed = true;
    return -1;
}

toff_t seekProc(thandle_t h, toff_t offset, int whence)
{
    const off_t at = ::lseek(static_cast<TiffStream*>(h)->fd, off_t(offset), whence);
    // An lseek failure is returned as all bits set, which libtiff takes as a failed seek.
    return at < 0 ? toff_t(-1) : toff_t(at);
}

int closeProc(thandle_t)
{
    return 0;  // the descriptor belongs to the caller
}

toff_t sizeProc(thandle_t h)
{
    struct stat st {};
    // If fstat fails, the file is reported as empty.
    return ::fstat(static_cast<TiffStream*>(h)->fd, &st) == 0 ? toff_t(st.st_size) : 0;
}

int mapProc(thandle_t, void**, toff_t*)
{
    return 0;  // never mapped: a file cut short while mapped would raise SIGBUS
}

void unmapProc(thandle_t, void*, toff_t) {}

int onError(TIFF*, void* user, const char* module, const char* format, va_list args)
{
    auto* s = static_cast<TiffStream*>(user);
    // vsnprintf truncates to 255 characters; each error overwrites the one before, so only the
    // last survives.
    std::vsnprintf(s->error, sizeof s->error, format, args);
    return 1;  // handled: nothing reaches libtiff's global handler or standard error
}

// Warnings are swallowed and never count as damage in readTiff.
int onWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct CloseTiff {
    // TIFFCleanup frees the handle without flushing, so writeTiff must finish the file with
    // TIFFWriteDirectory itself.
    void operator()(TIFF* tif) const { TIFFCleanup(tif); }
};
using TiffHandle = std::unique_ptr<TIFF, CloseTiff>;

// The stream's address becomes both the client data and the handler data, so the stream must
// outlive the returned handle.
TiffHandle openTiff(TiffStream& stream, const char* name, const char* mode)
{
    std::unique_ptr<TIFFOpenOptions, decltype(&TIFFOpenOptionsFree)> options(TIFFOpenOptionsAlloc(),
                                                                             &TIFFOpenOptionsFree);
    if (!options)
        throw std::bad_alloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), onError, &stream);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), onWarning, &stream);
    // Returns a null handle when libtiff cannot open; each caller checks for it.
    return TiffHandle(TIFFClientOpenExt(name, mode, &stream, readProc, writeProc, seekProc, closeProc, sizeProc,
                                        mapProc, unmapProc, options.get()));
}

[[noreturn]] void fail(int code, const TiffStream& s, const char* what)
{
    // A write failure with a recorded errno carries the system message and the errno itself.
    if (code == OV_IMAGEIO_ERR_WRITE && s.systemError)
        throw ImageIOError(code, std::string("TIFF: ") + what + ": " + std::strerror(s.systemError), s.systemError);
    // A corruption report is turned into OPEN when a read had actually failed, because the I/O
    // error, not the file's content, caused it.
    throw ImageIOError(s.ioFailed && code == OV_IMAGEIO_ERR_CORRUPT ? OV_IMAGEIO_ERR_OPEN : code,
                       std::string("TIFF: ") + what + (s.error[0] ? std::string(": ") + s.error : std::string()));
}

bool losslessAndAvailable(uint16_t compression)
{
    switch (compression) {
    case COMPRESSION_NONE:
    case COMPRESSION_LZW:
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE:
    case COMPRESSION_PACKBITS:
    case COMPRESSION_ZSTD:
    case COMPRESSION_LZMA:
        // A listed lossless scheme counts only when this libtiff build has its codec.
        return TIFFIsCODECConfigured(compression);
    default:
        return false;
    }
}

bool takesPredictor(uint16_t compression)
{
    // The schemes that accept a predictor tag; NONE and PACKBITS do not.
    return compression == COMPRESSION_LZW || compression == COMPRESSION_ADOBE_DEFLATE ||
           compression == COMPRESSION_DEFLATE || compression == COMPRESSION_ZSTD || compression == COMPRESSION_LZMA;
}

// The sample layout of the page: grey or RGB, 8 or 16 bits, contiguous unsigned samples.
ImageLayout readLayout(TIFF* tif, const TiffStream& stream)
{
    uint32_t width = 0, height = 0;
    uint16_t bits = 0, samples = 0, photometric = 0, planar = 0, sampleFormat = 0;
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height) ||
        !TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric))
        fail(OV_IMAGEIO_ERR_CORRUPT, stream, "missing image tags");
    // Missing tags take libtiff's defaults rather than staying at zero.
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &sampleFormat);

    ImageLayout l;
    // Clamping keeps the int32 casts non-negative for sizes beyond the int32 range.
    l.width = int32_t(std::min<uint32_t>(width, INT32_MAX));
    l.height = int32_t(std::min<uint32_t>(height, INT32_MAX));
    l.bitsPerSample = bits;
    if (photometric == PHOTOMETRIC_RGB)
        l.colourSamples = 3;
    else if (photometric == PHOTOMETRIC_MINISBLACK)
        l.colourSamples = 1;
    else
        fail(OV_IMAGEIO_ERR_UNSUPPORTED, stream, "photometric interpretation other than RGB or grey");
    // One sample needs no planar check; fewer samples than the colour model needs are refused here
    // as well.
    if (samples < l.colourSamples || (samples > 1 && planar != PLANARCONFIG_CONTIG))
        fail(OV_IMAGEIO_ERR_UNSUPPORTED, stream, "separate sample planes");
    if (sampleFormat != SAMPLEFORMAT_UINT)
        fail(OV_IMAGEIO_ERR_UNSUPPORTED, stream, "samples other than unsigned integers");
    // For example, RGB with four samples per pixel gives one extra sample.
    l.extraSamples = samples - l.colourSamples;
    checkLayout(l);
    return l;
}

// The tags a save writes back: extra sample kinds, compression, orientation, resolution.
TiffSettings readTiffSettings(TIFF* tif, const TiffStream& stream, int extraSamples)
{
    TiffSettings t;
    uint16_t extraCount = 0;
    uint16_t* extraTypes = nullptr;
    // Extra sample kinds are kept only when their count matches the layout; otherwise the list
    // stays empty and setImageTags supplies defaults.
    if (TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes) && extraCount == extraSamples)
        t.extraSampleTypes.assign(extraTypes, extraTypes + extraCount);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &t.compression);
    // An unavailable scheme is refused before any pixel is read.
    if (!TIFFIsCODECConfigured(t.compression))
        fail(OV_IMAGEIO_ERR_UNSUPPORTED, stream, "compression scheme not available");
    // For other schemes the predictor keeps the TiffSettings default.
    if (takesPredictor(t.compression))
        TIFFGetFieldDefaulted(tif, TIFFTAG_PREDICTOR, &t.predictor);
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &t.orientation);
    // Resolution is kept only when both X and Y are present.
    t.hasResolution = TIFFGetField(tif, TIFFTAG_XRESOLUTION, &t.xResolution) &&
                      TIFFGetField(tif, TIFFTAG_YRESOLUTION, &t.yResolution);
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &t.resolutionUnit);
    t.bigTiff = TIFFIsBigTIFF(tif);
    return t;
}

std::vector<uint8_t> readProfile(TIFF* tif)
{
    uint32_t profileBytes = 0;
    uint8_t* profile = nullptr;
    if (!TIFFGetField(tif, TIFFTAG_ICCPROFILE, &profileBytes, &profile) || !profile || profileBytes == 0)
        return {};
    if (profileBytes > OV_IMAGEIO_MAX_PROFILE_BYTES)
        throw ImageIOError(OV_IMAGEIO_ERR_LIMIT, "TIFF: ICC profile too large");
    // Copied, because libtiff's buffer belongs to the handle and goes with it.
    return std::vector<uint8_t>(profile, profile + profileBytes);
}

FileSettings readSettings(TIFF* tif, const TiffStream& stream)
{
    FileSettings settings;
    settings.format = FileFormat::Tiff;
    settings.layout = readLayout(tif, stream);
    settings.tiff = readTiffSettings(tif, stream, settings.layout.extraSamples);
    settings.profile = readProfile(tif);
    return settings;
}

void readStrips(TIFF* tif, const TiffStream& stream, ImagePixels& pixels)
{
    const ImageLayout& l = pixels.layout();
    std::vector<uint8_t> row(l.fileRowBytes());
    for (int32_t y = 0; y < l.height; ++y) {
        // Sample argument 0 is enough because samples are contiguous.
        if (TIFFReadScanline(tif, row.data(), uint32_t(y), 0) < 0)
            fail(OV_IMAGEIO_ERR_CORRUPT, stream, "cannot read image data");
        pixels.storeFileRow(y, row.data());
    }
}

void readTiles(TIFF* tif, const TiffStream& stream, ImagePixels& pixels)
{
    const ImageLayout& l = pixels.layout();
    uint32_t tileWidth = 0, tileHeight = 0;
    TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tileWidth);
    TIFFGetField(tif, TIFFTAG_TILELENGTH, &tileHeight);
    // For example, 16-bit RGBA gives 4 * 2 = 8 bytes per pixel.
    const size_t pixelBytes = size_t(l.samplesPerPixel()) * l.bytesPerSample();
    const uint64_t tileBytes = uint64_t(tileWidth) * tileHeight * pixelBytes;
    // The computed tile size must equal libtiff's own, so that TIFFReadTile fills exactly the tile
    // buffer.
    if (tileWidth == 0 || tileHeight == 0 || tileBytes != uint64_t(TIFFTileSize64(tif)))
        fail(OV_IMAGEIO_ERR_CORRUPT, stream, "bad tile size");
    // Caps one tile at 256 MiB and one band of full-width rows at 2 GiB.
    if (tileBytes > (256u << 20) || uint64_t(tileHeight) * l.fileRowBytes() > (1ull << 31))
        throw ImageIOError(OV_IMAGEIO_ERR_LIMIT, "TIFF: tiles too large");
    std::vector<uint8_t> tile(tileBytes);
    // One tile row across the whole width is assembled here, then stored row by row.
    std::vector<uint8_t> band(size_t(tileHeight) * l.fileRowBytes());
    for (uint32_t top = 0; top < uint32_t(l.height); top += tileHeight) {
        // The last band may be shorter: with height 100 and tile height 64, the second band has 36
        // rows.
        const uint32_t rows = std::min(tileHeight, uint32_t(l.height) - top);
        for (uint32_t left = 0; left < uint32_t(l.width); left += tileWidth) {
            if (TIFFReadTile(tif, tile.data(), left, top, 0, 0) < 0)
                fail(OV_IMAGEIO_ERR_CORRUPT, stream, "cannot read image data");
            // Edge tiles are padded; with width 100, tile width 64 and left 64, only 36 columns
            // are copied.
            const size_t columns = std::min(tileWidth, uint32_t(l.width) - left);
            for (uint32_t r = 0; r < rows; ++r)
                std::copy_n(tile.data() + size_t(r) * tileWidth * pixelBytes, columns * pixelBytes,
                            band.data() + r * l.fileRowBytes() + left * pixelBytes);
        }
        for (uint32_t r = 0; r < rows; ++r)
            pixels.storeFileRow(int32_t(top + r), band.data() + r * l.fileRowBytes());
    }
}

// Sets the tags of the file's layout and settings; compression and predictor fall back
// to lossless Deflate with horizontal prediction where the original's are not available.
bool setImageTags(TIFF* out, const FileSettings& settings, const ImageLayout& l)
{
    const TiffSettings& t = settings.tiff;
    // For example, an original saved with a scheme outside the lossless list is written as Adobe
    // Deflate.
    const uint16_t compression =
        losslessAndAvailable(t.compression) ? t.compression : uint16_t(COMPRESSION_ADOBE_DEFLATE);
    // The original predictor is kept only when its compression is kept and the predictor is
    // non-zero; otherwise horizontal prediction is used.
    const uint16_t predictor =
        t.compression == compression && t.predictor ? t.predictor : uint16_t(PREDICTOR_HORIZONTAL);
    std::vector<uint16_t> extraTypes = t.extraSampleTypes;
    // When the count differs (for example, an empty list), the first extra sample becomes
    // unassociated alpha and the rest unspecified.
    if (extraTypes.size() != size_t(l.extraSamples)) {
        extraTypes.assign(size_t(l.extraSamples), EXTRASAMPLE_UNSPECIFIED);
        if (!extraTypes.empty())
            extraTypes[0] = EXTRASAMPLE_UNASSALPHA;
    }

    // The chain stops at the first tag libtiff refuses, and false is returned.
    bool ok = TIFFSetField(out, TIFFTAG_IMAGEWIDTH, uint32_t(l.width)) &&
              TIFFSetField(out, TIFFTAG_IMAGELENGTH, uint32_t(l.height)) &&
              TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, uint16_t(l.bitsPerSample)) &&
              TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, uint16_t(l.samplesPerPixel())) &&
              TIFFSetField(out, TIFFTAG_SAMPLEFORMAT, uint16_t(SAMPLEFORMAT_UINT)) &&
              TIFFSetField(out, TIFFTAG_PHOTOMETRIC,
                           uint16_t(l.colourSamples == 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK)) &&
              TIFFSetField(out, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG)) &&
              TIFFSetField(out, TIFFTAG_COMPRESSION, compression) &&
              TIFFSetField(out, TIFFTAG_ORIENTATION, t.orientation) &&
              TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(out, 0));
    if (ok && takesPredictor(compression))
        ok = TIFFSetField(out, TIFFTAG_PREDICTOR, predictor);
    if (ok && !extraTypes.empty())
        ok = TIFFSetField(out, TIFFTAG_EXTRASAMPLES, uint16_t(extraTypes.size()), extraTypes.data());
    if (ok && t.hasResolution)
        ok = TIFFSetField(out, TIFFTAG_XRESOLUTION, t.xResolution) &&
             TIFFSetField(out, TIFFTAG_YRESOLUTION, t.yResolution) &&
             TIFFSetField(out, TIFFTAG_RESOLUTIONUNIT, t.resolutionUnit);
    // The profile pointer is passed straight to libtiff together with its byte count.
    if (ok && !settings.profile.empty())
        ok = TIFFSetField(out, TIFFTAG_ICCPROFILE, uint32_t(settings.profile.size()), settings.profile.data());
    return ok;
}

void writeRows(TIFF* out, const TiffStream& stream, const ImagePixels& pixels)
{
    const ImageLayout& l = pixels.layout();
    std::vector<uint8_t> row(l.fileRowBytes());
    for (int32_t y = 0; y < l.height; ++y) {
        pixels.composeFileRow(y, row.data());
        // Scanlines go in increasing order, as libtiff requires when writing compressed strips.
        if (TIFFWriteScanline(out, row.data(), uint32_t(y), 0) < 0)
            fail(OV_IMAGEIO_ERR_WRITE, stream, "cannot write image data");
    }
}

}  // namespace

std::unique_ptr<LoadedImage> readTiff(const InputFile& file)
{
    TiffStream stream{file.fd()};
    // The m flag stops libtiff from mapping the file, matching mapProc's refusal.
    TiffHandle tif = openTiff(stream, file.path().c_str(), "rm");
    if (!tif)
        fail(OV_IMAGEIO_ERR_CORRUPT, stream, "cannot read the header");
    // Saving a multi-page file back would drop every page but the first.
    if (TIFFNumberOfDirectories(tif.get()) != 1)
        fail(OV_IMAGEIO_ERR_UNSUPPORTED, stream, "more than one page");
    if (!TIFFSetDirectory(tif.get(), 0))
        fail(OV_IMAGEIO_ERR_CORRUPT, stream, "cannot read the first page");

    FileSettings settings = readSettings(tif.get(), stream);
    ImagePixels pixels = ImagePixels::allocate(settings.layout);
    if (TIFFIsTiled(tif.get())) {
        readTiles(tif.get(), stream, pixels);
    } else {
        // The row buffer in readStrips holds fileRowBytes; a different scanline size would let
        // TIFFReadScanline overrun it or leave it partly filled.
        if (uint64_t(TIFFScanlineSize64(tif.get())) != settings.layout.fileRowBytes())
            fail(OV_IMAGEIO_ERR_CORRUPT, stream, "unexpected row size");
        readStrips(tif.get(), stream, pixels);
    }
    // libtiff carries on past some damage, such as a tag whose data lies beyond the end of the
    // file, and drops what it could not read; saving that back would lose it for good.
    if (stream.shortRead || stream.error[0])
        fail(OV_IMAGEIO_ERR_CORRUPT, stream, "damaged or truncated file");
    // Descriptive fields are read only after the file has passed the damage check.
    readDescriptiveFields(tif.get(), settings.tiff);
    return std::make_unique<LoadedImage>(std::move(settings), std::move(pixels));
}

void writeTiff(int fd, const FileSettings& settings, const ImagePixels& pixels)
{
    const ImageLayout& l = pixels.layout();
    // Classic TIFF ends at 4 GiB; larger images need BigTIFF.
    const bool big = settings.tiff.bigTiff || l.fileRowBytes() * size_t(l.height) > (3ull << 30);
    TiffStream stream{fd};
    // w8 asks libtiff for BigTIFF.
    TiffHandle tif = openTiff(stream, "output", big ? "w8" : "w");
    if (!tif)
        fail(OV_IMAGEIO_ERR_WRITE, stream, "cannot start the file");
    // Descriptive fields are set before the image tags; a failure in either is reported as
    // INTERNAL.
    if (!writeDescriptiveFields(tif.get(), settings.tiff) || !setImageTags(tif.get(), settings, l))
        fail(OV_IMAGEIO_ERR_INTERNAL, stream, "cannot set the image tags");
    writeRows(tif.get(), stream, pixels);
    // TIFFWriteDirectory writes the remaining strips and the directory; ioFailed also catches a
    // write failure libtiff did not pass on.
    if (!TIFFWriteDirectory(tif.get()) || stream.ioFailed)
        fail(OV_IMAGEIO_ERR_WRITE, stream, "cannot finish the file");
}

}  // namespace ov::imageio
