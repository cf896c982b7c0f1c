// libpng reports errors by longjmp. Every libpng call therefore runs inside one of the small
// guarded functions below, which hold no object with a destructor; whatever owns memory lives
// in the callers, outside the jump.
#include "PngCodec.h"

#include "FdIo.h"
#include "ImageIOError.h"
#include "PngChunks.h"
#include "ovImageIO.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace ov::imageio {
namespace {

constexpr size_t kIoBufferBytes = 1 << 16;

// State the libpng callbacks write to; plain data, safe to leave by longjmp.
struct PngContext {
    char error[256];
    bool profileTooLarge;
    bool ioFailed;
    int systemError;  // errno of a failed write
    int fd;
    size_t pos;
    size_t len;
    uint8_t buffer[kIoBufferBytes];
};

void onError(png_structp png, png_const_charp message)
{
    auto* c = static_cast<PngContext*>(png_get_error_ptr(png));
    std::snprintf(c->error, sizeof c->error, "%s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp png, png_const_charp message)
{
    // A profile beyond the chunk allocation limit is dropped by libpng with a warning.
    auto* c = static_cast<PngContext*>(png_get_error_ptr(png));
    if (std::strncmp(message, "iCCP", 4) == 0 && (std::strstr(message, "limit") || std::strstr(message, "too large")))
        c->profileTooLarge = true;
}

void readData(png_structp png, png_bytep out, size_t size)
{
    auto* c = static_cast<PngContext*>(png_get_io_ptr(png));
    while (size > 0) {
        if (c->pos == c->len) {
            const ssize_t n = readFully(c->fd, c->buffer, kIoBufferBytes);
            if (n <= 0) {
                c->ioFailed = n < 0;
                png_error(png, n < 0 ? "read error" : "file truncated");
            }
            c->pos = 0;
            c->len = size_t(n);
        }
        const size_t n = std::min(size, c->len - c->pos);
        std::memcpy(out, c->buffer + c->pos, n);
        c->pos += n;
        out += n;
        size -= n;
    }
}

bool flushBuffer(PngContext* c)
{
    const bool ok = !c->ioFailed && writeFully(c->fd, c->buffer, c->len);
    if (!ok && !c->ioFailed)
        c->systemError = errno;
    c->len = 0;
    c->ioFailed = !ok;
    return ok;
}

void writeData(png_structp png, png_bytep data, size_t size)
{
    auto* c = static_cast<PngContext*>(png_get_io_ptr(png));
    while (size > 0) {
        if (c->len == kIoBufferBytes && !flushBuffer(c))
            png_error(png, "write error");
        const size_t n = std::min(size, kIoBufferBytes - c->len);
        std::memcpy(c->buffer + c->len, data, n);
        c->len += n;
        data += n;
        size -= n;
    }
}

void flushData(png_structp png)
{
    if (!flushBuffer(static_cast<PngContext*>(png_get_io_ptr(png))))
        png_error(png, "write error");
}

struct PngHeader {
    png_uint_32 width;
    png_uint_32 height;
    int bitDepth;
    int colourType;
    bool transparency;
    int passes;
    size_t rowBytes;
};

bool readInfoGuarded(png_structp png, png_infop info, PngHeader* h)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    h->width = png_get_image_width(png, info);
    h->height = png_get_image_height(png, info);
    h->bitDepth = png_get_bit_depth(png, info);
    h->colourType = png_get_color_type(png, info);
    h->transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    return true;
}

// Widens the file's layout to 8- or 16-bit grey or RGB with or without alpha. libpng allocates
// its row buffers here, so the size must have been checked before.
bool startRowsGuarded(png_structp png, png_infop info, PngHeader* h)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    if (h->colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (h->colourType == PNG_COLOR_TYPE_GRAY && h->bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (h->transparency)
        png_set_tRNS_to_alpha(png);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    if (h->bitDepth == 16)
        png_set_swap(png);
#endif
    h->passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    h->bitDepth = png_get_bit_depth(png, info);
    h->colourType = png_get_color_type(png, info);
    h->rowBytes = png_get_rowbytes(png, info);
    return true;
}

bool readRowsGuarded(png_structp png, png_bytep row, ImagePixels* pixels, png_uint_32 height)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(png, row, nullptr);
        pixels->storeFileRow(int32_t(y), row);
    }
    return true;
}

bool readInterlacedGuarded(png_structp png, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    return true;
}

bool readEndGuarded(png_structp png)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_end(png, nullptr);
    return true;
}

struct PngWriteHeader {
    const ImageLayout* layout;
    const FileSettings* settings;
};

bool writeHeaderGuarded(png_structp png, png_infop info, const PngWriteHeader* h)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    const ImageLayout& l = *h->layout;
    const int colourType =
        (l.colourSamples == 3 ? PNG_COLOR_MASK_COLOR : 0) | (l.extraSamples ? PNG_COLOR_MASK_ALPHA : 0);
    png_set_IHDR(png, info, png_uint_32(l.width), png_uint_32(l.height), l.bitsPerSample, colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const std::vector<uint8_t>& profile = h->settings->profile;
    if (!profile.empty()) {
        const char* name = h->settings->profileName.empty() ? "ICC profile" : h->settings->profileName.c_str();
        png_set_iCCP(png, info, name, PNG_COMPRESSION_TYPE_BASE, profile.data(), png_uint_32(profile.size()));
    }
    return true;
}

bool writeInfoGuarded(png_structp png, png_infop info, int bitDepth)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_write_info(png, info);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    if (bitDepth == 16)
        png_set_swap(png);
#endif
    return true;
}

bool writeRowsGuarded(png_structp png, png_bytep row, const ImagePixels* pixels, int32_t height)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    for (int32_t y = 0; y < height; ++y) {
        pixels->composeFileRow(y, row);
        png_write_row(png, row);
    }
    return true;
}

// Writes the kept chunks of one side of the image data. sRGB goes only without a profile, which
// takes its place.
bool writeChunksGuarded(png_structp png, const FileSettings* settings, bool afterImage)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    for (const PngChunk& chunk : settings->pngChunks)
        if (chunk.afterImage == afterImage && !(chunk.type == "sRGB" && !settings->profile.empty()))
            png_write_chunk(png, reinterpret_cast<png_const_bytep>(chunk.type.data()), chunk.data.data(),
                            chunk.data.size());
    return true;
}

bool writeEndGuarded(png_structp png, png_infop info)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_write_end(png, info);
    return true;
}

// Owns the libpng structures of one read or write.
class PngHandle {
public:
    PngHandle(bool reading, PngContext* context) : reading_(reading)
    {
        png_ = reading ? png_create_read_struct(PNG_LIBPNG_VER_STRING, context, onError, onWarning)
                       : png_create_write_struct(PNG_LIBPNG_VER_STRING, context, onError, onWarning);
        if (png_)
            info_ = png_create_info_struct(png_);
        if (!png_ || !info_) {
            destroy();
            throw std::bad_alloc();
        }
    }
    ~PngHandle() { destroy(); }
    PngHandle(const PngHandle&) = delete;
    PngHandle& operator=(const PngHandle&) = delete;

    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    void destroy()
    {
        if (reading_)
            png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr);
        else
            png_destroy_write_struct(&png_, info_ ? &info_ : nullptr);
    }

    bool reading_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

[[noreturn]] void failDecode(const PngContext& c)
{
    if (c.ioFailed)
        throw ImageIOError(OV_IMAGEIO_ERR_OPEN, std::string("PNG: ") + c.error);
    throw ImageIOError(OV_IMAGEIO_ERR_CORRUPT, std::string("PNG: ") + c.error);
}

// The layout after widening: palettes become RGB, transparency chunks alpha, sub-byte grey 8-bit.
ImageLayout layoutOf(const PngHeader& h)
{
    ImageLayout l;
    // Beyond the int32 range the limit check rejects the image anyway.
    l.width = int32_t(std::min<png_uint_32>(h.width, PNG_UINT_31_MAX));
    l.height = int32_t(std::min<png_uint_32>(h.height, PNG_UINT_31_MAX));
    l.colourSamples = (h.colourType & PNG_COLOR_MASK_COLOR) ? 3 : 1;
    l.extraSamples = (h.colourType & PNG_COLOR_MASK_ALPHA) || h.transparency ? 1 : 0;
    l.bitsPerSample = h.bitDepth == 16 ? 16 : 8;
    return l;
}

std::unique_ptr<PngContext> contextFor(int fd)
{
    auto context = std::make_unique<PngContext>();
    context->fd = fd;
    return context;
}

// One read or write: the state the libpng callbacks write to, and the libpng structures.
struct PngSession {
    PngSession(bool reading, int fd) : context(contextFor(fd)), handle(reading, context.get()) {}
    png_structp png() const { return handle.png(); }
    png_infop info() const { return handle.info(); }

    std::unique_ptr<PngContext> context;
    PngHandle handle;
};

// Reads the header and the profile, and sets libpng up to hand out rows of the widened layout.
FileSettings readSettings(const PngSession& read, PngHeader& header)
{
    const bool infoRead = readInfoGuarded(read.png(), read.info(), &header);
    // A profile chunk beyond the limit is refused as such, even when the file ends inside it.
    if (read.context->profileTooLarge)
        throw ImageIOError(OV_IMAGEIO_ERR_LIMIT, "PNG: ICC profile too large");
    if (!infoRead)
        failDecode(*read.context);
    FileSettings settings;
    settings.format = FileFormat::Png;
    settings.layout = layoutOf(header);
    checkLayout(settings.layout);
    if (!startRowsGuarded(read.png(), read.info(), &header))
        failDecode(*read.context);
    if (layoutOf(header).samplesPerPixel() != settings.layout.samplesPerPixel() ||
        header.rowBytes != settings.layout.fileRowBytes())
        throw ImageIOError(OV_IMAGEIO_ERR_UNSUPPORTED, "PNG: unexpected row layout");
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 profileBytes = 0;
    if (png_get_iCCP(read.png(), read.info(), &name, &compression, &profile, &profileBytes) & PNG_INFO_iCCP) {
        if (profileBytes > OV_IMAGEIO_MAX_PROFILE_BYTES)
            throw ImageIOError(OV_IMAGEIO_ERR_LIMIT, "PNG: ICC profile too large");
        settings.profile.assign(profile, profile + profileBytes);
        settings.profileName = name ? name : "";
    }
    return settings;
}

// Reads the rows into pixels: one at a time, or the whole image at once when interlaced.
void readPixels(const PngSession& read, const PngHeader& header, ImagePixels& pixels)
{
    if (header.passes == 1) {
        std::vector<uint8_t> row(header.rowBytes);
        if (!readRowsGuarded(read.png(), row.data(), &pixels, header.height))
            failDecode(*read.context);
        return;
    }
    ZeroedBuffer image(header.rowBytes * header.height);
    std::vector<png_bytep> rows(header.height);
    for (png_uint_32 y = 0; y < header.height; ++y)
        rows[y] = image.data() + y * header.rowBytes;
    if (!readInterlacedGuarded(read.png(), rows.data()))
        failDecode(*read.context);
    for (png_uint_32 y = 0; y < header.height; ++y)
        pixels.storeFileRow(int32_t(y), rows[y]);
}

// Writes the header with the profile; a profile libpng refuses for this image is an error.
void writeHeader(const PngSession& write, const FileSettings& settings, const ImageLayout& layout)
{
    const PngWriteHeader header{&layout, &settings};
    if (!writeHeaderGuarded(write.png(), write.info(), &header))
        throw ImageIOError(OV_IMAGEIO_ERR_UNSUPPORTED, std::string("PNG: ") + write.context->error);
    if (!settings.profile.empty() && !png_get_valid(write.png(), write.info(), PNG_INFO_iCCP))
        throw ImageIOError(OV_IMAGEIO_ERR_UNSUPPORTED, "PNG: the ICC profile does not fit this image");
}

void writePixels(const PngSession& write, const FileSettings& settings, const ImagePixels& pixels)
{
    const ImageLayout& layout = pixels.layout();
    std::vector<uint8_t> row(layout.fileRowBytes());
    const bool written = writeInfoGuarded(write.png(), write.info(), layout.bitsPerSample) &&
                         writeChunksGuarded(write.png(), &settings, false) &&
                         writeRowsGuarded(write.png(), row.data(), &pixels, layout.height) &&
                         writeChunksGuarded(write.png(), &settings, true) &&
                         writeEndGuarded(write.png(), write.info()) && flushBuffer(write.context.get());
    if (!written) {
        if (write.context->ioFailed)
            throw ImageIOError(OV_IMAGEIO_ERR_WRITE, std::string("PNG: ") + std::strerror(write.context->systemError),
                               write.context->systemError);
        throw ImageIOError(OV_IMAGEIO_ERR_INTERNAL, std::string("PNG: ") + write.context->error);
    }
}

// Chunks whose libpng handlers allocate and zero the whole length the
// chunk declares before reading it. libpng only warns about a length beyond its chunk allocation
// limit, so a file of a few dozen bytes could cost a gigabyte and half a minute. libpng passes
// over these chunks without keeping them, whatever their length; the ones a save keeps are read
// by readKeptPngChunks, with a bound on their size; every other chunk is read as before.
constexpr png_byte kSkippedChunks[] = "tEXt\0zTXt\0iTXt\0sPLT\0pCAL\0sCAL\0eXIf";
constexpr int kSkippedChunkCount = int(sizeof kSkippedChunks / 5);

}  // namespace

std::unique_ptr<LoadedImage> readPng(const InputFile& file)
{
    const PngSession read(true, file.fd());
    png_set_read_fn(read.png(), read.context.get(), readData);
    // The limits are ours (checkLayout); libpng only bounds the profile's allocation.
    png_set_user_limits(read.png(), PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_set_chunk_malloc_max(read.png(), OV_IMAGEIO_MAX_PROFILE_BYTES + 1024);
    png_set_keep_unknown_chunks(read.png(), PNG_HANDLE_CHUNK_NEVER, kSkippedChunks, kSkippedChunkCount);

    PngHeader header{};
    FileSettings settings = readSettings(read, header);
    settings.pngChunks = readKeptPngChunks(file);
    ImagePixels pixels = ImagePixels::allocate(settings.layout);
    readPixels(read, header, pixels);
    if (!readEndGuarded(read.png()))
        failDecode(*read.context);
    return std::make_unique<LoadedImage>(std::move(settings), std::move(pixels));
}

void writePng(int fd, const FileSettings& settings, const ImagePixels& pixels)
{
    if (pixels.layout().extraSamples > 1)
        throw ImageIOError(OV_IMAGEIO_ERR_UNSUPPORTED, "PNG holds no more than one extra sample (alpha)");
    const PngSession write(false, fd);
    png_set_write_fn(write.png(), write.context.get(), writeData, flushData);
    // Profile complaints become warnings, so that a rejected profile is seen below.
    png_set_benign_errors(write.png(), 1);
    // Faster than zlib's default level at nearly its size on photographs: 8-bit rows with the
    // fastest level and run-length matching on the adaptively filtered rows (about three times
    // as fast, some 7 % larger); 16-bit rows, whose noisy low bytes defeat run lengths, with
    // level 4 (about 2.5 times as fast, 8 to 15 % larger).
    const bool eightBit = pixels.layout().bitsPerSample == 8;
    png_set_compression_level(write.png(), eightBit ? 1 : 4);
    if (eightBit)
        png_set_compression_strategy(write.png(), Z_RLE);
    writeHeader(write, settings, pixels.layout());
    writePixels(write, settings, pixels);
}

}  // namespace ov::imageio
