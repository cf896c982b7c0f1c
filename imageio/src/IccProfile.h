// Checks on ICC profile bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace ov::imageio {

// True when the profile has a well-formed header whose data colour space is RGB, that is when it
// can describe the host rows handed to the caller.
inline bool describesRgb(const std::vector<uint8_t>& profile)
{
    if (profile.size() < 132)
        return false;
    const uint32_t declared =
        uint32_t(profile[0]) << 24 | uint32_t(profile[1]) << 16 | uint32_t(profile[2]) << 8 | profile[3];
    return declared <= profile.size() && std::memcmp(&profile[36], "acsp", 4) == 0 &&
           std::memcmp(&profile[16], "RGB ", 4) == 0;
}

}  // namespace ov::imageio
