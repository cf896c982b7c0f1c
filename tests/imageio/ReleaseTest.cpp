// Giving loaded images back: what a release frees, and what it refuses.
#include "HostRows.h"
#include "RawImage.h"
#include "ovImageIO.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <malloc.h>
#include <string>
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's count of the bytes in allocated blocks (its allocator interface).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

using namespace ovtest;

namespace {

// Bytes the process has allocated and not freed.
size_t allocatedBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

std::string samplePath() { return std::string(std::getenv("OV_SOURCE_DIR")) + "/samples/astronaut.png"; }

// A long session that opens many files keeps its memory: each image is given back whole.
TEST(Release, LoadingAndReleasingTheSampleKeepsMemoryFlat)
{
    const std::string sample = samplePath();
    const auto loadAndRelease = [&] {
        ImageIODesc d{};
        ASSERT_EQ(ovImageLoad(sample.c_str(), &d, nullptr, 0), OV_IMAGEIO_OK);
        ASSERT_EQ(ovImageRelease(&d), OV_IMAGEIO_OK);
    };
    loadAndRelease();
    const size_t before = allocatedBytes();
    // One kept image is 512 x 512 host rows (about 0.8 MB); a thousand would be 800 MB.
    constexpr size_t kBound = 4u << 20;
    for (int i = 1; i <= 1000; ++i) {
        loadAndRelease();
        if (i % 100 == 0) {
            ASSERT_LT(allocatedBytes(), before + kBound) << "after " << i << " images";
        }
    }
}

TEST(Release, ZeroesTheDescriptionAndRefusesWhatIsNotALoadedImage)
{
    TempFolder folder;
    const std::string path = folder.file("a.png");
    writePng(path, makeImage(4, 3, 3, 0, 16));
    ImageIODesc d{};
    ASSERT_EQ(ovImageLoad(path.c_str(), &d, nullptr, 0), OV_IMAGEIO_OK);
    const ImageIODesc loaded = d;

    EXPECT_EQ(ovImageRelease(nullptr), OV_IMAGEIO_ERR_ARGUMENT);
    std::vector<uint16_t> foreignRows(64);
    ImageIODesc foreign = loaded;
    foreign.pixels16 = foreignRows.data();
    EXPECT_EQ(ovImageRelease(&foreign), OV_IMAGEIO_ERR_ARGUMENT);
    EXPECT_EQ(foreign.pixels16, foreignRows.data()) << "a refused release leaves the description";

    ASSERT_EQ(ovImageRelease(&d), OV_IMAGEIO_OK);
    EXPECT_EQ(d.pixels16, nullptr);
    EXPECT_EQ(d.width, 0);
    ImageIODesc again = loaded;
    EXPECT_EQ(ovImageRelease(&again), OV_IMAGEIO_ERR_ARGUMENT) << "released twice";

    // The file loads again as a new image once the old one is gone.
    ASSERT_EQ(ovImageLoad(path.c_str(), &d, nullptr, 0), OV_IMAGEIO_OK);
    EXPECT_EQ(ovImageSave(path.c_str(), &d, 0), OV_IMAGEIO_OK);
    EXPECT_EQ(ovImageRelease(&d), OV_IMAGEIO_OK);
}

}  // namespace
