// ovImageLoad on fuzzed PNG and TIFF bytes. For every file the library accepts:
//   - the description is complete and consistent: 8 or 16 bits, the rows' stride the smallest
//     multiple of 16 above a row's byte count, 64 zero bytes behind the last row, a profile
//     pointer exactly when there is a profile;
//   - every byte of the rows, the spare bytes and the profile can be read;
//   - 16-bit samples are never above 32768;
//   - saving the rows in the same format and loading the result gives the same pixels and the
//     same profile;
//   - releasing an image clears its description, and a second release is refused.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "FuzzTempFolder.h"
#include "ovImageIO.h"

namespace {

const ov::FuzzTempFolder& folder()
{
    static const ov::FuzzTempFolder instance("ovfuzz-image");
    return instance;
}

bool writeFile(const std::string& path, const uint8_t* data, size_t size)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool written = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && written;
}

const uint8_t* rowsOf(const ImageIODesc& d)
{
    return d.bitsPerChannel == 8 ? d.pixels8 : reinterpret_cast<const uint8_t*>(d.pixels16);
}

size_t rowLength(const ImageIODesc& d) { return size_t(d.width) * 3 * size_t(d.bitsPerChannel / 8); }

// Sums every byte the description hands out, so that each one is read.
uint64_t readEverything(const ImageIODesc& d)
{
    const uint8_t* rows = rowsOf(d);
    const size_t total = size_t(d.rowBytes) * size_t(d.height) + 64;
    uint64_t sum = 0;
    for (size_t i = 0; i < total; ++i)
        sum += rows[i];
    for (uint64_t i = 0; i < d.iccSize; ++i)
        sum += d.icc[i];
    return sum;
}

void checkDescription(const ImageIODesc& d)
{
    OV_FUZZ_CHECK(d.bitsPerChannel == 8 || d.bitsPerChannel == 16);
    OV_FUZZ_CHECK((d.pixels8 != nullptr) == (d.bitsPerChannel == 8));
    OV_FUZZ_CHECK((d.pixels16 != nullptr) == (d.bitsPerChannel == 16));
    OV_FUZZ_CHECK(d.width > 0 && d.height > 0);
    OV_FUZZ_CHECK(uint64_t(d.width) * uint64_t(d.height) <= OV_IMAGEIO_MAX_PIXELS);
    OV_FUZZ_CHECK(size_t(d.rowBytes) == (rowLength(d) / 16 + 1) * 16);
    OV_FUZZ_CHECK((d.icc != nullptr) == (d.iccSize > 0));
    OV_FUZZ_CHECK(d.iccSize <= OV_IMAGEIO_MAX_PROFILE_BYTES);
    OV_FUZZ_CHECK(d.reserved0 == 0 && d.reserved1 == 0);

    readEverything(d);
    const uint8_t* spare = rowsOf(d) + size_t(d.rowBytes) * size_t(d.height);
    for (int i = 0; i < 64; ++i)
        OV_FUZZ_CHECK(spare[i] == 0);
    if (d.bitsPerChannel == 16) {
        for (int32_t y = 0; y < d.height; ++y) {
            uint16_t sample;
            const uint8_t* row = rowsOf(d) + size_t(y) * size_t(d.rowBytes);
            for (size_t x = 0; x < size_t(d.width) * 3; ++x) {
                std::memcpy(&sample, row + 2 * x, 2);
                OV_FUZZ_CHECK(sample <= 32768);
            }
        }
    }
}

bool samePixels(const ImageIODesc& a, const ImageIODesc& b)
{
    if (a.width != b.width || a.height != b.height || a.bitsPerChannel != b.bitsPerChannel)
        return false;
    for (int32_t y = 0; y < a.height; ++y) {
        const size_t offset = size_t(y) * size_t(a.rowBytes);
        if (std::memcmp(rowsOf(a) + offset, rowsOf(b) + offset, rowLength(a)) != 0)
            return false;
    }
    return true;
}

bool sameProfile(const ImageIODesc& a, const ImageIODesc& b)
{
    return a.iccSize == b.iccSize && (a.iccSize == 0 || std::memcmp(a.icc, b.icc, a.iccSize) == 0);
}

// Gives the image back; its description is then all zero and no longer names an image.
void release(ImageIODesc& d)
{
    OV_FUZZ_CHECK(ovImageRelease(&d) == OV_IMAGEIO_OK);
    const ImageIODesc zero{};
    OV_FUZZ_CHECK(std::memcmp(&d, &zero, sizeof d) == 0);
    OV_FUZZ_CHECK(ovImageRelease(&d) == OV_IMAGEIO_ERR_ARGUMENT);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input = folder().file("input").string();
    if (!writeFile(input, data, size))
        std::abort();

    ImageIODesc loaded{};
    const int result = ovImageLoad(input.c_str(), &loaded, nullptr, 0);
    OV_FUZZ_CHECK(result >= OV_IMAGEIO_OK && result <= OV_IMAGEIO_ERR_INTERNAL);
    OV_FUZZ_CHECK(result != OV_IMAGEIO_ERR_INTERNAL);
    if (result != OV_IMAGEIO_OK)
        return 0;
    checkDescription(loaded);

    const bool png = size >= 4 && std::memcmp(data, "\x89PNG", 4) == 0;
    const std::string copy = folder().file(png ? "copy.png" : "copy.tif").string();
    OV_FUZZ_CHECK(ovImageSave(copy.c_str(), &loaded, 0) == OV_IMAGEIO_OK);

    ImageIODesc reloaded{};
    OV_FUZZ_CHECK(ovImageLoad(copy.c_str(), &reloaded, nullptr, 0) == OV_IMAGEIO_OK);
    checkDescription(reloaded);
    OV_FUZZ_CHECK(samePixels(loaded, reloaded));
    OV_FUZZ_CHECK(sameProfile(loaded, reloaded));
    release(reloaded);
    release(loaded);
    return 0;
}
