#include <dlfcn.h>
#include <gtest/gtest.h>
#include <omp.h>
#include <xmmintrin.h>

#include <vector>

namespace {

constexpr unsigned kFlushToZero = 0x8000;
constexpr unsigned kDenormalsAreZero = 0x0040;
constexpr unsigned kRoundingMode = 0x6000;

// Its own program, so that nothing has loaded the library before this test.
TEST(FloatMode, LoadingSetsFlushToZeroAndDenormalsAreZeroOnTheLoadingThread)
{
    ASSERT_EQ(dlopen(OV_ENGINE_LIBRARY, RTLD_NOW | RTLD_NOLOAD), nullptr) << "loaded before the test";
    _mm_setcsr(_mm_getcsr() & ~(kFlushToZero | kDenormalsAreZero));
    const unsigned before = _mm_getcsr();

    ASSERT_NE(dlopen(OV_ENGINE_LIBRARY, RTLD_NOW | RTLD_LOCAL), nullptr) << dlerror();

    const unsigned after = _mm_getcsr();
    EXPECT_EQ(after & (kFlushToZero | kDenormalsAreZero), kFlushToZero | kDenormalsAreZero);
    EXPECT_EQ(after & ~(kFlushToZero | kDenormalsAreZero), before) << "no other bit of the mode changes";
    EXPECT_EQ(after & kRoundingMode, 0u) << "rounding stays to nearest";

    // A denormal operand now counts as 0.
    volatile float denormal = 1e-40f;
    volatile float product = denormal * 1.0f;
    EXPECT_EQ(product, 0.0f);

    // On Linux, threads inherit the mode of the thread that creates them: OpenMP's workers,
    // created at the first parallel region after the load, run in the same mode.
    std::vector<unsigned> workerModes(4, 0);
#pragma omp parallel num_threads(4)
    workerModes[static_cast<size_t>(omp_get_thread_num())] = _mm_getcsr();
    for (unsigned mode : workerModes)
        EXPECT_EQ(mode & (kFlushToZero | kDenormalsAreZero), kFlushToZero | kDenormalsAreZero);
}

}  // namespace
