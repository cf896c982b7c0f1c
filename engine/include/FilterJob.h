// The call record of the engine's filter export, filled in one place for every program that
// calls the engine (C++ only; the record itself is in ovibrevinor30.h).
#pragma once

#include <cstdint>

#include "ovibrevinor30.h"

namespace ov {

// One buffer of host rows: the first byte of the top row and the row stride in bytes.
struct HostRows {
    std::uint8_t* pixels = nullptr;
    std::int32_t rowBytes = 0;
};

// The callbacks of one call and the pointer handed to them; any of them may be null.
struct FilterCallbacks {
    AllocCallback alloc = nullptr;
    FreeCallback free = nullptr;
    ProgressCallback progress = nullptr;
    void* user = nullptr;
};

// The size and pixel type of the image a job filters, and its decimation (at least 1).
struct FilterImage {
    std::int32_t type = PS_RGB8;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t dec = 1;
};

// The job that filters the image from the rows of src into the rows of dst; the engine only
// reads src.
constexpr PSFilterJob filterJob(const FilterImage& image, HostRows src, HostRows dst,
                                const FilterCallbacks& callbacks = {})
{
    return PSFilterJob{image.type,   src.pixels, src.rowBytes,    dst.pixels,     dst.rowBytes,       image.width,
                       image.height, image.dec,  callbacks.alloc, callbacks.free, callbacks.progress, callbacks.user};
}

}  // namespace ov
