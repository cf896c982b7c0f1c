/*
 * Transforms packed RGB rows in place between two ICC profiles with LittleCMS. Each side is either
 * the profile given by its bytes or built-in sRGB. The profile and transform handles live in
 * unique_ptrs, so every return path closes them. A single transform is shared across the parallel
 * rows. Each thread has its own row buffer.
 */
#include "display/IccTransform.h"

#include <lcms2.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "frame/ParallelRows.h"
#include "frame/PerThread.h"

namespace ov {

namespace {

struct ProfileClose {
    void operator()(void* profile) const noexcept { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileClose>;

struct TransformDelete {
    void operator()(void* transform) const noexcept { cmsDeleteTransform(transform); }
};
using Transform = std::unique_ptr<void, TransformDelete>;

// A side with a null pointer or a size of 0 or less counts as unused.
bool sideIsUsed(const uint8_t* bytes, int32_t size) { return bytes != nullptr && size > 0; }

Profile openProfile(const uint8_t* bytes, int32_t size)
{
    if (sideIsUsed(bytes, size))
        return Profile(cmsOpenProfileFromMem(bytes, static_cast<cmsUInt32Number>(size)));
    // An unused side becomes sRGB so that a transform can still be built when only the other side
    // is given.
    return Profile(cmsCreate_sRGBProfile());
}

void transformRows8(void* transform, PackedRgbCopy& rows)
{
    const int32_t width = rows.width();
    // The library writes into a separate buffer that is copied back over the row. Each thread
    // holds its own buffer, so parallel rows never share one.
    PerThread<std::vector<uint8_t>> buffers(std::vector<uint8_t>(static_cast<size_t>(3) * static_cast<size_t>(width)));
    parallelRows(rows.height(), [&](int32_t y) noexcept {
        uint8_t* buffer = buffers.ofThisThread().data();
        uint8_t* row = rows.row(y);
        cmsDoTransform(transform, row, buffer, static_cast<cmsUInt32Number>(width));
        std::memcpy(row, buffer, static_cast<size_t>(3) * static_cast<size_t>(width));
    });
}

void transformRows16(void* transform, PackedRgbCopy& rows)
{
    const int32_t samples = 3 * rows.width();
    PerThread<std::vector<uint16_t>> buffers(
        std::vector<uint16_t>(static_cast<size_t>(2) * static_cast<size_t>(samples)));
    parallelRows(rows.height(), [&](int32_t y) noexcept {
        uint16_t* in = buffers.ofThisThread().data();
        uint16_t* out = in + samples;
        auto* row = reinterpret_cast<uint16_t*>(rows.row(y));
        for (int32_t i = 0; i < samples; ++i)
            in[i] = static_cast<uint16_t>(std::min<uint16_t>(row[i], 32767) * 2);
        cmsDoTransform(transform, in, out, static_cast<cmsUInt32Number>(rows.width()));
        for (int32_t i = 0; i < samples; ++i)
            row[i] = static_cast<uint16_t>(out[i] >> 1);
    });
}

}  // namespace

bool transformColours(const IccProfilePair& profiles, PackedRgbCopy& rows)
{
    // With neither side given there is no transform to run. Returning true before any profile is
    // opened keeps the rows byte-for-byte.
    if (!sideIsUsed(profiles.srcProfile, profiles.srcProfileSize) &&
        !sideIsUsed(profiles.dstProfile, profiles.dstProfileSize))
        return true;
    const Profile source = openProfile(profiles.srcProfile, profiles.srcProfileSize);
    const Profile destination = openProfile(profiles.dstProfile, profiles.dstProfileSize);
    // Either profile failing to load gives false before any transform is attempted; the rows are
    // not changed.
    if (!source || !destination)
        return false;
    const bool sixteenBit = rows.type() == PS_RGB16;
    const cmsUInt32Number format = sixteenBit ? TYPE_RGB_16 : TYPE_RGB_8;
    // The cache is turned off because the transform is used from several threads at once.
    const Transform transform(cmsCreateTransform(source.get(), format, destination.get(), format,
                                                 INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE));
    // A 16-bit transform that cannot be built gives true and the rows stay as copied. An 8-bit one
    // gives false.
    if (!transform)
        return sixteenBit;
    if (sixteenBit)
        transformRows16(transform.get(), rows);
    else
        transformRows8(transform.get(), rows);
    return true;
}

}  // namespace ov
