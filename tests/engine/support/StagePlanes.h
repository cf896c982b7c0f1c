/*
 * Test holders for engine image planes. `TestPlane` owns a GIMG through a unique_ptr and gives
 * sample access by (x, y) over the roi, plus filling, row-order iteration and a flat copy of the
 * samples. `TestTile` groups three float planes of one size and exposes them as the PlaneSet the
 * stages take.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "image/Img.h"
#include "pixels/PlaneConversion.h"

namespace ov::test {

// Owning planes of one size for the stage tests, with sample access by (x, y).
template <class T>
struct TestPlane {
    TestPlane(int32_t w, int32_t h) : image(std::make_unique<GIMG<T>>(w, h)) {}
    // Delegates to the sizing constructor, so the image exists before fill writes into it.
    TestPlane(int32_t w, int32_t h, T value) : TestPlane(w, h) { fill(value); }

    // Reads and writes channel 0 of the pixel, treating each plane as single-channel.
    T& at(int32_t x, int32_t y) { return image->pixel(x, y)[0]; }
    T at(int32_t x, int32_t y) const { return image->pixel(x, y)[0]; }
    int32_t width() const { return image->roiWidth; }
    int32_t height() const { return image->roiHeight; }
    // A const holder still yields a mutable image, since constness does not reach through the
    // unique_ptr.
    GIMG<T>& operator*() const { return *image; }

    void fill(T value)
    {
        forEach([value](int32_t, int32_t, T& v) { v = value; });
    }
    void forEach(const std::function<void(int32_t, int32_t, T&)>& f)
    {
        // Row-major order, so forEach and samples visit pixels in the same sequence.
        for (int32_t y = 0; y < height(); ++y)
            for (int32_t x = 0; x < width(); ++x)
                f(x, y, at(x, y));
    }
    std::vector<T> samples() const
    {
        std::vector<T> out;
        for (int32_t y = 0; y < height(); ++y)
            for (int32_t x = 0; x < width(); ++x)
                out.push_back(at(x, y));
        return out;
    }

    std::unique_ptr<GIMG<T>> image;
};

// The three colour planes of a tile.
struct TestTile {
    TestTile(int32_t w, int32_t h) : planes{TestPlane<float>(w, h), TestPlane<float>(w, h), TestPlane<float>(w, h)} {}
    // Raw pointers borrowed from the owned images; the set is valid only while the tile lives.
    PlaneSet set() const { return {planes[0].image.get(), planes[1].image.get(), planes[2].image.get()}; }
    float& at(int k, int32_t x, int32_t y) { return planes[k].at(x, y); }
    int32_t width() const { return planes[0].width(); }
    int32_t height() const { return planes[0].height(); }

    // Because TestPlane holds a unique_ptr, the tile can be moved but not copied.
    TestPlane<float> planes[3];
};

}  // namespace ov::test
