// PSImageICC2QImage on fuzzed ICC profiles, images and destinations. The input is a small
// header, the source profile, the destination profile and the pixels:
//   byte 0 pixel type, 1 width, 2 height, 3 source padding, 4 destination width,
//   5 destination height, 6 destination padding, 7 scale, 8 which profiles are passed,
//   then for each profile a 32-bit little-endian byte count and its bytes, then the pixels.
// Every block (source, destination, each profile) is allocated to exactly its size. For
// every input:
//   - the source, the profiles and the destination's row padding are unchanged;
//   - a pixel type without three colour channels gives -3 with the destination untouched, and
//     only a profile in use can give -2;
//   - without resizing, only the top-left overlap of image and destination is written, each
//     pixel with 255 in its fourth byte; with no profile in use it holds the samples as B, G, R;
//   - with both profile pointers null the result is exactly PSImage2QImage's.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "ovibrevinor30.h"

namespace {

constexpr std::uint8_t kPadding = 0xA7;
constexpr std::uint8_t kUntouched = 0x5A;
constexpr float kScales[] = {1.0f, 1.005f, 0.995f, 0.5f, 0.25f, 2.0f, 1.5f, 0.75f};

// A heap block of exactly size bytes, so that any access beyond it is caught.
class ExactBlock {
public:
    explicit ExactBlock(std::size_t size) : data_(size ? new std::uint8_t[size] : nullptr), size_(size) {}
    ExactBlock(const std::uint8_t* bytes, std::size_t size) : ExactBlock(size)
    {
        if (size)
            std::memcpy(data_.get(), bytes, size);
    }
    std::uint8_t* data() const { return data_.get(); }
    std::size_t size() const { return size_; }
    std::vector<std::uint8_t> bytes() const { return {data_.get(), data_.get() + size_}; }

private:
    std::unique_ptr<std::uint8_t[]> data_;
    std::size_t size_;
};

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::vector<std::uint8_t> block()
    {
        std::uint32_t n = 0;
        for (int i = 0; i < 4; ++i)
            n |= std::uint32_t(byte()) << (8 * i);
        n = std::uint32_t(std::min<std::size_t>(n, size_ - pos_));
        std::vector<std::uint8_t> out(data_ + pos_, data_ + pos_ + n);
        pos_ += n;
        return out;
    }
    std::vector<std::uint8_t> rest() { return {data_ + pos_, data_ + size_}; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// The header's bytes per pixel; a code without a pixel size gets rows as wide as the widest type.
int bytesPerPixel(std::int32_t type)
{
    const std::int32_t bytes = psBytesPerPixel(type);
    return bytes > 0 ? bytes : 8;
}

bool threeChannels(std::int32_t type)
{
    return type == PS_RGB8 || type == PS_RGB16 || type == PS_XRGB8 || type == PS_XRGB16;
}

std::uint8_t displaySample(const std::uint8_t* pixel, int channel, bool wide)
{
    if (!wide)
        return pixel[channel];
    std::uint16_t s;
    std::memcpy(&s, pixel + 2 * channel, 2);
    return s >= 32768 ? 255 : std::uint8_t(s >> 7);
}

struct Layout {
    std::int32_t type;
    int width, height, rowBytes;
    int dstWidth, dstHeight, dstRowBytes;
    float scale;
};

ExactBlock destination(const Layout& l)
{
    ExactBlock dst(std::size_t(l.dstRowBytes) * std::size_t(l.dstHeight));
    std::memset(dst.data(), kUntouched, dst.size());
    for (int y = 0; y < l.dstHeight; ++y)
        std::memset(dst.data() + std::size_t(y) * std::size_t(l.dstRowBytes) + std::size_t(l.dstWidth) * 4, kPadding,
                    std::size_t(l.dstRowBytes - l.dstWidth * 4));
    return dst;
}

}  // namespace

// Idle OpenMP workers sleep at once instead of spinning: the runs are short and the machine is
// shared with other fuzzers and builds.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("KMP_BLOCKTIME", "0", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    static constexpr std::int32_t kTypes[] = {PS_RGB8,  PS_RGB16,  PS_RGB8,  PS_RGB16, PS_XRGB8, PS_XRGB16,
                                              PS_GRAY8, PS_GRAY16, 0,        2,        4,        9,
                                              -1,       PS_RGB8,   PS_RGB16, PS_RGB8};
    Layout l{};
    l.type = kTypes[in.byte() % 16];
    l.width = 1 + in.byte() % 48;
    l.height = 1 + in.byte() % 48;
    l.rowBytes = l.width * bytesPerPixel(l.type) + in.byte() % 33;
    l.dstWidth = 1 + in.byte() % 64;
    l.dstHeight = 1 + in.byte() % 64;
    l.dstRowBytes = l.dstWidth * 4 + in.byte() % 33;
    l.scale = kScales[in.byte() % 8];
    const std::uint8_t passed = in.byte();
    const std::vector<std::uint8_t> srcProfileBytes = in.block();
    const std::vector<std::uint8_t> dstProfileBytes = in.block();
    const std::vector<std::uint8_t> pixels = in.rest();

    const ExactBlock srcProfile(srcProfileBytes.data(), srcProfileBytes.size());
    const ExactBlock dstProfile(dstProfileBytes.data(), dstProfileBytes.size());
    IccProfilePair profiles{};
    if (passed & 1) {
        profiles.srcProfile = srcProfile.data();
        profiles.srcProfileSize = std::int32_t(srcProfile.size());
    }
    if (passed & 2) {
        profiles.dstProfile = dstProfile.data();
        profiles.dstProfileSize = std::int32_t(dstProfile.size());
    }
    const bool profileInUse =
        (profiles.srcProfile && profiles.srcProfileSize > 0) || (profiles.dstProfile && profiles.dstProfileSize > 0);

    ExactBlock src(std::size_t(l.rowBytes) * std::size_t(l.height));
    for (std::size_t i = 0; i < src.size(); ++i)
        src.data()[i] = pixels.empty() ? std::uint8_t(i * 31) : pixels[i % pixels.size()];
    const std::vector<std::uint8_t> srcBefore = src.bytes();
    const PSImage image{l.type, src.data(), l.rowBytes, l.width, l.height, 1};
    const PSImage imageBefore = image;

    ExactBlock dst = destination(l);
    const std::vector<std::uint8_t> dstBefore = dst.bytes();
    const std::int32_t result =
        PSImageICC2QImage(&profiles, &image, dst.data(), l.dstRowBytes, l.dstWidth, l.dstHeight, l.scale);

    ov::fuzzCase() = "type " + std::to_string(l.type) + ", " + std::to_string(l.width) + " x " +
                     std::to_string(l.height) + " rowBytes " + std::to_string(l.rowBytes) + " into " +
                     std::to_string(l.dstWidth) + " x " + std::to_string(l.dstHeight) + " rowBytes " +
                     std::to_string(l.dstRowBytes) + ", scale " + std::to_string(l.scale) + ", profiles " +
                     (profiles.srcProfile ? std::to_string(profiles.srcProfileSize) : "null") + " / " +
                     (profiles.dstProfile ? std::to_string(profiles.dstProfileSize) : "null") + ": result " +
                     std::to_string(result);
    OV_FUZZ_CHECK(result == 1 || result == -2 || result == -3 || result == -500 || result == -1001);
    OV_FUZZ_CHECK(src.bytes() == srcBefore);
    OV_FUZZ_CHECK(std::memcmp(&image, &imageBefore, sizeof image) == 0);
    OV_FUZZ_CHECK(srcProfile.bytes() == srcProfileBytes);
    OV_FUZZ_CHECK(dstProfile.bytes() == dstProfileBytes);
    OV_FUZZ_CHECK((result == -3) == !threeChannels(l.type));
    // A profile that cannot be used (-2) still lets the plain conversion write the destination
    // today; only its padding is checked then.
    if (result != 1 && result != -2)
        OV_FUZZ_CHECK(dst.bytes() == dstBefore);
    if (!profileInUse)
        OV_FUZZ_CHECK(result != -2);

    const bool resize = double(l.scale) > 1.01 || double(l.scale) < 0.99;
    const bool wide = l.type == PS_RGB16 || l.type == PS_XRGB16;
    const bool rgb = l.type == PS_RGB8 || l.type == PS_RGB16;
    for (int y = 0; y < l.dstHeight; ++y) {
        const std::uint8_t* row = dst.data() + std::size_t(y) * std::size_t(l.dstRowBytes);
        const std::uint8_t* rowBefore = dstBefore.data() + std::size_t(y) * std::size_t(l.dstRowBytes);
        OV_FUZZ_CHECK(std::memcmp(row + l.dstWidth * 4, rowBefore + l.dstWidth * 4, l.dstRowBytes - l.dstWidth * 4) ==
                      0);
        if (result != 1 || resize)
            continue;
        for (int x = 0; x < l.dstWidth; ++x) {
            const std::uint8_t* out = row + 4 * x;
            if (y >= l.height || x >= l.width) {
                OV_FUZZ_CHECK(std::memcmp(out, rowBefore + 4 * x, 4) == 0);
                continue;
            }
            OV_FUZZ_CHECK(out[3] == 255);
            if (!rgb || profileInUse)
                continue;
            const std::uint8_t* pixel = src.data() + std::size_t(y) * std::size_t(l.rowBytes) +
                                        std::size_t(x) * std::size_t(bytesPerPixel(l.type));
            OV_FUZZ_CHECK(out[0] == displaySample(pixel, 2, wide));
            OV_FUZZ_CHECK(out[1] == displaySample(pixel, 1, wide));
            OV_FUZZ_CHECK(out[2] == displaySample(pixel, 0, wide));
        }
    }

    if (!profiles.srcProfile && !profiles.dstProfile) {
        ExactBlock plain = destination(l);
        const std::int32_t plainResult =
            PSImage2QImage(&image, plain.data(), l.dstRowBytes, l.dstWidth, l.dstHeight, l.scale);
        OV_FUZZ_CHECK(plainResult == result);
        OV_FUZZ_CHECK(plain.bytes() == dst.bytes());
    }
    return 0;
}
