/*
 * Calls the tiled filter export, which takes a PSFilterJob holding the image description, the
 * source and destination rows, and the alloc, free and progress callbacks with their user pointer.
 * Image builds a padded patterned source and a destination filled with 0xAB, and makes a job for
 * the pair. Calls collects what the counting callbacks see and carries what the nesting progress
 * callback needs for a second call. The tests check result codes and callback counts at the
 * default values, and that a nested call changes neither output.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "FilterJob.h"
#include "LoadedEngine.h"
#include "hostrows/HostRowLayout.h"
#include "ovibrevinor30.h"

namespace {

using ov::test::LoadedEngine;

// An 8-bit RGB image with soft shapes, rows padded to a multiple of 16 as the editor pads them.
struct Image {
    int32_t width, height, rowBytes;
    std::vector<uint8_t> src, dst;

    Image(int32_t w, int32_t h) : width(w), height(h), rowBytes(int32_t(ov::rowBytesFor(w, psBytesPerPixel(PS_RGB8))))
    {
        src.resize(size_t(rowBytes) * h);
        dst.assign(src.size(), 0xAB);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                uint8_t* p = &src[size_t(y) * rowBytes + size_t(x) * 3];
                // A disc of radius 20 repeats every 97 columns and 61 rows. At x = 48, y = 30 the
                // sum is 0, so the pixel is (230, 40, 46), since 48 xor 30 is 46. Outside the
                // discs red ramps with x, green with y, and blue holds the low six bits of x xor
                // y.
                const bool disc = (x % 97 - 48) * (x % 97 - 48) + (y % 61 - 30) * (y % 61 - 30) < 400;
                p[0] = uint8_t(disc ? 230 : x * 255 / w);
                p[1] = uint8_t(disc ? 40 : y * 255 / h);
                p[2] = uint8_t((x ^ y) & 0x3F);
            }
    }
    PSFilterJob job()
    {
        // The destination uses the same row bytes as the source.
        return ov::filterJob({PS_RGB8, width, height, 1}, {src.data(), rowBytes}, {dst.data(), rowBytes});
    }
    // Only the pixel bytes of each destination row are compared; padding is skipped.
    bool samePixels(const Image& other) const
    {
        for (int32_t y = 0; y < height; ++y)
            if (std::memcmp(&dst[size_t(y) * rowBytes], &other.dst[size_t(y) * rowBytes], size_t(width) * 3) != 0)
                return false;
        return true;
    }
};

struct Calls {
    int allocs = 0, frees = 0, progress = 0;
    std::vector<int32_t> done;
    OvBrevinorRGB2Func filter = nullptr;
    Image* inner = nullptr;
    int32_t innerResult = -99;
};

void* countAlloc(int32_t size, void* user)
{
    ++static_cast<Calls*>(user)->allocs;
    // Blocks come from operator new and go back through operator delete in countFree.
    return ::operator new(static_cast<size_t>(size));
}

void countFree(void* block, void* user)
{
    ++static_cast<Calls*>(user)->frees;
    ::operator delete(block);
}

int32_t countProgress(int32_t done, int32_t total, void* user)
{
    auto* calls = static_cast<Calls*>(user);
    ++calls->progress;
    // A done value is kept only when the total is 10000; any other total is recorded as -1, so a
    // different scale shows in the comparison.
    calls->done.push_back(total == 10000 ? done : -1);
    return 1;
}

// The image's job with the counting callbacks.
PSFilterJob countedJob(Image& image, Calls& calls)
{
    PSFilterJob job = image.job();
    job.alloc = countAlloc;
    job.free = countFree;
    job.progress = countProgress;
    job.user = &calls;
    return job;
}

// Flattened, with details and colour edges.
int32_t flatten(OvBrevinorRGB2Func filter, PSFilterJob* job)
{
    return filter(job, 0, 1, 0.5f, 400.0f, 1.1f, 0.05f, 1.2f, 0.8f, 0.5f, 0.7f, 200.0f, 10.0f, 0.1f, 0, 50.0f, 0.6f, 10,
                  20.0f, 1.5f);
}

// The values of the default parameters for an image whose longer side is 512 pixels.
int32_t defaults(OvBrevinorRGB2Func filter, PSFilterJob* job)
{
    return filter(job, 0, 0, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 6.87194872f, 0.0f, 0.1f, 0, 17.2311382f,
                  0.0f, 10, 13.1072006f, 0.0f);
}

int32_t nestingProgress(int32_t done, int32_t total, void* user)
{
    auto* calls = static_cast<Calls*>(user);
    // Only the second progress call starts the inner filter.
    if (calls->progress++ == 1) {
        PSFilterJob job = calls->inner->job();
        // The inner job carries none of the outer callbacks.
        calls->innerResult = flatten(calls->filter, &job);
    }
    (void)done;
    (void)total;
    return 1;
}

TEST_F(LoadedEngine, TiledFilterAtTheDefaultValues)
{
    auto filter = resolve<OvBrevinorRGB2Func>("ovBrevinorRGB2");
    ASSERT_NE(filter, nullptr);
    Image image(512, 384);
    Calls calls;
    PSFilterJob job = countedJob(image, calls);
    ASSERT_EQ(defaults(filter, &job), OV_RESULT_DONE);
    // Exactly one progress call, with done equal to the total of 10000.
    EXPECT_EQ(calls.done, std::vector<int32_t>{10000});
    // One block is allocated and freed again for this 512 x 384 image.
    EXPECT_EQ(calls.allocs, 1);
    EXPECT_EQ(calls.frees, 1);
    // The defaults only pass the colour stage at neutral settings: every sample stays within a
    // level of the source.
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t i = 0; i < image.width * 3; ++i) {
            const int diff =
                int(image.dst[size_t(y) * image.rowBytes + i]) - int(image.src[size_t(y) * image.rowBytes + i]);
            // Each row is checked over width times 3 bytes, so the padding is not.
            ASSERT_LE(std::abs(diff), 1) << "row " << y << ", sample " << i;
        }
}

TEST_F(LoadedEngine, TiledFilterCalledAgainFromInsideItsProgressCallback)
{
    auto filter = resolve<OvBrevinorRGB2Func>("ovBrevinorRGB2");
    ASSERT_NE(filter, nullptr);
    Image outer(2100, 300), inner(300, 200);
    Calls calls;
    calls.filter = filter;
    calls.inner = &inner;
    PSFilterJob job = outer.job();
    job.progress = nestingProgress;
    job.user = &calls;
    ASSERT_EQ(flatten(filter, &job), OV_RESULT_DONE);
    // Two progress calls for the 2100 x 300 image, so the inner call ran exactly once.
    EXPECT_EQ(calls.progress, 2);
    EXPECT_EQ(calls.innerResult, OV_RESULT_DONE);

    Image outerAlone(2100, 300), innerAlone(300, 200);
    PSFilterJob a = outerAlone.job(), b = innerAlone.job();
    ASSERT_EQ(flatten(filter, &a), OV_RESULT_DONE);
    ASSERT_EQ(flatten(filter, &b), OV_RESULT_DONE);
    // Each output equals that of a call made on its own.
    EXPECT_TRUE(outer.samePixels(outerAlone));
    EXPECT_TRUE(inner.samePixels(innerAlone));
}

}  // namespace
