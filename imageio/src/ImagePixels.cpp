/*
 * Splits decoded file rows into host RGB rows plus the samples kept aside, and rebuilds file rows
 * from them. allocate sizes every buffer from a checked layout; storeFileRow fills the buffers row
 * by row during a load, and composeFileRow reads them during a save. A view made by overHostRows
 * has only host rows, so compose converts the host values directly and restores nothing.
 */
#include "ImagePixels.h"

#include "SampleScale.h"

#include <algorithm>
#include <cstring>

namespace ov::imageio {
namespace {

// Grey from host RGB: Rec. 709 luma weights, exact for neutral pixels.
inline uint32_t luma(uint32_t r, uint32_t g, uint32_t b) { return (2126u * r + 7152u * g + 722u * b + 5000u) / 10000u; }

template <class T>
constexpr uint32_t hostValue(T v)
{
    if constexpr (sizeof(T) == 1)
        return v;
    else
        return toHost16(v);
}

template <class T>
constexpr uint32_t hostClamp(uint32_t s)
{
    if constexpr (sizeof(T) == 1)
        return s;
    else
        return std::min(s, kHostMax16);
}

}  // namespace

ImagePixels ImagePixels::allocate(const ImageLayout& layout)
{
    checkLayout(layout);
    ImagePixels p;
    p.layout_ = layout;
    // checkLayout has already passed, so the stride and the buffer sizes below are computed from
    // bounded sides.
    p.rowBytes_ = static_cast<int32_t>(hostRowBytes(layout.width, layout.bitsPerSample));
    p.ownedRows_ = ZeroedBuffer(size_t(p.rowBytes_) * size_t(layout.height) + ov::kHostRowsTrailerBytes);
    p.rows_ = p.ownedRows_.data();
    p.extras_ = ZeroedBuffer(layout.pixelCount() * size_t(layout.extraSamples) * layout.bytesPerSample());
    if (layout.bitsPerSample == 16)
        p.residues_ = ZeroedBuffer((layout.pixelCount() * size_t(layout.colourSamples) + 7) / 8);
    return p;
}

ImagePixels ImagePixels::overHostRows(uint8_t* rows, int32_t rowBytes, int32_t width, int32_t height, int bitsPerSample)
{
    // There is no checkLayout here; the extras and residues stay empty, and compose reads that as
    // nothing to restore.
    ImagePixels p;
    p.layout_ = ImageLayout{width, height, 3, 0, bitsPerSample};
    p.rows_ = rows;
    p.rowBytes_ = rowBytes;
    return p;
}

void ImagePixels::storeFileRow(int32_t y, const uint8_t* fileRow) noexcept
{
    if (layout_.bitsPerSample == 8)
        store(y, fileRow);
    else
        store(y, reinterpret_cast<const uint16_t*>(fileRow));
}

void ImagePixels::composeFileRow(int32_t y, uint8_t* fileRow) const noexcept
{
    if (layout_.bitsPerSample == 8)
        compose(y, fileRow);
    else
        compose(y, reinterpret_cast<uint16_t*>(fileRow));
}

template <class T>
void ImagePixels::store(int32_t y, const T* file) noexcept
{
    const int colour = layout_.colourSamples;
    const int extra = layout_.extraSamples;
    const int spp = colour + extra;
    // y must lie in 0..height-1. firstPixel indexes both this row's extras and its residue bits.
    const size_t firstPixel = size_t(y) * size_t(layout_.width);
    T* host = reinterpret_cast<T*>(rows_ + size_t(y) * size_t(rowBytes_));
    T* extras = reinterpret_cast<T*>(extras_.data()) + firstPixel * size_t(extra);
    uint8_t* residues = residues_.data();
    for (int32_t x = 0; x < layout_.width; ++x, file += spp, host += 3) {
        for (int c = 0; c < 3; ++c)
            host[c] = static_cast<T>(hostValue(file[colour == 3 ? c : 0]));
        if constexpr (sizeof(T) == 2) {
            for (int c = 0; c < colour; ++c) {
                const size_t i = (firstPixel + size_t(x)) * size_t(colour) + size_t(c);
                // Bits are only ORed into zeroed storage, so a row must be stored once per
                // allocation. Example: width 10, y 2, x 3, RGB, c 1 gives i = 70, which is byte 8,
                // bit 6.
                residues[i / 8] = static_cast<uint8_t>(residues[i / 8] | residueOf(file[c]) << (i % 8));
            }
        }
        if (extra)
            std::memcpy(extras + size_t(x) * size_t(extra), file + colour, size_t(extra) * sizeof(T));
    }
}

template <class T>
void ImagePixels::compose(int32_t y, T* file) const noexcept
{
    const int colour = layout_.colourSamples;
    const int extra = layout_.extraSamples;
    const int spp = colour + extra;
    const size_t firstPixel = size_t(y) * size_t(layout_.width);
    const T* host = reinterpret_cast<const T*>(rows_ + size_t(y) * size_t(rowBytes_));
    const T* extras = reinterpret_cast<const T*>(extras_.data()) + firstPixel * size_t(extra);
    for (int32_t x = 0; x < layout_.width; ++x, file += spp, host += 3) {
        // The caller may have written 16-bit host values above kHostMax16, so those values are
        // clamped before conversion.
        uint32_t s[3] = {hostClamp<T>(host[0]), hostClamp<T>(host[1]), hostClamp<T>(host[2])};
        if (colour == 1)
            s[0] = luma(s[0], s[1], s[2]);
        for (int c = 0; c < colour; ++c) {
            if constexpr (sizeof(T) == 1) {
                file[c] = static_cast<T>(s[c]);
            } else {
                const size_t i = (firstPixel + size_t(x)) * size_t(colour) + size_t(c);
                // With residues, the file value is rebuilt from the host value and its kept bit;
                // without them, the host value is converted directly.
                file[c] = residues_.data() ? fileValueWithResidue(s[c], residue(i)) : toFile16(s[c]);
            }
        }
        if (extra)
            std::memcpy(file + colour, extras + size_t(x) * size_t(extra), size_t(extra) * sizeof(T));
    }
}

}  // namespace ov::imageio
