/*
 * Moves the colour samples of interleaved host rows into three float planes and back. Reading goes
 * through hostToPlanes, which widens each colour channel exactly and then applies one multiply-add
 * to each plane. Writing goes through planesToHost, which multiplies each plane by S in place
 * before rounding it into the channel. roiViews turns a PlaneSet into views sized by plane 0's
 * region of interest, so every entry point works on that size. psTileToPlanes narrows the views to
 * the part inside the host image and fills the rest by border replication, while psLoadPlanes
 * first gives the owned planes the requested size.
 */
#include "pixels/PlaneConversion.h"

#include <algorithm>
#include <cstddef>

#include "ovibrevinor30.h"
#include "pixels/PixelType.h"
#include "primitives/ChannelConversion.h"
#include "primitives/PlaneArithmetic.h"
#include "utils/ReplicateBorder.h"

namespace ov {

namespace {

bool convertsToPlanes(int32_t type)
{
    // The four codes accepted by psToPlanes, psLoadPlanes and both writers; psTileToPlanes accepts
    // only the two RGB codes.
    return type == PS_RGB8 || type == PS_RGB16 || type == PS_XRGB8 || type == PS_XRGB16;
}

// The S of the header: 32768 for two-byte samples, 256 otherwise. hostToPlanes divides by it and
// planesToHost multiplies by it.
float planeScale(int32_t type) { return psBytesPerSample(type) == 2 ? 32768.0f : 256.0f; }

// Address of colour sample k in the pixel at `pixel`.
template <class Byte>
Byte* colourSample(int32_t type, Byte* pixel, int k)
{
    // The offset is counted in samples, then converted to bytes; e.g. with first colour sample 1
    // and two-byte samples, k = 2 lies (1 + 2) * 2 = 6 bytes into the pixel.
    return pixel + static_cast<ptrdiff_t>(psFirstColourSample(type) + k) * psBytesPerSample(type);
}

// Colour channels of the region at `first` into the planes, followed by the mapping to 0 ... 1.
void hostToPlanes(int32_t type, const uint8_t* first, int32_t rowBytes, const std::array<PlaneView<float>, 3>& planes)
{
    // The distance from one pixel's sample to the next, counted in samples, as InterleavedChannel
    // expects.
    const int32_t samplesPerPixel = psBytesPerPixel(type) / psBytesPerSample(type);
    for (int k = 0; k < 3; ++k) {
        const InterleavedChannel<const uint8_t> channel{colourSample(type, first, k), rowBytes, samplesPerPixel};
        if (psBytesPerSample(type) == 2)
            widenChannel<uint16_t>(channel, planes[static_cast<size_t>(k)]);
        else
            widenChannel<uint8_t>(channel, planes[static_cast<size_t>(k)]);
    }
    const float inverseScale = 1.0f / planeScale(type);
    // For 8 bits, v = 10 becomes 10/256 + 0.49/256, and times 256 that gives 10.49, which rounds
    // back to 10.
    const float offset = 0.49f * inverseScale;
    for (const PlaneView<float>& plane : planes)
        multiplyAddC(plane, inverseScale, offset);
}

// The planes, scaled in place by S, into the colour channels of the region at `dst`.
void planesToHost(const std::array<PlaneView<float>, 3>& planes, int32_t type, uint8_t* dst, int32_t dstRowBytes)
{
    const float scale = planeScale(type);
    const int32_t samplesPerPixel = psBytesPerPixel(type) / psBytesPerSample(type);
    for (int k = 0; k < 3; ++k) {
        const PlaneView<float>& plane = planes[static_cast<size_t>(k)];
        // The plane is scaled in place before narrowing, so narrowChannel rounds p * S; for 16
        // bits the 32768 cap keeps p = 1.0 or more at 32768.
        multiplyC(plane, scale);
        const InterleavedChannel<uint8_t> channel{colourSample(type, dst, k), dstRowBytes, samplesPerPixel};
        if (psBytesPerSample(type) == 2)
            narrowChannel<uint16_t>(plane, channel, uint16_t{32768});
        else
            narrowChannel<uint8_t>(plane, channel, uint8_t{255});
    }
}

std::array<PlaneView<float>, 3> roiViews(const PlaneSet& planes)
{
    // All three planes take plane 0's size.
    const int32_t w = planes[0]->roiWidth;
    // Only the data and steps of planes 1 and 2 are used; their own widths and heights are
    // ignored.
    const int32_t h = planes[0]->roiHeight;
    std::array<PlaneView<float>, 3> views{};
    for (size_t k = 0; k < 3; ++k)
        views[k] = {planes[k]->data, planes[k]->step, w, h};
    return views;
}

}  // namespace

int32_t psTileToPlanes(int32_t type, const uint8_t* src, int32_t srcRowBytes, int32_t width, int32_t height, int32_t x,
                       int32_t y, const PlaneSet& planes)
{
    if (type != PS_RGB8 && type != PS_RGB16)
        return 0;
    std::array<PlaneView<float>, 3> tile = roiViews(planes);
    // The columns of the tile past the image's right edge, computed in 64 bits so that x plus the
    // width cannot overflow; e.g. x = 90, tile width 16 and image width 100 give 6.
    const int32_t right = static_cast<int32_t>(std::max<int64_t>(0, int64_t{x} + tile[0].width - width));
    const int32_t bottom = static_cast<int32_t>(std::max<int64_t>(0, int64_t{y} + tile[0].height - height));
    // Copies of the views, narrowed to the part inside the image, so only host pixels that exist
    // are read.
    std::array<PlaneView<float>, 3> inside = tile;
    for (PlaneView<float>& plane : inside) {
        plane.width -= right;
        plane.height -= bottom;
    }
    hostToPlanes(type, psPixelAddress(type, src, srcRowBytes, x, y), srcRowBytes, inside);
    // Runs after the read and on the full planes, so the right and bottom strips repeat the last
    // column and row that were just loaded.
    for (GIMG<float>* plane : planes)
        replicateBorder(*plane, 0, 0, right, bottom);
    return 1;
}

int32_t psToPlanes(int32_t type, const uint8_t* first, int32_t srcRowBytes, const PlaneSet& planes)
{
    if (!convertsToPlanes(type))
        return 0;
    hostToPlanes(type, first, srcRowBytes, roiViews(planes));
    return 1;
}

int32_t psLoadPlanes(int32_t type, const uint8_t* pixels, int32_t rowBytes, int32_t x, int32_t y, int32_t width,
                     int32_t height, OwnedPlanes& planes)
{
    for (std::unique_ptr<GIMG<float>>& plane : planes) {
        // A plane of another size is destroyed before its replacement is made, so the two never
        // exist at the same time.
        if (!plane || plane->width != width || plane->height != height) {
            plane.reset();
            plane = std::make_unique<GIMG<float>>(width, height);
        }
    }
    // The code is checked only after the planes are made, so a rejected code still leaves the
    // slots sized.
    if (!convertsToPlanes(type))
        return 0;
    psToPlanes(type, psPixelAddress(type, pixels, rowBytes, x, y), rowBytes,
               {planes[0].get(), planes[1].get(), planes[2].get()});
    // Returns 3 whatever psToPlanes returns; for the codes that pass the check above, psToPlanes
    // returns 1.
    return 3;
}

int32_t planesToPS(const PlaneSet& planes, int32_t type, uint8_t* dst, int32_t dstRowBytes)
{
    if (!convertsToPlanes(type))
        return 0;
    planesToHost(roiViews(planes), type, dst, dstRowBytes);
    return 1;
}

int32_t planeBuffersToPS(const std::array<float*, 3>& buffers, const std::array<int32_t, 3>& steps, int32_t width,
                         int32_t height, int32_t type, uint8_t* dst, int32_t dstRowBytes)
{
    if (!convertsToPlanes(type))
        return 0;
    std::array<PlaneView<float>, 3> views{};
    // The views are built directly from the buffers with the given size and steps, with no GIMG
    // involved.
    for (size_t k = 0; k < 3; ++k)
        views[k] = {buffers[k], steps[k], width, height};
    planesToHost(views, type, dst, dstRowBytes);
    return 1;
}

}  // namespace ov
