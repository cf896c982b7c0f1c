/*
 * Implements HostDocument's two storage forms: an owned, zero-filled buffer of packed rows, or a
 * view over another owner's rows with a caller-given stride. Both constructors check the format
 * first and throw std::invalid_argument unless the sizes are non-negative, with 8 or 16 bits and 3
 * or 4 planes. sample and setSample address bytes through base() and offset(), so they behave
 * alike for either form.
 */
#include "testhost/HostDocument.h"

#include <cstring>
#include <stdexcept>

namespace ovhost {
namespace {

void checkFormat(std::int32_t width, std::int32_t height, int bitsPerSample, int planes)
{
    if (width < 0 || height < 0 || (bitsPerSample != 8 && bitsPerSample != 16) || planes < 3 || planes > 4)
        throw std::invalid_argument("unsupported document");
}

}  // namespace

HostDocument::HostDocument(std::int32_t width, std::int32_t height, int bitsPerSample, int planes)
    : width_(width), height_(height), bits_(bitsPerSample), planes_(planes)
{
    checkFormat(width, height, bitsPerSample, planes);
    // For example, width 10 with 4 planes of 16 bits gives 80 bytes per row; the stride equals
    // that, so the rows are packed.
    bytes_.assign(rowBytes() * std::size_t(height), 0);
    stride_ = rowBytes();
}

HostDocument::HostDocument(std::uint8_t* rows, std::size_t stride, std::int32_t width, std::int32_t height,
                           int bitsPerSample, int planes)
    : width_(width), height_(height), bits_(bitsPerSample), planes_(planes), external_(rows), stride_(stride)
{
    checkFormat(width, height, bitsPerSample, planes);
    // The stride must cover a row's pixels so that rows cannot overlap; null rows are refused even
    // for a zero height.
    if (!rows || stride < rowBytes())
        throw std::invalid_argument("unsupported document");
}

HostDocument HostDocument::over(std::uint8_t* rows, std::size_t stride, std::int32_t width, std::int32_t height,
                                int bitsPerSample, int planes)
{
    return HostDocument(rows, stride, width, height, bitsPerSample, planes);
}

std::uint32_t HostDocument::sample(std::int32_t x, std::int32_t y, int plane) const
{
    const std::uint8_t* p = base() + offset(x, y, plane);
    if (bits_ == 8)
        return *p;
    std::uint16_t v;
    // memcpy reads the two bytes in native order without needing the row to be aligned.
    std::memcpy(&v, p, 2);
    return v;
}

void HostDocument::setSample(std::int32_t x, std::int32_t y, int plane, std::uint32_t value)
{
    std::uint8_t* p = base() + offset(x, y, plane);
    if (bits_ == 8) {
        *p = std::uint8_t(value);
        return;
    }
    // Only the low 16 bits of value are stored.
    const auto v = std::uint16_t(value);
    std::memcpy(p, &v, 2);
}

}  // namespace ovhost
