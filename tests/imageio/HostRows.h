// Reading a description's host rows in tests, and the expected host value of a file sample.
#pragma once

#include "ovImageIO.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace ovtest {

// v * 32768 / 65535 rounded to nearest (never a tie), the host value of a 16-bit file sample.
inline uint16_t hostOf16(uint16_t v) { return uint16_t(std::lround(v * 32768.0 / 65535.0)); }

inline uint16_t hostOf(uint16_t v, int bits) { return bits == 8 ? v : hostOf16(v); }

// Gives the loaded image a description holds back to the library when the scope ends.
class ReleaseAtEnd {
public:
    explicit ReleaseAtEnd(ImageIODesc& d) : d_(d) {}
    ~ReleaseAtEnd() { ovImageRelease(&d_); }
    ReleaseAtEnd(const ReleaseAtEnd&) = delete;
    ReleaseAtEnd& operator=(const ReleaseAtEnd&) = delete;

private:
    ImageIODesc& d_;
};

inline uint8_t* rowsOf(const ImageIODesc& d)
{
    return d.bitsPerChannel == 8 ? d.pixels8 : reinterpret_cast<uint8_t*>(d.pixels16);
}

inline uint16_t hostSample(const ImageIODesc& d, int x, int y, int c)
{
    const uint8_t* row = rowsOf(d) + size_t(y) * size_t(d.rowBytes);
    if (d.bitsPerChannel == 8)
        return row[3 * x + c];
    uint16_t v;
    std::memcpy(&v, row + 6 * x + 2 * c, 2);
    return v;
}

inline void setHostSample(const ImageIODesc& d, int x, int y, int c, uint16_t v)
{
    uint8_t* row = rowsOf(d) + size_t(y) * size_t(d.rowBytes);
    if (d.bitsPerChannel == 8)
        row[3 * x + c] = uint8_t(v);
    else
        std::memcpy(row + 6 * x + 2 * c, &v, 2);
}

}  // namespace ovtest
