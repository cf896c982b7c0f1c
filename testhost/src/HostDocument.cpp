#include "testhost/HostDocument.h"

#include <cstring>
#include <stdexcept>

namespace ovhost {

HostDocument::HostDocument(std::int32_t width, std::int32_t height, int bitsPerSample, int planes)
    : width_(width), height_(height), bits_(bitsPerSample), planes_(planes)
{
    if (width < 0 || height < 0 || (bitsPerSample != 8 && bitsPerSample != 16) || planes < 3 || planes > 4)
        throw std::invalid_argument("unsupported document");
    bytes_.assign(rowBytes() * std::size_t(height), 0);
}

std::uint32_t HostDocument::sample(std::int32_t x, std::int32_t y, int plane) const
{
    const std::uint8_t* p = bytes_.data() + offset(x, y, plane);
    if (bits_ == 8)
        return *p;
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

void HostDocument::setSample(std::int32_t x, std::int32_t y, int plane, std::uint32_t value)
{
    std::uint8_t* p = bytes_.data() + offset(x, y, plane);
    if (bits_ == 8) {
        *p = std::uint8_t(value);
        return;
    }
    const auto v = std::uint16_t(value);
    std::memcpy(p, &v, 2);
}

}  // namespace ovhost
