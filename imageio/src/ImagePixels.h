// The pixels of one image: host rows for the caller, and what the file holds beyond them.
//
// Host rows are interleaved RGB at the host stride (8-bit, or 16-bit in 0..32768). Kept aside:
// the extra samples (alpha first) in file values, and for 16-bit files one residue bit per colour
// sample, so the file's own values come back on save. storeFileRow splits a decoded file row;
// composeFileRow builds a file row from the host rows as the caller left them.
#pragma once

#include "ImageLayout.h"
#include "ZeroedBuffer.h"

#include <cstdint>

namespace ov::imageio {

class ImagePixels {
public:
    // Owned, zeroed host rows plus the kept samples for a file of this layout (checked first).
    static ImagePixels allocate(const ImageLayout& layout);
    // A view over RGB host rows that the caller owns; nothing is kept aside.
    static ImagePixels overHostRows(uint8_t* rows, int32_t rowBytes, int32_t width, int32_t height, int bitsPerSample);

    const ImageLayout& layout() const { return layout_; }
    uint8_t* hostRows() const { return rows_; }
    int32_t rowBytes() const { return rowBytes_; }

    // fileRow holds layout().samplesPerPixel() samples per pixel, 16-bit ones in host byte order.
    void storeFileRow(int32_t y, const uint8_t* fileRow) noexcept;
    void composeFileRow(int32_t y, uint8_t* fileRow) const noexcept;

private:
    template <class T>
    void store(int32_t y, const T* file) noexcept;
    template <class T>
    void compose(int32_t y, T* file) const noexcept;
    bool residue(size_t i) const { return residues_.data() && (residues_.data()[i / 8] >> (i % 8)) & 1u; }

    ImageLayout layout_;
    uint8_t* rows_ = nullptr;
    int32_t rowBytes_ = 0;
    ZeroedBuffer ownedRows_;
    ZeroedBuffer extras_;
    ZeroedBuffer residues_;
};

}  // namespace ov::imageio
