#pragma once

#include <cstdint>
#include <cstring>

namespace ov {

// Host rows may start at any byte (the caller chooses the row byte count), so their 16-bit
// samples are read and written through memcpy, which compiles to plain moves.
template <class S>
inline S loadSample(const uint8_t* p) noexcept
{
    S value;
    std::memcpy(&value, p, sizeof(S));
    return value;
}

template <class S>
inline void storeSample(uint8_t* p, S value) noexcept
{
    std::memcpy(p, &value, sizeof(S));
}

}  // namespace ov
