/*
 * Exercises the single-pass filter export on sample photographs held in HostImage buffers. The
 * fixture resolves the export once per suite and calls it with one fixed parameter set, optionally
 * with the alloc, free and progress callbacks of a SinglePassCallbackLog. The log tells the two
 * paths apart: smaller images are filtered in one pass with no allocations, larger ones in tiles
 * with four accumulators that are freed again. Other tests check thread-count independence,
 * independent nested calls, cancelling, unsupported pixel types and exhausted memory.
 */
#include <gtest/gtest.h>
#include <omp.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "LoadedEngine.h"
#include "SamplePhoto.h"
#include "ovibrevinor30.h"
#include "support/SinglePassCallbackLog.h"

namespace {

using ov::test::HostImage;
using ov::test::LoadedEngine;

using CallbackLog = ov::test::SinglePassCallbackLog;

// The sample photograph with rows of exactly width pixels and nothing behind the last one, so
// that AddressSanitizer sees any access outside the image.
HostImage tightPhoto(int32_t type, int32_t width, int32_t height)
{
    // The sample photo may carry padding; only the three samples of each pixel are copied, so the
    // returned image has none.
    const HostImage padded = ov::test::samplePhoto(type, width, height);
    HostImage image(type, width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                image.setSample(x, y, c, padded.sample(x, y, c));
    return image;
}

class SinglePassExport : public LoadedEngine {
protected:
    // The base set-up runs first so the library is loaded before the export is resolved; the
    // pointer then serves the whole suite.
    static void SetUpTestSuite()
    {
        LoadedEngine::SetUpTestSuite();
        filter = resolve<OvBrevinorRGBFunc>("ovBrevinorRGB");
        ASSERT_NE(filter, nullptr);
    }

    // Flattened, with details and colour edges, on the image's buffer with the log's callbacks
    // (or none).
    static int32_t flatten(HostImage& image, CallbackLog* log, int32_t dec = 1)
    {
        return flattenRaw(image.data(), image.type, image.rowBytes, image.width, image.height, dec, log);
    }
    static int32_t flattenRaw(uint8_t* pixels, int32_t type, int32_t rowBytes, int32_t width, int32_t height,
                              int32_t dec, CallbackLog* log)
    {
        // With no log, all three callbacks and the user pointer are null.
        return filter(pixels, type, rowBytes, width, height, dec, log ? CallbackLog::onAlloc : nullptr,
                      log ? CallbackLog::onFree : nullptr, log ? CallbackLog::onProgress : nullptr, log, 1, 0.5f,
                      400.0f, 1.1f, 0.05f, 1.2f, 0.8f, 0.5f, 0.7f, 200.0f, 10.0f, 0.1f, 0, 50.0f, 0.6f, 10, 20.0f,
                      1.5f);
    }

    static inline OvBrevinorRGBFunc filter = nullptr;
};

// Compares the three samples of every pixel in rows from up to, but not including, to.
bool sameRows(const HostImage& a, const HostImage& b, int32_t from, int32_t to)
{
    for (int32_t y = from; y < to; ++y)
        for (int32_t x = 0; x < a.width; ++x)
            for (int c = 0; c < 3; ++c)
                if (a.sample(x, y, c) != b.sample(x, y, c))
                    return false;
    return true;
}

TEST_F(SinglePassExport, SmallPhotoIsFilteredInOnePassAndItsOddLastRowKept)
{
    for (int32_t type : {PS_RGB8, PS_RGB16}) {
        const HostImage photo = ov::test::samplePhoto(type, 1000, 701);
        HostImage image = photo;
        CallbackLog log;
        EXPECT_EQ(flatten(image, &log), 1) << type;
        // The one-pass path makes three progress calls with these done values.
        EXPECT_EQ(log.progress, (std::vector<int32_t>{100, 300, 900}));
        EXPECT_TRUE(log.allocSizes.empty()) << "no accumulators on the one-pass path";
        // Of 701 rows, rows 0 to 699 must change and row 700, the odd one, must not.
        EXPECT_FALSE(sameRows(image, photo, 0, 700)) << type;
        EXPECT_TRUE(sameRows(image, photo, 700, 701)) << "the odd last row keeps its values";
    }
}

// A short axis beside a long one: 512-row tiles over 500 rows (and the transpose), filtered by
// the real pipeline in a buffer of exactly the image's size.
TEST_F(SinglePassExport, TilesOfAShortAxisStayInsideTheImage)
{
    for (auto [w, h] : {std::pair{3000, 500}, std::pair{500, 3000}}) {
        const HostImage photo = tightPhoto(PS_RGB8, w, h);
        HostImage image = photo;
        CallbackLog log;
        EXPECT_EQ(flatten(image, &log), 1);
        // The tiled path makes five progress calls from 100 to 1000 in steps of 225. It allocates
        // four blocks of width times height times 4 bytes each, 6 000 000 for 3000 x 500, and
        // frees all four.
        EXPECT_EQ(log.progress, (std::vector<int32_t>{100, 325, 550, 775, 1000}));
        EXPECT_EQ(log.allocSizes, std::vector<int32_t>(4, w * h * 4));
        EXPECT_EQ(log.frees, 4);
        EXPECT_FALSE(sameRows(image, photo, 0, h));
    }
}

TEST_F(SinglePassExport, OutputIsTheSameAtOneAndEightThreads)
{
    // An 8-bit photo and a 16-bit one with an odd height.
    const HostImage photos[] = {tightPhoto(PS_RGB8, 2000, 400), tightPhoto(PS_RGB16, 700, 501)};
    // The OpenMP thread count is process-wide, so it is saved here and restored after the loop.
    const int saved = omp_get_max_threads();
    for (const HostImage& photo : photos) {
        std::vector<HostImage> results;
        for (int threads : {1, 8}) {
            omp_set_num_threads(threads);
            HostImage image = photo;
            EXPECT_EQ(flatten(image, nullptr), 1);
            results.push_back(std::move(image));
        }
        // Whole buffers must be equal byte for byte.
        EXPECT_TRUE(results[0].bytes == results[1].bytes) << photo.width << " x " << photo.height;
    }
    omp_set_num_threads(saved);
}

// A progress callback that filters another photo with the same export, once.
struct Nested {
    OvBrevinorRGBFunc filter;
    HostImage* inner;
    int calls = 0;
    int32_t innerResult = -99;

    static int32_t onProgress(int32_t, int32_t, void* user)
    {
        auto* nested = static_cast<Nested*>(user);
        // Post-increment means only the second progress call, with calls at 1 before it, runs the
        // inner filter; later calls do nothing.
        if (nested->calls++ == 1) {
            HostImage& i = *nested->inner;
            // The inner call gets no callbacks and no user pointer.
            nested->innerResult = nested->filter(i.data(), i.type, i.rowBytes, i.width, i.height, 1, nullptr, nullptr,
                                                 nullptr, nullptr, 0, 0.0f, 2000.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f,
                                                 900.0f, 0.0f, 0.1f, 0, 2000.0f, 0.0f, 10, 150.0f, 0.0f);
        }
        // Returning 1 lets the outer call go on.
        return 1;
    }
};

// Every call has memory of its own: a call made from inside another's progress callback
// changes neither result.
TEST_F(SinglePassExport, CalledAgainFromInsideItsProgressCallback)
{
    const HostImage outerPhoto = tightPhoto(PS_RGB8, 600, 401), innerPhoto = tightPhoto(PS_RGB16, 300, 200);
    HostImage outer = outerPhoto, inner = innerPhoto;
    Nested nested{filter, &inner};
    ASSERT_EQ(filter(outer.data(), outer.type, outer.rowBytes, outer.width, outer.height, 1, nullptr, nullptr,
                     Nested::onProgress, &nested, 1, 0.5f, 400.0f, 1.1f, 0.05f, 1.2f, 0.8f, 0.5f, 0.7f, 200.0f, 10.0f,
                     0.1f, 0, 50.0f, 0.6f, 10, 20.0f, 1.5f),
              1);
    // The inner call ran inside the outer one and succeeded.
    ASSERT_EQ(nested.innerResult, 1);

    HostImage outerAlone = outerPhoto, innerAlone = innerPhoto;
    Nested alone{filter, &innerAlone};
    // The first call only counts; the second filters innerAlone, just as in the nested run.
    Nested::onProgress(0, 0, &alone);
    Nested::onProgress(0, 0, &alone);
    ASSERT_EQ(alone.innerResult, 1);
    ASSERT_EQ(flatten(outerAlone, nullptr), 1);
    EXPECT_TRUE(outer.bytes == outerAlone.bytes);
    EXPECT_TRUE(inner.bytes == innerAlone.bytes);
    // Shows the inner image really changed, so the equality above is not trivially true.
    EXPECT_FALSE(inner.bytes == innerPhoto.bytes);
}

TEST_F(SinglePassExport, CancelLeavesThePhotoAsItWasAndReleasesEverything)
{
    struct Case {
        int32_t width, height;
        int cancelAt;
        size_t allocs;
    };
    // 600 x 401 takes one pass and never allocates. 2000 x 300 takes tiles, whose four
    // accumulators appear only after the first progress call, so cancelling at call 0 allocates
    // none and at call 1 allocates four.
    for (const Case& c : {Case{600, 401, 0, 0}, Case{600, 401, 2, 0}, Case{2000, 300, 0, 0}, Case{2000, 300, 1, 4}}) {
        const HostImage photo = tightPhoto(PS_RGB8, c.width, c.height);
        HostImage image = photo;
        CallbackLog log;
        log.cancelAtCall = c.cancelAt;
        EXPECT_EQ(flatten(image, &log), 0);
        // Cancelling at call n makes n + 1 progress calls in all; no call follows the cancelling
        // one.
        EXPECT_EQ(log.progress.size(), static_cast<size_t>(c.cancelAt) + 1);
        EXPECT_EQ(log.allocSizes.size(), c.allocs) << "alloc is never called before the first progress call";
        EXPECT_EQ(log.frees, static_cast<int>(c.allocs));
        // A cancelled call returns 0 and leaves every byte of the photo as it was.
        EXPECT_TRUE(image.bytes == photo.bytes) << c.width << " x " << c.height << ", cancel at " << c.cancelAt;
    }
}

TEST_F(SinglePassExport, OtherPixelTypesGiveMinusTwoAfterTheFirstProgressCall)
{
    // The gray types and the codes 0, 2, 4 and 9 all fail the same way.
    for (int32_t type : std::vector<int32_t>{PS_GRAY8, PS_GRAY16, 0, 2, 4, 9}) {
        // 600 x 400 pixels at 2 bytes each with rows of 1200 bytes, enough for the 16-bit gray
        // case.
        std::vector<uint8_t> pixels(size_t{600} * 2 * 400, 3);
        CallbackLog log;
        EXPECT_EQ(flattenRaw(pixels.data(), type, 1200, 600, 400, 1, &log), -2) << type;
        // A single progress call with 100 comes before the rejection, and nothing is allocated.
        EXPECT_EQ(log.progress, std::vector<int32_t>{100});
        EXPECT_TRUE(log.allocSizes.empty());
        EXPECT_EQ(pixels, std::vector<uint8_t>(pixels.size(), 3));
    }
}

#if defined(__SANITIZE_ADDRESS__)
// GCC defines __SANITIZE_ADDRESS__ when building with AddressSanitizer.
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

// Runs the filter in a child process whose address space ends a little above what it already
// uses, after a first call has started the worker threads; the child exits with the result.
[[noreturn]] void filterShortOfMemory(OvBrevinorRGBFunc filter, int32_t width, int32_t height)
{
    // The warm-up call starts the worker threads, so their memory is already counted when the
    // limit is taken.
    HostImage warmUp = tightPhoto(PS_RGB8, 64, 64);
    HostImage image = tightPhoto(PS_RGB8, width, height);
    const auto run = [&](HostImage& i) {
        return filter(i.data(), i.type, i.rowBytes, i.width, i.height, 1, nullptr, nullptr, nullptr, nullptr, 1, 0.5f,
                      400.0f, 1.1f, 0.05f, 1.2f, 0.8f, 0.5f, 0.7f, 200.0f, 10.0f, 0.1f, 0, 50.0f, 0.6f, 10, 20.0f,
                      1.5f);
    };
    // Exit code 100 marks a failed warm-up, so it cannot be taken for a result.
    if (run(warmUp) != 1)
        std::_Exit(100);
    long pages = 0;
    // The first field of /proc/self/statm is the program's total size in pages.
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    // The limit is the current size in 4096-byte pages plus 2 MiB, 2 097 152 bytes; the hard limit
    // stays unlimited.
    const rlimit limit{static_cast<rlim_t>(pages) * 4096 + (2u << 20), RLIM_INFINITY};
    // Exit code 101 marks a size that could not be read or a limit that could not be set.
    if (pages == 0 || setrlimit(RLIMIT_AS, &limit) != 0)
        std::_Exit(101);
    // The exit status keeps only the low 8 bits of the result: -1 exits with 255 and -1000 with
    // 24. _Exit skips destructors and atexit handlers in the child.
    std::_Exit(static_cast<uint8_t>(run(image)));
}

TEST_F(SinglePassExport, MemoryThatCannotBeHadBecomesTheResult)
{
    if (kUnderAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer's shadow memory does not live within an address-space limit";
    // The threadsafe style runs each death test in a newly executed copy of the test program
    // instead of a fork, which would carry over only the calling thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Tiles: the accumulators come first (-1); one pass: an image plane (-1000).
    EXPECT_EXIT(filterShortOfMemory(filter, 3000, 500), ::testing::ExitedWithCode(static_cast<uint8_t>(-1)), "");
    // ExitedWithCode is given the same 8-bit truncation, so -1000 is compared as 24.
    EXPECT_EXIT(filterShortOfMemory(filter, 1000, 700), ::testing::ExitedWithCode(static_cast<uint8_t>(-1000)), "");
}

}  // namespace
