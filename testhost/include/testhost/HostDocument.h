// The host's document: an RGB image of 8 or 16 bits per sample (16-bit samples in
// 0..32768), with an optional fourth plane that a filter of planes 0 to 2 must leave
// alone. Samples are interleaved; the document's own rows are packed, the rows of another
// owner that it works on (over) lie stride bytes apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ovhost {

class HostDocument {
public:
    HostDocument(std::int32_t width, std::int32_t height, int bitsPerSample, int planes = 3);
    // The document over rows that another owner keeps alive while it is used: nothing is
    // copied, and what the filter writes lands in those rows.
    static HostDocument over(std::uint8_t* rows, std::size_t stride, std::int32_t width, std::int32_t height,
                             int bitsPerSample, int planes = 3);

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    int bitsPerSample() const { return bits_; }
    int bytesPerSample() const { return bits_ / 8; }
    int planes() const { return planes_; }
    // A row's pixel bytes, and the distance from one row to the next.
    std::size_t rowBytes() const { return std::size_t(width_) * std::size_t(planes_) * std::size_t(bytesPerSample()); }
    std::size_t stride() const { return stride_; }

    std::uint32_t sample(std::int32_t x, std::int32_t y, int plane) const;
    void setSample(std::int32_t x, std::int32_t y, int plane, std::uint32_t value);

    // Row y's bytes.
    std::uint8_t* row(std::int32_t y) { return base() + std::size_t(y) * stride_; }
    const std::uint8_t* row(std::int32_t y) const { return base() + std::size_t(y) * stride_; }
    // The document's own rows (empty for a document over another owner's rows).
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::size_t offset(std::int32_t x, std::int32_t y, int plane) const
    {
        const std::size_t sample = std::size_t(x) * std::size_t(planes_) + std::size_t(plane);
        return std::size_t(y) * stride_ + sample * std::size_t(bytesPerSample());
    }
    HostDocument(std::uint8_t* rows, std::size_t stride, std::int32_t width, std::int32_t height, int bitsPerSample,
                 int planes);
    // The first row: the document's own bytes, or the other owner's rows.
    std::uint8_t* base() { return external_ ? external_ : bytes_.data(); }
    const std::uint8_t* base() const { return external_ ? external_ : bytes_.data(); }

    std::int32_t width_;
    std::int32_t height_;
    int bits_;
    int planes_;
    std::vector<std::uint8_t> bytes_;
    std::uint8_t* external_ = nullptr;
    std::size_t stride_ = 0;
};

}  // namespace ovhost
