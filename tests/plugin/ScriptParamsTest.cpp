/*
 * Tests reading and writing scripting parameters through the in-memory host descriptor procedures.
 * ReadScriptParameters takes the descriptor handle held in a PIDescriptorParameters, copies the
 * values of known keys into a piParam and disposes of the handle. WriteScriptParameters builds a
 * new descriptor from all 20 fields and sets recordInfo. Fixture tests count live handles in SetUp
 * and check in TearDown that the count is back, so a handle that a read or write leaves behind
 * shows up there. Parameter blocks are compared byte for byte, not field by field.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "hostapi/MemoryDescriptor.h"
#include "hostapi/MemoryHandles.h"
#include "ovbridge/ParamsTable.h"
#include "ovbridge/ScriptParams.h"

namespace {

using ovhost::DescriptorItem;

// Comparing bytes tells -0.0 from 0.0 and lets a NaN equal itself, which == on the fields would
// not.
bool sameBits(const piParam& a, const piParam& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A block whose every field differs from the defaults, to see which fields a read changes.
piParam marked()
{
    // Integer fields get -100 - i and real fields get -100.5 - i, with i the table index, so no
    // two fields share a value and none equals a default.
    piParam p{};
    for (std::size_t i = 0; i < ov::kParamCount; ++i) {
        const ov::ParamDef& s = ov::kParamTable[i];
        if (s.isInt())
            p.*s.intField = -100 - int(i);
        else
            p.*s.realField = -100.5 - double(i);
    }
    return p;
}

// The host side of a run: our in-memory handles and descriptors.
class ScriptParamsTest : public ::testing::Test {
protected:
    // The play information asks for the dialog and recording requires it. There is no descriptor
    // until a test makes one.
    void SetUp() override
    {
        handlesBefore_ = ovhost::liveHandleCount();
        desc_ = PIDescriptorParameters{plugInDialogDisplay, plugInDialogRequired, nullptr,
                                       ovhost::memoryWriteDescriptorProcs(), ovhost::memoryReadDescriptorProcs()};
    }
    void TearDown() override
    {
        // Whatever descriptor a test leaves in desc_ is disposed of before the count is compared.
        ovhost::memoryHandleProcs()->disposeProc(desc_.descriptor);
        EXPECT_EQ(ovhost::liveHandleCount(), handlesBefore_);
    }
    std::int16_t read(piParam& params, bool& showUI)
    {
        return ReadScriptParameters(&desc_, ovhost::memoryHandleProcs(), params, showUI);
    }

    std::size_t handlesBefore_ = 0;
    PIDescriptorParameters desc_{};
};

// Every field not set in expected stays zero, so the defaults are these nine values and zero
// everywhere else.
TEST(Parameters, InitParametersWritesTheDefaultsOfTheTable)
{
    piParam p = marked();
    InitParameters(p);
    piParam expected{};
    expected.DTBT = 1.0;
    expected.DTLG = 0.2;
    expected.DTTH = 0.1;
    expected.LK = 1.0;
    expected.SAT = 1.0;
    expected.STBT = 1.0;
    expected.DBRV = 0.3;
    expected.DT = 10.0;
    expected.DS = 0.2;
    EXPECT_TRUE(sameBits(p, expected));
}

// The items given to the descriptor, the parameter codes whose fields must take the descriptor's
// values, and the result the read must return.
struct ReadCase {
    const char* what;
    std::vector<DescriptorItem> items;
    std::vector<const char*> changed;  // codes whose value the descriptor's replaces
    std::int16_t result;
};

// Reading goes key by key and stops at the first unknown key, the first failing get or the first
// value of the wrong type, yet it still returns noErr. Fields read before the stop keep their new
// values. In the second case bvsz is a known key but comes after the unknown one, so BVSZ is not
// changed.
TEST_F(ScriptParamsTest, ReadsKnownKeysAndStopsAtTheFirstFailure)
{
    const DescriptorKeyID unknown = fourcc("zzzz");
    const ReadCase cases[] = {
        {"only bvsz", {DescriptorItem::ofFloat(fourcc("bvsz"), 5.5)}, {"BVSZ"}, noErr},
        {"unknown key stops at the following key",
         {DescriptorItem::ofInteger(fourcc("omd_"), 2), DescriptorItem::ofInteger(fourcc("scs_"), 1),
          DescriptorItem::ofInteger(unknown, 9), DescriptorItem::ofFloat(fourcc("bvsz"), 5.5)},
         {"OMD", "SCS"},
         noErr},
        {"failing get at the third key",
         {DescriptorItem::ofFloat(fourcc("dt__"), 37.5), DescriptorItem::ofFloat(fourcc("ds__"), 0.7),
          DescriptorItem{fourcc("dk__"), typeFloat, 0, 3.0, true}, DescriptorItem::ofFloat(fourcc("lk__"), 2.0)},
         {"DT", "DS"},
         noErr},
        {"wrong value type",
         {DescriptorItem::ofInteger(fourcc("dinv"), 1), DescriptorItem::ofInteger(fourcc("sat_"), 2),
          DescriptorItem::ofFloat(fourcc("stbt"), 2.0)},
         {"DINV"},
         noErr},
        {"empty descriptor", {}, {}, noErr},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        desc_.descriptor = ovhost::makeDescriptor(c.items);
        piParam params = marked();
        piParam expected = marked();
        // Builds expected from the table: each changed code is looked up, and its field gets the
        // value its key carries among the items.
        for (const char* code : c.changed) {
            const ov::ParamDef& s = *ov::findParamByCode(code);
            for (const DescriptorItem& item : c.items)
                if (item.key == s.key) {
                    if (s.isInt())
                        expected.*s.intField = item.integer;
                    else
                        expected.*s.realField = item.real;
                }
        }
        bool showUI = false;
        EXPECT_EQ(read(params, showUI), c.result);
        EXPECT_TRUE(sameBits(params, expected));
        // playInfo is plugInDialogDisplay from SetUp, so every read asks for the window.
        EXPECT_TRUE(showUI);
        EXPECT_EQ(desc_.descriptor, nullptr);  // read and disposed of
        // The host records the keys the reader said it expects, and these are omd_ alone, whatever
        // the descriptor holds.
        EXPECT_EQ(ovhost::lastExpectedKeys(), std::vector<DescriptorKeyID>{fourcc("omd_")});
    }
}

// Only plugInDialogDisplay shows the window. showUI starts as the opposite of the expected value,
// so a read that leaves it unchanged fails the check.
TEST_F(ScriptParamsTest, PlayInfoDecidesWhetherTheEditorShowsItsWindow)
{
    const struct {
        std::int16_t playInfo;
        bool showUI;
    } cases[] = {{plugInDialogDontDisplay, false}, {plugInDialogDisplay, true}, {plugInDialogSilent, false}};
    for (const auto& c : cases) {
        desc_.playInfo = c.playInfo;
        desc_.descriptor = ovhost::makeDescriptor({});
        piParam params = marked();
        bool showUI = !c.showUI;
        read(params, showUI);
        EXPECT_EQ(showUI, c.showUI) << c.playInfo;
    }

    // Without a descriptor showUI stays as it was, whatever the play information.
    desc_.playInfo = plugInDialogDontDisplay;
    piParam params = marked();
    bool showUI = true;
    EXPECT_EQ(read(params, showUI), noErr);
    EXPECT_TRUE(showUI);
    EXPECT_TRUE(sameBits(params, marked()));
}

// A null parameter block, null read procedures or a missing getFloatProc each return noErr without
// touching params or showUI. The descriptor is not disposed of either, so TearDown disposes of it.
TEST_F(ScriptParamsTest, MissingDescriptorParametersOrReadProceduresChangeNothing)
{
    piParam params = marked();
    bool showUI = false;
    EXPECT_EQ(ReadScriptParameters(nullptr, ovhost::memoryHandleProcs(), params, showUI), noErr);

    desc_.descriptor = ovhost::makeDescriptor({DescriptorItem::ofFloat(fourcc("bvsz"), 5.5)});
    desc_.readDescriptorProcs = nullptr;
    EXPECT_EQ(read(params, showUI), noErr);
    ReadDescriptorProcs partial = *ovhost::memoryReadDescriptorProcs();
    partial.getFloatProc = nullptr;
    desc_.readDescriptorProcs = &partial;
    EXPECT_EQ(read(params, showUI), noErr);

    EXPECT_TRUE(sameBits(params, marked()));
    EXPECT_FALSE(showUI);
    EXPECT_NE(desc_.descriptor, nullptr);  // the host's descriptor is left alone
}

// These values keep bits that a round through text or rounding would lose: both integer extremes,
// negative zero, the smallest and largest denormals, infinity, NaN, DBL_MAX and the double just
// above 1.0.
TEST_F(ScriptParamsTest, WriteThenReadRoundTripsEveryBit)
{
    const double denormal = std::numeric_limits<double>::denorm_min();
    piParam out{};
    out.OMD = INT32_MIN;
    out.SCS = INT32_MAX;
    out.BVSZ = 37.5;
    out.FTBT = -0.0;
    out.DTK = 1e308;
    out.DTBT = denormal;
    out.DTLG = 0.1;
    out.DTSM = -1e-300;
    out.DTTH = std::nextafter(1.0, 2.0);
    out.LB = -123.456;
    out.LK = 7.25;
    out.SAT = DBL_MAX;
    out.STBT = std::numeric_limits<double>::infinity();
    out.DMD = 7;
    out.DINV = -1;
    out.DK = std::numeric_limits<double>::quiet_NaN();
    out.DBRV = 0.3;
    out.DT = 1000.0;
    out.DS = -7.0;
    out.EFTN = std::bit_cast<double>(std::uint64_t(0x000FFFFFFFFFFFFFull));  // largest denormal

    desc_.descriptor = ovhost::makeDescriptor({});  // an earlier action's descriptor is replaced
    EXPECT_EQ(WriteScriptParameters(&desc_, ovhost::memoryHandleProcs(), out), noErr);
    EXPECT_EQ(desc_.recordInfo, plugInDialogOptional);
    ASSERT_NE(desc_.descriptor, nullptr);

    // The descriptor holds one item per field in table order, each typed as integer or float as
    // the table says.
    const std::vector<DescriptorItem> items = ovhost::descriptorItems(desc_.descriptor);
    const char* order[] = {"omd_", "scs_", "bvsz", "ftbt", "dtk_", "dtbt", "dtlg", "dtsm", "dtth", "lk__",
                           "lb__", "sat_", "stbt", "dmd_", "dinv", "dk__", "dbrv", "dt__", "ds__", "eftn"};
    ASSERT_EQ(items.size(), 20u);
    for (std::size_t i = 0; i < 20; ++i) {
        const char* k = order[i];
        EXPECT_EQ(items[i].key, fourcc({k[0], k[1], k[2], k[3], 0})) << i;
        EXPECT_EQ(items[i].type, ov::findParamByKey(items[i].key)->isInt() ? typeInteger : typeFloat) << i;
    }

    piParam in = marked();
    bool showUI = true;
    // Silent play keeps the window hidden while every value is still read.
    desc_.playInfo = plugInDialogSilent;
    EXPECT_EQ(read(in, showUI), noErr);
    EXPECT_TRUE(sameBits(in, out));
    EXPECT_FALSE(showUI);
}

// A read disposes of the descriptor and clears the handle, so the write that follows must create a
// new descriptor and must not dispose of the old one again.
TEST_F(ScriptParamsTest, WritingAfterReadingDisposesNothingTwice)
{
    desc_.descriptor = ovhost::makeDescriptor({DescriptorItem::ofFloat(fourcc("bvsz"), 5.5)});
    piParam params = ov::defaultParams();
    bool showUI = true;
    read(params, showUI);
    ASSERT_EQ(desc_.descriptor, nullptr);
    EXPECT_EQ(WriteScriptParameters(&desc_, ovhost::memoryHandleProcs(), params), noErr);
    EXPECT_EQ(ovhost::descriptorItems(desc_.descriptor).size(), 20u);
}

// Null parameters and null write procedures return noErr. A missing open procedure, or an open
// that returns no token, returns errMissingParameter. In every case the old descriptor and
// recordInfo stay as they were.
TEST_F(ScriptParamsTest, WritingWithoutProceduresOrAFailedOpenChangesNothingOnTheHostSide)
{
    const piParam params = ov::defaultParams();
    EXPECT_EQ(WriteScriptParameters(nullptr, ovhost::memoryHandleProcs(), params), noErr);

    desc_.descriptor = ovhost::makeDescriptor({});
    Handle old = desc_.descriptor;
    desc_.recordInfo = plugInDialogRequired;

    desc_.writeDescriptorProcs = nullptr;
    EXPECT_EQ(WriteScriptParameters(&desc_, ovhost::memoryHandleProcs(), params), noErr);

    WriteDescriptorProcs noOpen = *ovhost::memoryWriteDescriptorProcs();
    noOpen.openWriteDescriptorProc = nullptr;
    desc_.writeDescriptorProcs = &noOpen;
    EXPECT_EQ(WriteScriptParameters(&desc_, ovhost::memoryHandleProcs(), params), errMissingParameter);

    WriteDescriptorProcs nullToken = *ovhost::memoryWriteDescriptorProcs();
    nullToken.openWriteDescriptorProc = []() -> PIWriteDescriptor { return nullptr; };
    desc_.writeDescriptorProcs = &nullToken;
    EXPECT_EQ(WriteScriptParameters(&desc_, ovhost::memoryHandleProcs(), params), errMissingParameter);

    EXPECT_EQ(desc_.descriptor, old);
    EXPECT_EQ(desc_.recordInfo, plugInDialogRequired);
}

}  // namespace
