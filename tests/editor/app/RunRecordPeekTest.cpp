// The run record's showUI read before the application exists: the value the host wrote, without
// touching the lock or the names, whoever holds the lock; nothing without a run record.
#include <gtest/gtest.h>

#include <boost/interprocess/shared_memory_object.hpp>
#include <cstring>
#include <thread>

#include "HostSegments.h"
#include "app/RunRecordPeek.h"

namespace {

using ovtest::HostSegments;

TEST(RunRecordPeek, ReadsShowUIAndLeavesLockAndNamesAlone)
{
    for (const std::uint8_t showUI : {0, 1}) {
        SCOPED_TRACE(int(showUI));
        HostSegments host(IMAGE_TYPE_RGB8, showUI);
        SharedMemSegment<ShMemParams> params(ov::kParamSegmentName, host.run());
        // The lock held by another thread, as the editor's own lock attempt would find it taken.
        std::thread([&params] { ASSERT_EQ(params.lockSharedMem(), 0); }).join();
        SharedMemInfo header{};
        std::memcpy(&header, params.getShmInfo(), sizeof header);

        EXPECT_EQ(ov::peekShowUI(host.run()), showUI);

        EXPECT_EQ(std::memcmp(&header, params.getShmInfo(), sizeof header), 0) << "the header changed";
        EXPECT_EQ(params.lockSharedMem(), 1) << "the other thread's lock was broken";
        EXPECT_FALSE(host.namesRemoved());
        // The segment still opens as host mode opens it.
        SharedMemSegment<ShMemParams> again(ov::kParamSegmentName, host.run());
        EXPECT_EQ(again.count(), 1u);
    }
}

TEST(RunRecordPeek, NothingWithoutARunRecord)
{
    EXPECT_EQ(ov::peekShowUI(ov::ShmRunQualifier("no-such-run")), std::nullopt);

    // A data object too short for a record (not the module's).
    namespace bip = boost::interprocess;
    const ov::ShmRunQualifier run = ov::ShmRunQualifier::newRun();
    const std::string name = run.objectName(ov::kParamSegmentName);
    {
        bip::shared_memory_object object(bip::create_only, name.c_str(), bip::read_write);
        object.truncate(16);
        EXPECT_EQ(ov::peekShowUI(run), std::nullopt);
    }
    bip::shared_memory_object::remove(name.c_str());
}

}  // namespace
