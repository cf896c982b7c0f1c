/*
 * Checks the shared-memory layer that carries a run between the plug-in and the editor: size
 * arithmetic and the bounded error text of the run record, the per-run object names, and the
 * segment class that creates or opens a data object together with a 24-byte header object. Each
 * segment test takes a qualifier of its own from testQualifier, so its names are private to the
 * test, and it inspects the objects under /dev/shm with the support helpers. Threads of this
 * process act as the second lock holder, and a second mapping shows writes arriving through
 * publish and read.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "ShmTestSupport.h"
#include "TestSupport.h"
#include "ovbridge/RunRecord.h"
#include "ovbridge/SharedMemSegment.h"

namespace {

using ovtest::shmExists;
using ovtest::shmStat;
using ovtest::testQualifier;
using Bytes = SharedMemSegment<std::uint8_t>;
using Params = SharedMemSegment<ShMemParams>;

// The padding is 1 to 16 bytes in every case here, never 0. For example, 16 x 3 = 48 is already a
// multiple of 16 yet gives 64, and a zero-width row still gets 16. An image segment is rowBytes x
// height plus 64, so rowBytes 16 with one row gives 80.
TEST(RunRecord, RowBytesIsTheNextMultipleOf16AboveTheRow)
{
    const struct {
        std::int64_t width;
        int bpp;
        std::int64_t rowBytes;
    } cases[] = {{10, 3, 32}, {16, 3, 64}, {1, 6, 16}, {0, 3, 16}, {5, 6, 32}, {1000000, 6, 6000016}};
    for (const auto& c : cases)
        EXPECT_EQ(ov::rowBytesFor(c.width, c.bpp), c.rowBytes) << c.width << "x" << c.bpp;
    EXPECT_EQ(ov::imageSegmentCount(16, 1), 80u);
    // 1e6 x 1e6 at 16 bits: far beyond 32 bits, exact in 64.
    EXPECT_EQ(ov::imageSegmentCount(ov::rowBytesFor(1000000, 6), 1000000), 6000016000000ull + 64);
    EXPECT_EQ(ov::profileSegmentCount(0), 16u);
    EXPECT_EQ(ov::profileSegmentCount(3144), 3244u);
}

// setErrorText keeps at most 257 characters and writes a NUL at index 257. errorTextOf reads no
// further than the 258-byte field, so a field with no NUL at all yields exactly 258 characters.
TEST(RunRecord, ErrorTextIsBoundedBothWays)
{
    ShMemParams record{};
    ov::setErrorText(record, std::string(400, 'e'));
    EXPECT_EQ(ov::errorTextOf(record), std::string(257, 'e'));
    EXPECT_EQ(record.errorText[257], 0);
    std::memset(record.errorText, 'x', sizeof record.errorText);  // no NUL at all
    EXPECT_EQ(ov::errorTextOf(record).size(), 258u);
    // A shorter text written over a full field must be terminated after itself, or the old 'x'
    // bytes would still show.
    ov::setErrorText(record, "IPC memory verify fail");
    EXPECT_EQ(ov::errorTextOf(record), "IPC memory verify fail");
}

// runRecordFits takes the image and profile segment counts. Here 10 pixels of 3 bytes fit a
// 32-byte row, and 32 x 3 rows plus 64 is 160, so 159 is refused. For iccSize 500 a profile count
// of 600 passes and 599 does not.
TEST(RunRecord, FitsChecksTheRecordAgainstTheSegments)
{
    ShMemParams r{};
    r.width = 10;
    r.height = 3;
    r.imageType = IMAGE_TYPE_RGB8;
    r.rowBytes = 32;
    r.iccSize = 500;
    EXPECT_TRUE(ov::runRecordFits(r, 32 * 3 + 64, 600));
    EXPECT_FALSE(ov::runRecordFits(r, 32 * 3 + 63, 600));
    EXPECT_FALSE(ov::runRecordFits(r, 32 * 3 + 64, 599));
    // imageType 3 is refused even though both sizes suffice.
    r.imageType = 3;
    EXPECT_FALSE(ov::runRecordFits(r, 32 * 3 + 64, 600));
    r.imageType = IMAGE_TYPE_RGB16;  // 60 bytes of pixels do not fit 32
    EXPECT_FALSE(ov::runRecordFits(r, 32 * 3 + 64, 600));
}

// Characters such as '/', space and newline become '_', while '.' stays. An empty qualifier falls
// back to the user id, and the text is cut to 64 characters.
TEST(RunQualifier, NamesCarryTheQualifierAndOnlySafeCharacters)
{
    EXPECT_EQ(ov::ShmRunQualifier("1000-42-3").objectName(ov::kParamSegmentName), "__orvelBrevinor_param.1000-42-3");
    EXPECT_EQ(ov::ShmRunQualifier("a/b c\n..").text(), "a_b_c_..");
    EXPECT_EQ(ov::ShmRunQualifier("").text(), std::to_string(::getuid()));
    EXPECT_EQ(ov::ShmRunQualifier(std::string(300, 'q')).text().size(), 64u);
    EXPECT_EQ(ov::ShmRunQualifier("x").environmentEntry(), "OV_SHM_NS=x");

    ovtest::EnvGuard env;
    env.unset("OV_SHM_NS");
    // fromEnvironment applies the same rules: with no variable it gives the user id, and "run/7"
    // comes out as "run_7".
    EXPECT_EQ(ov::ShmRunQualifier::fromEnvironment().text(), std::to_string(::getuid()));
    env.set("OV_SHM_NS", "run/7");
    EXPECT_EQ(ov::ShmRunQualifier::fromEnvironment().text(), "run_7");

    // newRun starts with "uid-pid-" and ends in a part that differs between two calls, so
    // successive runs of one host never share names.
    const auto a = ov::ShmRunQualifier::newRun(), b = ov::ShmRunQualifier::newRun();
    EXPECT_NE(a.text(), b.text());
    EXPECT_EQ(a.text().rfind(std::to_string(::getuid()) + "-" + std::to_string(::getpid()) + "-", 0), 0u);
}

// 80 elements give a 96-byte data object: the 80 bytes plus 16 guard bytes right after them. The
// header object is 24 bytes and is named with "Info" appended to the segment name. Both objects
// are owner-only.
TEST(SharedMemSegment, CreatesExactSizesGuardBytesAndAFreshHeader)
{
    const auto run = testQualifier();
    // A 1 x 1 image at 16 bits: rowBytes 16, 16 + 64 elements.
    Bytes image(ov::kImageSegmentName, run, ov::imageSegmentCount(16, 1));
    const std::string dataName = run.objectName(ov::kImageSegmentName);
    const std::string infoName = run.objectName(std::string(ov::kImageSegmentName) + "Info");
    EXPECT_EQ(image.core().dataObjectName(), dataName);
    EXPECT_EQ(image.core().infoObjectName(), infoName);

    ASSERT_TRUE(shmStat(dataName) && shmStat(infoName));
    EXPECT_EQ(shmStat(dataName)->st_size, 96);
    EXPECT_EQ(shmStat(infoName)->st_size, 24);
    EXPECT_EQ(shmStat(dataName)->st_mode & 0777, 0600u);
    EXPECT_EQ(shmStat(infoName)->st_mode & 0777, 0600u);

    EXPECT_EQ(image.count(), 80u);
    EXPECT_EQ(image.guardBytes().data(), image.getShmData() + 80);
    EXPECT_TRUE(image.guardBytesIntact());
    // The elements start zeroed while the guard bytes are not all zero, since writing 0 into byte
    // 80 below breaks the guard.
    for (std::size_t i = 0; i < 80; ++i)
        ASSERT_EQ(image.getShmData()[i], 0) << i;

    const SharedMemInfo& info = *image.getShmInfo();
    EXPECT_EQ(info.count, 80u);
    EXPECT_EQ(info.lockWord, 0u);
    EXPECT_EQ(info.recursion, 0u);
    EXPECT_EQ(info.owner, SharedMemInfo::kNoOwner);
    EXPECT_EQ(info.reserved, 0u);

    // One ShMemParams takes 432 bytes, plus the same 16 guard bytes.
    Params params(ov::kParamSegmentName, run, 1);
    EXPECT_EQ(shmStat(run.objectName(ov::kParamSegmentName))->st_size, 432 + 16);
    EXPECT_TRUE(params.guardBytesIntact());
    image.getShmData()[80] = 0;
    EXPECT_FALSE(image.guardBytesIntact());
}

TEST(SharedMemSegment, DestroyingRemovesBothNames)
{
    const auto run = testQualifier();
    const std::string dataName = run.objectName(ov::kProfileSegmentName);
    {
        Bytes profile(ov::kProfileSegmentName, run, ov::profileSegmentCount(0));
        EXPECT_TRUE(shmExists(dataName));
    }
    EXPECT_FALSE(shmExists(dataName));
    EXPECT_FALSE(shmExists(run.objectName(std::string(ov::kProfileSegmentName) + "Info")));
}

// Leftover objects of the wrong size are not kept as they are. Creating resizes the 7-byte data
// object to 448 and the 4096-byte header to 24, and writes a fresh count.
TEST(SharedMemSegment, StaleObjectsOfAnEarlierRunAreReplaced)
{
    const auto run = testQualifier();
    const std::string dataName = run.objectName(ov::kParamSegmentName);
    const std::string infoName = run.objectName(std::string(ov::kParamSegmentName) + "Info");
    ovtest::plantShm(dataName, 7);
    ovtest::plantShm(infoName, 4096);
    Params params(ov::kParamSegmentName, run, 1);
    EXPECT_EQ(shmStat(dataName)->st_size, 448);
    EXPECT_EQ(shmStat(infoName)->st_size, 24);
    EXPECT_EQ(params.getShmInfo()->count, 1u);
}

// Opening needs no count. It reads the count from the creator's header and maps the same object at
// its own address, so one side's writes are read by the other. A count of 0 also opens rather than
// creates.
TEST(SharedMemSegment, OpeningSeesTheCreatorsDataAndCount)
{
    const auto run = testQualifier();
    Params created(ov::kParamSegmentName, run, 1);
    created.getShmData()->width = 640;
    Params opened(ov::kParamSegmentName, run);
    EXPECT_EQ(opened.count(), 1u);
    EXPECT_EQ(opened.getShmData()->width, 640);
    EXPECT_NE(opened.getShmData(), created.getShmData());  // a mapping of its own
    EXPECT_TRUE(opened.guardBytesIntact());
    Params alsoOpened(ov::kParamSegmentName, run, 0);  // count 0 opens
    EXPECT_EQ(alsoOpened.getShmData()->width, 640);
}

// Failures arrive as thrown int codes.
TEST(SharedMemSegment, OpeningAMissingSegmentFailsWithNotReady)
{
    const auto run = testQualifier();
    try {
        Params params(ov::kParamSegmentName, run);
        FAIL() << "opened a missing segment";
    } catch (int code) {
        EXPECT_EQ(code, COVIPC_SHM_OPEN_NOT_READY);
    }
}

// Opening checks the header against the data object. It refuses a header under 24 bytes, a count
// whose elements plus 16 guard bytes exceed the object, and a count whose product with the element
// size overflows.
TEST(SharedMemSegment, OpeningRefusesObjectsSmallerThanTheirHeaderSays)
{
    const auto run = testQualifier();
    const std::string dataName = run.objectName(ov::kImageSegmentName);
    const std::string infoName = run.objectName(std::string(ov::kImageSegmentName) + "Info");

    ovtest::plantShm(infoName, 8);  // shorter than a header
    ovtest::plantShm(dataName, 1000);
    EXPECT_THROW(Bytes(ov::kImageSegmentName, run), int);

    ovtest::plantShm(infoName, 24);
    const std::uint64_t count = 1000 - 16 + 1;  // one byte more than the object holds
    ovtest::writeShm(infoName, 0, &count, sizeof count);
    EXPECT_THROW(Bytes(ov::kImageSegmentName, run), int);

    const std::uint64_t huge = ~std::uint64_t(0);  // count x size overflows
    ovtest::writeShm(infoName, 0, &huge, sizeof huge);
    EXPECT_THROW(SharedMemSegment<ShMemParams>(ov::kImageSegmentName, run), int);

    // 984 + 16 = 1000 fills the object exactly, so it opens.
    const std::uint64_t fits = 1000 - 16;
    ovtest::writeShm(infoName, 0, &fits, sizeof fits);
    Bytes ok(ov::kImageSegmentName, run);
    EXPECT_EQ(ok.count(), fits);
}

// Reports ENOSPC for every reservation, whatever descriptor and size it is given.
int noSpace(int, off_t) { return ENOSPC; }

TEST(SharedMemSegment, AFullSharedMemoryGivesMemAllocFailureAndLeavesNoNames)
{
    const auto run = testQualifier();
    // The previous reserve function is restored before the checks, so later tests reserve space
    // normally. Creation turns ENOSPC into COVIPC_MEMALLOC_FAILURE and removes both half-made
    // names.
    const ov::ShmReserveFunction previous = ov::setShmReserveFunction(noSpace);
    try {
        Bytes image(ov::kImageSegmentName, run, 1 << 20);
        ADD_FAILURE() << "created without space";
    } catch (int code) {
        EXPECT_EQ(code, COVIPC_MEMALLOC_FAILURE);
    }
    ov::setShmReserveFunction(previous);
    EXPECT_FALSE(shmExists(run.objectName(ov::kImageSegmentName)));
    EXPECT_FALSE(shmExists(run.objectName(std::string(ov::kImageSegmentName) + "Info")));
}

TEST(SharedMemSegment, SizesBeyondWhatCanBeMappedAreRefused)
{
    const auto run = testQualifier();
    // Near 2^64, adding the 16 guard bytes would wrap the size. 2^62 and 2^50 fit in 64 bits but
    // are refused with the same code, and they leave no object behind.
    for (std::uint64_t count : {~std::uint64_t(0) - 4, std::uint64_t(1) << 62, std::uint64_t(1) << 50}) {
        try {
            Bytes image(ov::kImageSegmentName, run, count);
            ADD_FAILURE() << "created " << count << " bytes";
        } catch (int code) {
            EXPECT_EQ(code, COVIPC_MEMALLOC_FAILURE) << count;
        }
    }
    EXPECT_FALSE(shmExists(run.objectName(ov::kImageSegmentName)));
}

// lockSharedMem returns 0 when it takes or re-enters the lock and 1 when someone else holds it.
// The owner recorded is the kernel thread id, so a hold belongs to a thread, not a process.
TEST(SharedMemSegment, LockIsRecursiveForItsThreadAndRefusedToOthers)
{
    const auto run = testQualifier();
    Params params(ov::kParamSegmentName, run, 1);
    EXPECT_EQ(params.lockSharedMem(), 0);
    EXPECT_EQ(params.lockSharedMem(), 0);
    EXPECT_EQ(params.getShmInfo()->recursion, 2u);
    EXPECT_EQ(params.getShmInfo()->owner, std::uint32_t(::gettid()));

    // A thread holding nothing gets 1 from lock and COVIPC_SHM_UNLOCK_FAILURE from unlock. The
    // holder's recursion and lock word stay as they were.
    int other = 99, otherRelease = 99;
    std::thread([&] {
        other = params.lockSharedMem();
        otherRelease = params.unlockSharedMem();  // holds nothing: refused, changes nothing
    }).join();
    EXPECT_EQ(other, 1);
    EXPECT_EQ(otherRelease, COVIPC_SHM_UNLOCK_FAILURE);
    EXPECT_EQ(params.getShmInfo()->recursion, 2u);
    EXPECT_EQ(params.getShmInfo()->lockWord, 1u);

    // The lock word stays 1 until recursion falls to 0. Only the last release clears it and the
    // owner, after which another thread locks and unlocks normally.
    EXPECT_EQ(params.unlockSharedMem(), 0);
    EXPECT_EQ(params.getShmInfo()->lockWord, 1u);  // still held once
    EXPECT_EQ(params.unlockSharedMem(), 0);
    EXPECT_EQ(params.getShmInfo()->lockWord, 0u);
    EXPECT_EQ(params.getShmInfo()->owner, SharedMemInfo::kNoOwner);

    std::thread([&] {
        other = params.lockSharedMem();
        otherRelease = params.unlockSharedMem();
    }).join();
    EXPECT_EQ(other, 0);
    EXPECT_EQ(otherRelease, 0);
}

// An unlock with nothing held leaves every header byte unchanged, which memcmp against a copy
// proves. After one balanced lock and unlock, the next unlock is refused the same way.
TEST(SharedMemSegment, ReleaseAtCountZeroIsRefusedAndChangesNothing)
{
    const auto run = testQualifier();
    Params params(ov::kParamSegmentName, run, 1);
    const SharedMemInfo before = *params.getShmInfo();
    EXPECT_EQ(params.unlockSharedMem(), COVIPC_SHM_UNLOCK_FAILURE);
    EXPECT_EQ(std::memcmp(&before, params.getShmInfo(), sizeof before), 0);
    EXPECT_EQ(params.lockSharedMem(), 0);
    EXPECT_EQ(params.unlockSharedMem(), 0);
    EXPECT_EQ(params.unlockSharedMem(), COVIPC_SHM_UNLOCK_FAILURE);
    EXPECT_EQ(params.getShmInfo()->recursion, 0u);
}

// A lock that would take recursion past 0xFFFFFFFF throws instead of returning a code. The count
// stays at its maximum rather than wrapping to 0.
TEST(SharedMemSegment, RecursionCannotOverflow)
{
    const auto run = testQualifier();
    Params params(ov::kParamSegmentName, run, 1);
    ASSERT_EQ(params.lockSharedMem(), 0);
    params.getShmInfo()->recursion = 0xFFFFFFFF;
    EXPECT_THROW(params.lockSharedMem(), boost::interprocess::lock_exception);
    EXPECT_EQ(params.getShmInfo()->recursion, 0xFFFFFFFFu);
}

// The other thread opens a mapping of its own and writes DT before publishing STATUS_OK. After the
// join, the creator's mapping reads both values.
TEST(SharedMemSegment, StatusByteTravelsWithReleaseAndAcquire)
{
    const auto run = testQualifier();
    Params params(ov::kParamSegmentName, run, 1);
    ShMemParams& record = *params.getShmData();
    ov::publishOutStatus(record, STATUS_PENDING);
    EXPECT_EQ(ov::readOutStatus(record), STATUS_PENDING);
    std::thread([&] {
        Params editor(ov::kParamSegmentName, run);
        editor.getShmData()->params.DT = 37.5;
        ov::publishOutStatus(*editor.getShmData(), STATUS_OK);
    }).join();
    EXPECT_EQ(ov::readOutStatus(record), STATUS_OK);
    EXPECT_EQ(record.params.DT, 37.5);
}

}  // namespace
