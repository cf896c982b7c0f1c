#pragma once

#include <lcms2.h>

#include <cstdint>
#include <vector>

namespace ov::test {

// ICC profiles made in memory with LittleCMS, as raw profile bytes.

inline std::vector<uint8_t> profileBytes(cmsHPROFILE profile)
{
    std::vector<uint8_t> bytes;
    cmsUInt32Number size = 0;
    if (profile != nullptr && cmsSaveProfileToMem(profile, nullptr, &size)) {
        bytes.resize(size);
        if (!cmsSaveProfileToMem(profile, bytes.data(), &size))
            bytes.clear();
    }
    if (profile != nullptr)
        cmsCloseProfile(profile);
    return bytes;
}

inline std::vector<uint8_t> srgbProfile() { return profileBytes(cmsCreate_sRGBProfile()); }

// A matrix-shaper RGB profile with linear curves, the D50 white point and the given primaries.
inline std::vector<uint8_t> linearRgbProfile(const cmsCIExyYTRIPLE& primaries)
{
    cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
    cmsToneCurve* curves[3] = {linear, linear, linear};
    const std::vector<uint8_t> bytes = profileBytes(cmsCreateRGBProfile(cmsD50_xyY(), &primaries, curves));
    cmsFreeToneCurve(linear);
    return bytes;
}

// The Rec. 709 primaries, and the same with red and blue swapped: a transform between the two
// swaps the red and blue channels.
inline const cmsCIExyYTRIPLE kRec709Primaries = {{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
inline const cmsCIExyYTRIPLE kSwappedPrimaries = {{0.15, 0.06, 1.0}, {0.30, 0.60, 1.0}, {0.64, 0.33, 1.0}};

inline std::vector<uint8_t> greyProfile()
{
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    const std::vector<uint8_t> bytes = profileBytes(cmsCreateGrayProfile(cmsD50_xyY(), gamma));
    cmsFreeToneCurve(gamma);
    return bytes;
}

}  // namespace ov::test
