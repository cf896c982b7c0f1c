// The host's document: an RGB image of 8 or 16 bits per sample (16-bit samples in
// 0..32768), with an optional fourth plane that a filter of planes 0 to 2 must leave
// alone. Samples are interleaved, rows packed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ovhost {

class HostDocument {
public:
    HostDocument(std::int32_t width, std::int32_t height, int bitsPerSample, int planes = 3);

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    int bitsPerSample() const { return bits_; }
    int bytesPerSample() const { return bits_ / 8; }
    int planes() const { return planes_; }
    std::size_t rowBytes() const { return std::size_t(width_) * std::size_t(planes_) * std::size_t(bytesPerSample()); }

    std::uint32_t sample(std::int32_t x, std::int32_t y, int plane) const;
    void setSample(std::int32_t x, std::int32_t y, int plane, std::uint32_t value);

    // Row y's bytes.
    std::uint8_t* row(std::int32_t y) { return bytes_.data() + std::size_t(y) * rowBytes(); }
    const std::uint8_t* row(std::int32_t y) const { return bytes_.data() + std::size_t(y) * rowBytes(); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::size_t offset(std::int32_t x, std::int32_t y, int plane) const
    {
        const std::size_t sample = std::size_t(x) * std::size_t(planes_) + std::size_t(plane);
        return std::size_t(y) * rowBytes() + sample * std::size_t(bytesPerSample());
    }

    std::int32_t width_;
    std::int32_t height_;
    int bits_;
    int planes_;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace ovhost
