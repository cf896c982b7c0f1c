// The editor's side of the segments: the run record's checks against its segments, the lock wait
// that gives up, and the order of the answer.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "app/HostLink.h"
#include "ovbridge/ParamsTable.h"

namespace {

using namespace std::chrono_literals;

ShMemParams record(std::int32_t type, std::int32_t width, std::int32_t height, std::int32_t rowBytes,
                   std::int32_t iccSize = 0)
{
    ShMemParams r{};
    r.imageType = type;
    r.width = width;
    r.height = height;
    r.rowBytes = rowBytes;
    r.iccSize = iccSize;
    return r;
}

TEST(RunRecordCheck, SizesMustFitTheSegments)
{
    using ov::RecordProblem;
    const std::uint64_t image = ov::imageSegmentCount(32, 5);  // 10 x 5 at 8 bits
    const std::uint64_t profile = ov::profileSegmentCount(200);
    struct Case {
        ShMemParams record;
        std::optional<RecordProblem> problem;
    } cases[] = {
        {record(IMAGE_TYPE_RGB8, 10, 5, 32), std::nullopt},
        {record(IMAGE_TYPE_RGB8, 10, 5, 32, 200), std::nullopt},
        {record(3, 10, 5, 32), RecordProblem::UnsupportedType},
        {record(IMAGE_TYPE_RGB8, 0, 5, 32), RecordProblem::Invalid},
        {record(IMAGE_TYPE_RGB8, 10, -5, 32), RecordProblem::Invalid},
        {record(IMAGE_TYPE_RGB8, 10, 5, 29), RecordProblem::Invalid},       // a row does not fit
        {record(IMAGE_TYPE_RGB16, 10, 5, 32), RecordProblem::Invalid},      // 6 bytes a pixel
        {record(IMAGE_TYPE_RGB8, 10, 6, 32), RecordProblem::Invalid},       // rows past the segment
        {record(IMAGE_TYPE_RGB8, 10, 5, 32, 201), RecordProblem::Invalid},  // profile past its segment
        {record(IMAGE_TYPE_RGB8, 10, 5, 32, -1), RecordProblem::Invalid},
        {record(IMAGE_TYPE_RGB8, 10, 0x7FFFFFFF, 0x7FFFFFF0), RecordProblem::Invalid},  // 64-bit product
    };
    for (const Case& c : cases)
        EXPECT_EQ(ov::checkRunRecord(c.record, image, profile), c.problem)
            << c.record.imageType << " " << c.record.width << "x" << c.record.height << " " << c.record.rowBytes
            << " icc " << c.record.iccSize;
}

// A lock that another thread holds and never releases: the wait gives up after its limit, as a
// parameter segment that cannot be opened.
TEST(HostLinkLocks, WaitGivesUpWhenTheLockStaysHeld)
{
    const ov::ShmRunQualifier run = ov::ShmRunQualifier::newRun();
    SharedMemSegment<ShMemParams> params(ov::kParamSegmentName, run, 1);
    std::thread holder([&] { ASSERT_EQ(params.lockSharedMem(), 0); });
    holder.join();  // the lock stays with a thread that is gone

    ov::HostLink link(run, 60ms);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(link.openParams());
    EXPECT_GE(std::chrono::steady_clock::now() - start, 60ms);
    EXPECT_EQ(ov::readOutStatus(*params.getShmData()), 0) << "no answer without the lock";
}

// Every answer releases both locks, and the destructor answers a run that ended without one.
TEST(HostLinkLocks, AnswerReleasesTheLocksAndAnUnansweredRunFails)
{
    const ov::ShmRunQualifier run = ov::ShmRunQualifier::newRun();
    SharedMemSegment<ShMemParams> params(ov::kParamSegmentName, run, 1);
    SharedMemSegment<std::uint8_t> image(ov::kImageSegmentName, run, 64);
    params.getShmData()->OutStatus = STATUS_PENDING;
    {
        ov::HostLink link(run, 1s);
        ASSERT_TRUE(link.openParams());
        link.openImage();
        std::thread other([&] {
            EXPECT_EQ(params.lockSharedMem(), 1);
            EXPECT_EQ(image.lockSharedMem(), 1);
        });
        other.join();
    }
    EXPECT_EQ(ov::readOutStatus(*params.getShmData()), STATUS_ERROR);
    EXPECT_EQ(ov::errorTextOf(*params.getShmData()), "unknown throw from GUI");
    std::thread after([&] {
        EXPECT_EQ(params.lockSharedMem(), 0);
        EXPECT_EQ(image.lockSharedMem(), 0);
    });
    after.join();
}

}  // namespace
