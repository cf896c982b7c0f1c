/*
 * Checks that exportBoundary turns any failure raised in its body into an int32_t result code,
 * whether the failure comes from the calling thread or from an iteration of parallelFor on an
 * OpenMP worker. Engine errors map to their own negative codes. A bad_alloc, any other exception
 * or a thrown plain integer all map to -1000. A body that finishes returns its own value. Every
 * test runs with four OpenMP threads, set before the test and restored after it. When several loop
 * iterations fail, the lowest failing index decides the code.
 */
#include <gtest/gtest.h>
#include <omp.h>

#include <atomic>
#include <chrono>
#include <new>
#include <ostream>
#include <stdexcept>
#include <thread>

#include "frame/EngineError.h"
#include "frame/ExportBoundary.h"
#include "frame/ParallelFor.h"

namespace ov {
namespace {

// Gives the parallel loops worker threads even on a single-core machine.
class ParallelBoundary : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved so TearDown can restore it; without this, later tests in the process would inherit
        // four threads.
        savedThreads = omp_get_max_threads();
        omp_set_num_threads(4);
    }
    void TearDown() override { omp_set_num_threads(savedThreads); }

private:
    int savedThreads = 1;
};

TEST_F(ParallelBoundary, ReturnsTheBodysResultWhenNothingFails)
{
    std::atomic<int> planes{0};
    const int32_t result = exportBoundary([&] {
        parallelFor(kPlaneCount, [&](int) { ++planes; });
        return 1;
    });
    EXPECT_EQ(result, 1);
    // Every plane ran exactly once; the count of 3 assumes kPlaneCount is three.
    EXPECT_EQ(planes.load(), 3);
}

// One row of the mapping table: name labels the test, raise throws the failure, and result is the
// code exportBoundary must return for it.
struct FailureCase {
    const char* name;
    void (*raise)();
    int32_t result;
};
// Makes gtest print the case by its name instead of dumping the struct's bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class BoundaryMapping : public ParallelBoundary, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(BoundaryMapping, FailureInAPlaneOfTheParallelLoopBecomesTheExportsResult)
{
    std::atomic<int> finished{0};
    const int32_t result = exportBoundary([&] {
        parallelFor(kPlaneCount, [&](int plane) {
            // Only plane 1 fails, so with three planes the other two, 0 and 2, reach the
            // increment.
            if (plane == 1)
                GetParam().raise();
            ++finished;
        });
        return 1;
    });
    EXPECT_EQ(result, GetParam().result);
    // A failing iteration does not cancel the rest of the loop.
    EXPECT_EQ(finished.load(), 2) << "the other planes still run to their end";
}

TEST_P(BoundaryMapping, FailureOnTheCallingThreadGivesTheSameResult)
{
    // Same failure with no parallel loop, so no cross-thread carrying is involved.
    EXPECT_EQ(exportBoundary([] {
                  GetParam().raise();
                  return 1;
              }),
              GetParam().result);
}

// kAreaFilterFailed gives -891, kNoWorkBuffer gives -892 and kGuardOverwritten gives -896.
// Everything that is not an engine error gives -1000. The generator names each test after its
// case, so the names must stay unique.
INSTANTIATE_TEST_SUITE_P(Codes, BoundaryMapping,
                         ::testing::Values(FailureCase{"AreaFilter109", [] { raiseEngineError(kAreaFilterFailed); },
                                                       -891},
                                           FailureCase{"WorkBuffer108", [] { raiseEngineError(kNoWorkBuffer); }, -892},
                                           FailureCase{"Guard104", [] { raiseEngineError(kGuardOverwritten); }, -896},
                                           FailureCase{"BadAlloc", [] { throw std::bad_alloc(); }, -1000},
                                           FailureCase{"OtherException", [] { throw std::runtime_error("x"); }, -1000},
                                           FailureCase{"PlainInteger", [] { throw 109; }, -1000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParallelBoundary, FailureThrownOnAWorkerThreadIsCarriedOutOfTheLoop)
{
    // Iterations on worker threads fail; those on the calling thread do not. The calling
    // thread holds its first iteration until a worker has taken one, so a busy machine
    // cannot let it run the whole loop alone.
    std::atomic<int> workerFailures{0};
    const int32_t result = exportBoundary([&] {
        parallelFor(64, [&](int) {
            // Thread 0 is the calling thread of the parallel region. It waits at most ten seconds,
            // so the test cannot hang if no worker ever takes an iteration.
            if (omp_get_thread_num() == 0) {
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (workerFailures.load() == 0 && std::chrono::steady_clock::now() < until)
                    std::this_thread::yield();
            } else {
                ++workerFailures;
                raiseEngineError(kAreaFilterFailed);
            }
        });
        return 1;
    });
    // Without a worker failure the result would be 1 and prove nothing, so the test stops here.
    ASSERT_GT(workerFailures.load(), 0) << "no iteration ran on a worker thread";
    EXPECT_EQ(result, -891);
    // The process and the thread pool live on.
    std::atomic<int> planes{0};
    // Run outside exportBoundary: after a carried failure, the pool still runs every iteration.
    parallelFor(kPlaneCount, [&](int) { ++planes; });
    EXPECT_EQ(planes.load(), 3);
}

TEST_F(ParallelBoundary, TheLowestFailingIndexDecidesWhateverTheThreadCount)
{
    for (int threads : {1, 2, 4}) {
        // Overrides the fixture's four threads; TearDown still restores the saved count.
        omp_set_num_threads(threads);
        const int32_t result = exportBoundary([&] {
            parallelFor(kPlaneCount, [](int plane) {
                if (plane == 2)
                    raiseEngineError(kGuardOverwritten);
                if (plane == 1)
                    raiseEngineError(kNoWorkBuffer);
            });
            return 1;
        });
        // Plane 1's kNoWorkBuffer (-892) must win over plane 2's kGuardOverwritten (-896), even
        // when plane 2 fails first in time.
        EXPECT_EQ(result, -892) << threads << " threads";
    }
}

}  // namespace
}  // namespace ov
