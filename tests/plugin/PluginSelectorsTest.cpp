// The module's selectors through the test host, without an editor.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>

#include "hostapi/MemoryHandles.h"
#include "ovbridge/ParamsTable.h"
#include "testhost/PluginModule.h"
#include "testhost/TestHost.h"

namespace {

using ovhost::HostConfig;
using ovhost::TestHost;

// The result About must give when the host lacks the suites for opening the link.
constexpr OSErr kHostInsufficient = -30900;

std::string modulePath()
{
    // With OV_BIN_DIR unset the module is looked for in the root folder.
    const char* dir = std::getenv("OV_BIN_DIR");
    return std::string(dir ? dir : "") + "/ovbrevinor3ps_x64.so";
}

// The objects of this process's runs present in /dev/shm (run qualifier "<uid>-<pid>-<n>").
std::size_t segmentCount()
{
    // For pid 42 the mark is "-42-", which finds this process's runs in the middle of
    // "<uid>-42-<n>".
    std::string mark = std::to_string(::getpid());
    mark.insert(mark.begin(), '-');
    mark += '-';
    std::size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/shm")) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("__orvelBrevinor_") && name.find(mark) != std::string::npos)
            ++n;
    }
    return n;
}

// Three fields differ from the defaults, so isDefault tells a reset from a kept block.
piParam changedParams()
{
    piParam p = ov::defaultParams();
    p.OMD = 2;
    p.BVSZ = 99.0;
    p.EFTN = 3.5;
    return p;
}

bool isDefault(const piParam& p)
{
    const piParam defaults = ov::defaultParams();
    // Compares every byte of the block, not just the named fields.
    return std::memcmp(&p, &defaults, sizeof p) == 0;
}

class PluginSelectors : public ::testing::Test {
protected:
    // The module is loaded once and shared by every test of the suite.
    static void SetUpTestSuite() { module_ = new ovhost::PluginModule(modulePath()); }
    static void TearDownTestSuite()
    {
        delete module_;
        module_ = nullptr;
    }
    void SetUp() override
    {
        config_.filterRect = {0, 0, 50, 100};
        // TearDown compares against this count, so a test fails when any handle it caused outlives
        // it.
        handlesBefore_ = ovhost::liveHandleCount();
    }
    void TearDown() override { EXPECT_EQ(ovhost::liveHandleCount(), handlesBefore_); }

    // After a selector returns, neither the parameters handle nor the data handle may stay locked;
    // the data slot holds its handle as an integer.
    static void expectUnlocked(TestHost& host)
    {
        EXPECT_FALSE(host.handleLocked(host.record().parameters));
        EXPECT_FALSE(host.handleLocked(reinterpret_cast<Handle>(host.dataSlot())));
    }

    static inline ovhost::PluginModule* module_ = nullptr;
    HostConfig config_;
    std::size_t handlesBefore_ = 0;
};

TEST_F(PluginSelectors, PropertiesEnableRgbAndRgb48Only)
{
    EXPECT_TRUE(module_->enabledIn(plugInModeRGBColor));
    EXPECT_TRUE(module_->enabledIn(plugInModeRGB48));
    EXPECT_FALSE(module_->enabledIn(1));
}

// Parameters gives the defaults both on a fresh start and over parameters the host already holds,
// and creates the data handle.
TEST_F(PluginSelectors, ParametersAlwaysResetToTheDefaults)
{
    TestHost host(*module_, nullptr, config_);
    ASSERT_EQ(host.call(filterSelectorParameters), noErr);
    piParam p{};
    ASSERT_TRUE(host.parameters(p));
    EXPECT_TRUE(isDefault(p));
    ASSERT_NE(host.dataSlot(), 0);
    expectUnlocked(host);

    host.setParameters(changedParams());
    ASSERT_EQ(host.call(filterSelectorParameters), noErr);
    ASSERT_TRUE(host.parameters(p));
    EXPECT_TRUE(isDefault(p));
    expectUnlocked(host);
}

// Prepare resets the parameters only when it had to create the handles; with both present it keeps
// what the host gave.
TEST_F(PluginSelectors, PrepareResetsOnlyHandlesItHadToCreate)
{
    TestHost host(*module_, nullptr, config_);
    host.setParameters(changedParams());
    ASSERT_EQ(host.call(filterSelectorPrepare), noErr);  // no data handle: a fresh start
    piParam p{};
    ASSERT_TRUE(host.parameters(p));
    EXPECT_TRUE(isDefault(p));
    EXPECT_NE(host.dataSlot(), 0);

    host.setParameters(changedParams());
    ASSERT_EQ(host.call(filterSelectorPrepare), noErr);  // both handles: kept
    ASSERT_TRUE(host.parameters(p));
    EXPECT_EQ(p.BVSZ, 99.0);
    expectUnlocked(host);
}

struct SpaceCase {
    VRect rect;
    bool bigDocument;
    std::int32_t maxSpace;
    std::int32_t expectedMaxSpace;
    std::int32_t expectedBufferSpace;
};

// The space itself is prepareSpace's (PluginPartsTest); here, that Prepare asks for it
// for the filter rectangle in either coordinate size.
TEST_F(PluginSelectors, PrepareAsksForTheSpaceOfTheFilterRectangle)
{
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // The offset rectangle is still 50 by 100 and gets the same space; 70000 by 70000 is
    // 4,900,000,000 pixels, so maxSpace stops at the host's 1000000 and bufferSpace at INT32_MAX.
    const SpaceCase cases[] = {
        {{0, 0, 50, 100}, true, 1000000, 10000, 25000},
        {{0, 0, 50, 100}, false, 1000000, 10000, 25000},
        {{10, 20, 60, 120}, true, 1000000, 10000, 25000},
        {{0, 0, 70000, 70000}, true, 1000000, 1000000, kMax},
    };
    for (const SpaceCase& c : cases) {
        // Traces height by width, from bottom minus top and right minus left.
        SCOPED_TRACE(std::to_string(c.rect.bottom - c.rect.top) + "x" + std::to_string(c.rect.right - c.rect.left));
        config_.filterRect = c.rect;
        config_.bigDocument = c.bigDocument;
        config_.maxSpace = c.maxSpace;
        TestHost host(*module_, nullptr, config_);
        ASSERT_EQ(host.call(filterSelectorPrepare), noErr);
        EXPECT_EQ(host.record().maxSpace, c.expectedMaxSpace);
        EXPECT_EQ(host.record().bufferSpace, c.expectedBufferSpace);
    }
}

// About leaves the flag alone; every other selector, the unknown 6 included, sets it.
TEST_F(PluginSelectors, BigDocumentHostsGet32BitCoordinatesOnEveryCallButAbout)
{
    TestHost host(*module_, nullptr, config_);
    ASSERT_EQ(host.call(filterSelectorAbout), noErr);
    EXPECT_EQ(host.record().bigDocumentData->PluginUsing32BitCoordinates, 0);
    for (std::int16_t selector : {filterSelectorParameters, filterSelectorPrepare, filterSelectorContinue,
                                  filterSelectorFinish, std::int16_t(6)}) {
        // Cleared before each call so each selector must set the flag itself.
        host.record().bigDocumentData->PluginUsing32BitCoordinates = 0;
        host.call(selector);
        EXPECT_EQ(host.record().bigDocumentData->PluginUsing32BitCoordinates, 1) << selector;
    }
}

// A selector the module does not know leaves the result as it was, yet still unlocks handles that
// were locked before the call.
TEST_F(PluginSelectors, UnknownSelectorLeavesTheResultAndUnlocksTheHandles)
{
    TestHost host(*module_, nullptr, config_);
    ASSERT_EQ(host.call(filterSelectorParameters), noErr);
    HandleProcs* procs = host.record().handleProcs;
    procs->lockProc(host.record().parameters, true);
    procs->lockProc(reinterpret_cast<Handle>(host.dataSlot()), true);

    std::int16_t result = 1234;
    // Calls the entry point directly so the result variable is the test's own and its value can be
    // checked.
    module_->entry()(6, &host.record(), &host.dataSlot(), &result);
    EXPECT_EQ(result, 1234);
    expectUnlocked(host);
}

// Without a link click About creates no handle, opens nothing and acquires no suite.
TEST_F(PluginSelectors, AboutLeavesTheHandlesAlone)
{
    TestHost host(*module_, nullptr, config_);
    const std::size_t handles = ovhost::liveHandleCount();
    ASSERT_EQ(host.call(filterSelectorAbout), noErr);
    EXPECT_EQ(host.record().parameters, nullptr);
    EXPECT_EQ(host.dataSlot(), 0);
    EXPECT_EQ(ovhost::liveHandleCount(), handles);
    EXPECT_TRUE(host.browsedUrls().empty());
    EXPECT_EQ(host.suitesAcquired(), 0);
}

TEST_F(PluginSelectors, AboutLinkOpensTheAddressThroughTheFileListSuite)
{
    config_.aboutClicksLink = true;
    TestHost host(*module_, nullptr, config_);
    ASSERT_EQ(host.call(filterSelectorAbout), noErr);
    // Each About that opens the link acquires the suite once and releases it once; the second call
    // shows nothing is kept between calls.
    EXPECT_EQ(host.browsedUrls(), std::vector<std::string>{"http://www.orvelworks.com"});
    EXPECT_EQ(host.suitesAcquired(), 1);
    EXPECT_EQ(host.suitesReleased(), 1);

    ASSERT_EQ(host.call(filterSelectorAbout), noErr);
    EXPECT_EQ(host.suitesAcquired(), 2);
    EXPECT_EQ(host.suitesReleased(), 2);
}

TEST_F(PluginSelectors, AboutLinkWithoutSuitesIsAnErrorNotACrash)
{
    // With or without the basic suite, a missing file list suite makes About fail with
    // kHostInsufficient, and every suite it acquired is released.
    for (bool basic : {false, true}) {
        config_.aboutClicksLink = true;
        config_.basicSuite = basic;
        config_.fileListSuite = false;
        TestHost host(*module_, nullptr, config_);
        EXPECT_EQ(host.call(filterSelectorAbout), kHostInsufficient);
        EXPECT_TRUE(host.browsedUrls().empty());
        EXPECT_EQ(host.suitesAcquired(), host.suitesReleased());
    }
}

// Start without a Parameters call first has no handles: it fails with no message, no advanceState
// call and no new shared memory object.
TEST_F(PluginSelectors, StartWithoutHandlesFailsAtOnceAndQuietly)
{
    const std::size_t segments = segmentCount();
    TestHost host(*module_, nullptr, config_);
    EXPECT_EQ(host.call(filterSelectorStart), filterBadParameters);
    EXPECT_TRUE(host.messageBoxes().empty());
    EXPECT_EQ(host.advanceStateCalls(), 0);
    EXPECT_EQ(segmentCount(), segments);
}

// In a mode other than the two enabled ones Start fails with filterBadMode, as quietly as above.
TEST_F(PluginSelectors, StartInAnotherImageModeFailsQuietlyWithBadMode)
{
    const std::size_t segments = segmentCount();
    config_.imageMode = 1;  // greyscale
    TestHost host(*module_, nullptr, config_);
    ASSERT_EQ(host.call(filterSelectorParameters), noErr);
    EXPECT_EQ(host.call(filterSelectorStart), filterBadMode);
    EXPECT_TRUE(host.messageBoxes().empty());
    EXPECT_EQ(host.advanceStateCalls(), 0);
    EXPECT_EQ(segmentCount(), segments);
    expectUnlocked(host);
}

// When the host gives no handle, Parameters and Prepare report memFullErr; Start and Finish then
// find no handles and fail as bad parameters.
TEST_F(PluginSelectors, HandlesTheHostCannotGiveAreReported)
{
    config_.failNewHandle = true;
    TestHost host(*module_, nullptr, config_);
    EXPECT_EQ(host.call(filterSelectorParameters), memFullErr);
    EXPECT_EQ(host.call(filterSelectorPrepare), memFullErr);
    EXPECT_EQ(host.call(filterSelectorStart), filterBadParameters);
    EXPECT_EQ(host.call(filterSelectorFinish), filterBadParameters);
    EXPECT_TRUE(host.messageBoxes().empty());
}

// A parameters handle of any other size than the block is taken as foreign and replaced by the
// defaults on Prepare.
TEST_F(PluginSelectors, ParametersHandleOfAnotherSizeIsReplacedByTheDefaults)
{
    TestHost host(*module_, nullptr, config_);
    ASSERT_EQ(host.call(filterSelectorParameters), noErr);
    host.record().handleProcs->disposeProc(host.record().parameters);
    host.record().parameters = ovhost::newHandleWithBytes(std::vector<char>(100, 'x'));
    ASSERT_EQ(host.call(filterSelectorPrepare), noErr);
    piParam p{};
    ASSERT_TRUE(host.parameters(p));
    EXPECT_TRUE(isDefault(p));
}

// Finish writes one descriptor item per table parameter, with omd_ first and bvsz third, and asks
// for an optional dialog from then on.
TEST_F(PluginSelectors, FinishWritesTheParametersIntoTheDescriptor)
{
    TestHost host(*module_, nullptr, config_);
    ASSERT_EQ(host.call(filterSelectorParameters), noErr);
    host.setParameters(changedParams());
    host.descriptorParameters().recordInfo = plugInDialogNone;
    ASSERT_EQ(host.call(filterSelectorFinish), noErr);
    const auto items = host.descriptor();
    ASSERT_EQ(items.size(), ov::kParamCount);
    EXPECT_EQ(items[0].integer, 2);  // omd_
    EXPECT_EQ(items[2].real, 99.0);  // bvsz
    EXPECT_EQ(host.descriptorParameters().recordInfo, plugInDialogOptional);
    expectUnlocked(host);
}

// A null parameter block is refused with filterBadParameters instead of being read.
TEST_F(PluginSelectors, NullParameterBlockIsRefused)
{
    std::int16_t result = 0;
    std::intptr_t slot = 0;
    module_->entry()(filterSelectorStart, nullptr, &slot, &result);
    EXPECT_EQ(result, filterBadParameters);
}

}  // namespace
