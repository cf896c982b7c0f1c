// End-to-end runs of the Start selector: test host + plug-in module + editor.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>

#include "EditorRunFixture.h"
#include "hostapi/MemoryDescriptor.h"
#include "hostapi/MemoryHandles.h"
#include "ovbridge/ParamsTable.h"
#include "ovbridge/RunRecord.h"
#include "testhost/ParamsText.h"

namespace {

using ovhost::DescriptorItem;
using ovhost::HostConfig;
using ovhost::HostDocument;
using ovhost::MessageBox;
using ovhost::TestHost;
using ovtest::EditorRunFixture;

// Title of every message box the module shows; each expected box below pairs it with one of the
// texts.
constexpr const char* kTitle = "Cannot Proceed";

// Takes the items by value and sets only the real field of each item whose key matches, so an
// integer item with that key keeps its integer; if no item has the key, the copy comes back
// unchanged.
std::vector<DescriptorItem> withValue(std::vector<DescriptorItem> items, DescriptorKeyID key, double v)
{
    for (DescriptorItem& item : items)
        if (item.key == key)
            item.real = v;
    return items;
}

std::vector<DescriptorItem> withBvsz(std::vector<DescriptorItem> items, double v)
{
    return withValue(std::move(items), fourcc("bvsz"), v);
}

// The action's parameters a table run starts with: the defaults but BVSZ 12.5, DT 37.5.
std::vector<DescriptorItem> startingItems()
{
    // DT is set first, then BVSZ. BVSZ starts at 12.5 rather than 37.5, so the 37.5 that the ok
    // editor writes shows up as a change in the descriptor.
    return withBvsz(withValue(ovhost::defaultParamsItems(), fourcc("dt__"), 37.5), 12.5);
}

// Order matters: the same items in a different order compare unequal. Only key, type, integer and
// real are compared, and reals must match exactly, with no tolerance.
bool sameItems(const std::vector<DescriptorItem>& a, const std::vector<DescriptorItem>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].key != b[i].key || a[i].type != b[i].type || a[i].integer != b[i].integer || a[i].real != b[i].real)
            return false;
    return true;
}

// How the install is broken after SetUp has written a good registry file and copied the program;
// prepare applies it before the host is built.
enum class Stage { Normal, NoRegistryKey, NoPathValue, EmptyPath, RelativePath, NotExecutable, NoProgram };

// One row of the table: what the editor is told to do, how the install is broken, and what the
// host must see afterwards.
struct Scenario {
    const char* name;
    const char* editor;  // OV_FAKE_EDITOR
    Stage stage;
    // Handed to HostConfig; every row that does not test a failing AdvanceState uses 0.
    int failAdvanceStateAt;  // 1: reading the input, 2: writing the output
    int escapeAtTick;        // 0: never
    // Expected return of the replay; every row but ok expects userCanceledErr, including a plain
    // cancel.
    OSErr result;
    // Box texts in the order shown, each under kTitle; every non-empty list ends with the general
    // box.
    std::vector<const char*> boxes;
    const char* traceLine;  // a whole line of the trace file
    bool editorAnswered;    // the starting parameters go back into the descriptor
};

// Googletest calls this to print a failing parameter, so the row's name appears instead of its raw
// bytes.
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

// The fixture's box constants are protected, so the table at namespace scope cannot reach them;
// these hold the same texts.
const char* const kGeneral = "Error: please report this error to Orvel Works.";
const char* const kRegistry = "Error: cannot read common runtime path registry.";
const char* const kLaunch = "Error: launch plug-in failure.";

// The rows fall into three groups: editor answers on a normal install (editorAnswered true),
// installs broken before launch (a registry or launch box, then the general box), and an
// AdvanceState failure while reading the input or writing the output. In hangEscape the editor
// sleeps 800 ms and the host presses escape at tick 3, which is traced as a crash.
const Scenario kScenarios[] = {
    {"ok", "ok", Stage::Normal, 0, 0, noErr, {}, "OA-IPC OutStatus - 0", true},
    {"cancel", "cancel", Stage::Normal, 0, 0, userCanceledErr, {}, "OA-DoStart() - User Cancelled", true},
    {"error", "error:boom", Stage::Normal, 0, 0, userCanceledErr, {kGeneral}, "OA-doStart() - boom", true},
    {"noStatus",
     "nostatus",
     Stage::Normal,
     0,
     0,
     userCanceledErr,
     {kGeneral},
     "OA-doStart() - Error: plug-in has crashed.",
     true},
    {"unknownStatus",
     "status:7",
     Stage::Normal,
     0,
     0,
     userCanceledErr,
     {kGeneral},
     "OA-doStart() - Error: unknown.",
     true},
    {"hangEscape",
     "hang:800",
     Stage::Normal,
     0,
     3,
     userCanceledErr,
     {kGeneral},
     "OA-doStart() - Error: plug-in has crashed.",
     true},
    {"guardOverwritten",
     "stomp-guard",
     Stage::Normal,
     0,
     0,
     userCanceledErr,
     {kGeneral},
     "OA-doStart() - IPC memory verify fail after processing",
     true},
    {"noRegistryKey",
     "ok",
     Stage::NoRegistryKey,
     0,
     0,
     userCanceledErr,
     {kRegistry, kGeneral},
     "OA-doStart() - Error: cannot read common runtime path registry",
     false},
    {"noPathValue",
     "ok",
     Stage::NoPathValue,
     0,
     0,
     userCanceledErr,
     {kRegistry, kGeneral},
     "OA-doStart() - Error: cannot read common runtime path registry",
     false},
    {"emptyPath",
     "ok",
     Stage::EmptyPath,
     0,
     0,
     userCanceledErr,
     {kRegistry, kGeneral},
     "OA-doStart() - Error: cannot read common runtime path registry",
     false},
    {"relativePath",
     "ok",
     Stage::RelativePath,
     0,
     0,
     userCanceledErr,
     {kRegistry, kGeneral},
     "OA-doStart() - Error: cannot read common runtime path registry",
     false},
    {"notExecutable",
     "ok",
     Stage::NotExecutable,
     0,
     0,
     userCanceledErr,
     {kLaunch, kGeneral},
     "OA-doStart() - Error: launch plug-in failure",
     false},
    {"noProgram",
     "ok",
     Stage::NoProgram,
     0,
     0,
     userCanceledErr,
     {kLaunch, kGeneral},
     "OA-doStart() - Error: launch plug-in failure",
     false},
    {"inputFails",
     "ok",
     Stage::Normal,
     1,
     0,
     userCanceledErr,
     {"Error: getInData failure", kGeneral},
     "OA-DoStart(), exception - 1",
     false},
    {"outputFails",
     "ok",
     Stage::Normal,
     2,
     0,
     userCanceledErr,
     {"Error: saveOutData failure.", kGeneral},
     "OA-DoStart(), exception - 1",
     false},
};

class EditorRunScenario : public EditorRunFixture, public ::testing::WithParamInterface<Scenario> {
protected:
    // The program path is taken from the install folder SetUp filled; useEditorFolder is not
    // called here, so it is the copied fake editor.
    void prepare(Stage stage)
    {
        const std::filesystem::path program = installFolder() / "ovbrevinor3_x64";
        switch (stage) {
        case Stage::Normal:
            break;
        case Stage::NoRegistryKey:
            // removeKey deletes the registry file and writes nothing, so the file is absent.
            writeAppPath(std::nullopt, true);
            break;
        case Stage::NoPathValue:
            // The key exists with only its "Other" value, so the key is found but the Path value
            // is not.
            writeAppPath(std::nullopt);
            break;
        case Stage::EmptyPath:
            writeAppPath("");
            break;
        case Stage::RelativePath:
            // A relative folder name; the table expects it to fail like a missing value, with the
            // registry box.
            writeAppPath("Orvel Works/Brevinor 3 editor/");
            break;
        case Stage::NotExecutable:
            // Replaces all permission bits with owner read, dropping every execute bit. The
            // registry still resolves, so the failure moves to the launch and its box.
            std::filesystem::permissions(program, std::filesystem::perms::owner_read);
            break;
        case Stage::NoProgram:
            // The registry still names the folder, but the program file in it is gone.
            std::filesystem::remove(program);
            break;
        }
    }
};

TEST_P(EditorRunScenario, AnswersAsTheTableSays)
{
    const Scenario& s = GetParam();
    // The editor inherits the environment when it is launched, so the scenario must be set before
    // the host runs.
    setScenario(s.editor);
    prepare(s.stage);

    // In field order top, left, bottom, right, this is rows 5 to 24 and columns 7 to 32 of the
    // 40-by-30 document.
    const VRect rect{5, 7, 25, 33};
    // Four planes: invertedInside changes only planes 0 to 2, so the comparison also proves the
    // fourth plane stays as it was.
    HostDocument doc = ovtest::patternDocument(40, 30, 8, 4);
    const HostDocument before = doc;
    HostConfig config;
    config.filterRect = rect;
    config.failAdvanceStateAt = s.failAdvanceStateAt;
    // Escape is returned only on the table's tick; every other tick answers none.
    config.waitKey = [&](int tick) { return tick == s.escapeAtTick ? kWaitTickEscape : kWaitTickNone; };
    {
        // The host lives in this block so that it is destroyed before the handle count at the end
        // is taken.
        TestHost host(module(), &doc, config);
        const OSErr result = host.replay(ovhost::makeDescriptor(startingItems()), plugInDialogDisplay);
        EXPECT_EQ(result, s.result);

        std::vector<MessageBox> boxes;
        for (const char* text : s.boxes)
            boxes.push_back({kTitle, text});
        EXPECT_EQ(host.messageBoxes(), boxes);
        // The appended newline makes a match end where the table's text ends, so a longer message
        // with the same start does not count.
        EXPECT_NE(trace().find(std::string(s.traceLine) + "\n"), std::string::npos) << trace();

        // A successful run inverts the first three planes inside the rectangle; any failure must
        // leave every byte of the image as it was.
        if (s.result == noErr) {
            EXPECT_EQ(doc.bytes(), ovtest::invertedInside(before, rect).bytes());
        } else {
            EXPECT_EQ(doc.bytes(), before.bytes()) << "a failed run changed the host's image";
        }

        // After success only BVSZ differs, set to 37.5 by the editor. A failed run whose editor
        // answered must hand back the starting items. Rows that fail before or around the editor
        // are not checked here.
        if (s.result == noErr) {
            EXPECT_TRUE(sameItems(host.descriptor(), withBvsz(startingItems(), 37.5)));
        } else if (s.editorAnswered) {
            EXPECT_TRUE(sameItems(host.descriptor(), startingItems())) << "the starting parameters go back to the host";
        }

        // Whatever the result, the module must leave both the parameters handle and the data slot
        // unlocked.
        EXPECT_FALSE(host.handleLocked(host.record().parameters));
        EXPECT_FALSE(host.handleLocked(reinterpret_cast<Handle>(host.dataSlot())));
        // The segments must already be gone while the host is alive; TearDown checks the same
        // again after the test.
        EXPECT_EQ(ovtest::leftoverSegments(), std::vector<std::string>{});
        expectEditorReaped(host);
    }
    EXPECT_EQ(ovhost::liveHandleCount(), handlesBefore_) << "the host's handles leaked";
}

// The row names become the test names, so each must be unique and made only of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Scenarios, EditorRunScenario, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- what the editor sees, and edge cases -----------------------------------------

class EditorRunTest : public EditorRunFixture {};

TEST_F(EditorRunTest, EditorStartsInItsFolderWithNoArgumentsAndTheRunRecord)
{
    HostDocument doc = ovtest::patternDocument(12, 9, 8, 3);
    HostConfig config;
    // Bottom 9 and right 12 cover the whole 12-wide, 9-tall document.
    config.filterRect = {0, 0, 9, 12};
    TestHost host(module(), &doc, config);
    ASSERT_EQ(host.runInteractive(), noErr);

    const auto r = report();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->at("argc"), "1");
    // The install path contains blanks ("Orvel Works"), so an exact argv0 shows the program path
    // reached the editor as one argument.
    EXPECT_EQ(r->at("argv0"), (installFolder() / "ovbrevinor3_x64").string());
    // The editor's working directory is its install folder, not the test's.
    EXPECT_EQ(r->at("cwd"), installFolder().string());
    EXPECT_EQ(r->at("showUI"), "1");
    EXPECT_EQ(r->at("width"), "12");
    EXPECT_EQ(r->at("height"), "9");
    // 12 pixels times 3 bytes is 36. The fake editor's fillerIntact checks that the remaining 12
    // bytes of each row are 0xFF.
    EXPECT_EQ(r->at("rowBytes"), "48");  // 36 bytes of pixels
    EXPECT_EQ(r->at("imageType"), "1");
    EXPECT_EQ(r->at("fillerIntact"), "1");
    EXPECT_EQ(r->at("guardIntact"), "1");
    // The fake editor prints parameters with %.17g, so a default of 0.2 appears with all its
    // binary digits.
    EXPECT_EQ(r->at("param.DTLG"), "0.20000000000000001");  // the defaults of Parameters
    expectEditorReaped(host);
}

TEST_F(EditorRunTest, ReplayWithoutDialogsHandsTheDescriptorToTheEditorAndBack)
{
    std::vector<DescriptorItem> items;
    // One item per table entry: integers cycle 0, 1, 2 by index, and floats are multiples of
    // 0.125, which are exact in binary. The %.17g text therefore parses back to an exactly equal
    // double.
    for (std::size_t i = 0; i < ov::kParamCount; ++i) {
        const ov::ParamDef& entry = ov::kParamTable[i];
        items.push_back(entry.isInt() ? DescriptorItem::ofInteger(entry.key, std::int32_t(i % 3))
                                      : DescriptorItem::ofFloat(entry.key, 0.125 * double(i + 1)));
    }
    HostDocument doc = ovtest::patternDocument(8, 8, 8, 3);
    HostConfig config;
    config.filterRect = {0, 0, 8, 8};
    TestHost host(module(), &doc, config);
    host.descriptorParameters().recordInfo = plugInDialogNone;
    // Replaying without dialogs must reach the editor as showUI 0.
    ASSERT_EQ(host.replay(ovhost::makeDescriptor(items), plugInDialogDontDisplay), noErr);

    const auto r = report();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->at("showUI"), "0");
    for (std::size_t i = 0; i < ov::kParamCount; ++i) {
        const ov::ParamDef& entry = ov::kParamTable[i];
        const double expected = entry.isInt() ? double(i % 3) : 0.125 * double(i + 1);
        EXPECT_EQ(std::stod(r->at(std::string("param.") + entry.code)), expected) << entry.code;
    }

    std::vector<DescriptorItem> after = host.descriptor();
    // The descriptor returned has exactly one item per table entry, and each one must map back to
    // an entry.
    ASSERT_EQ(after.size(), ov::kParamCount);
    for (const DescriptorItem& item : after) {
        const ov::ParamDef* entry = ov::findParamByKey(item.key);
        ASSERT_TRUE(entry);
        // The entry's index in kParamTable, found by pointer difference, recomputes the value that
        // was sent.
        const std::size_t i = std::size_t(entry - ov::kParamTable.data());
        if (entry->isInt())
            EXPECT_EQ(item.integer, std::int32_t(i % 3)) << entry->code;
        else
            EXPECT_EQ(item.real, item.key == fourcc("bvsz") ? 37.5 : 0.125 * double(i + 1)) << entry->code;
    }
    EXPECT_EQ(host.descriptorParameters().recordInfo, plugInDialogOptional);
    EXPECT_EQ(host.nullDisposals(), 0);
    expectEditorReaped(host);
}

TEST_F(EditorRunTest, AnEditorExitingWithoutStatusEndsTheWaitAtTheNextTick)
{
    setScenario("nostatus");
    HostDocument doc = ovtest::patternDocument(4, 4, 8, 3);
    HostConfig config;
    config.filterRect = {0, 0, 4, 4};
    int ticksAfterExit = 0;
    // Counts wait ticks that happen after the editor's pid shows as zombie or gone. The report
    // holds the pid as soon as it exists, because pid is added before the report is written.
    config.waitKey = [&](int) {
        const auto r = report();
        if (r && ovtest::hasEnded(std::stoi(r->at("pid"))))
            ++ticksAfterExit;
        return kWaitTickNone;
    };
    TestHost host(module(), &doc, config);
    EXPECT_EQ(host.runInteractive(), userCanceledErr);
    // Zero or one tick after the exit: the module notices the editor is gone by the next tick at
    // the latest.
    EXPECT_LE(ticksAfterExit, 1) << "the wait went on after the editor had gone";
    expectEditorReaped(host);
}

TEST_F(EditorRunTest, ProfileReachesTheEditorOnlyWhenTheHostOffersIt)
{
    std::vector<char> profile(564);
    // A byte pattern that wraps around the char range; expectedHex spells it as two lowercase
    // digits per byte, as the fake editor writes it.
    for (std::size_t i = 0; i < profile.size(); ++i)
        profile[i] = char(i * 7 + 1);
    std::string expectedHex;
    for (char c : profile) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", unsigned(std::uint8_t(c)));
        expectedHex += two;
    }

    for (bool canUse : {true, false}) {
        SCOPED_TRACE(canUse ? "with profile support" : "without profile support");
        HostDocument doc = ovtest::patternDocument(3, 2, 8, 3);
        HostConfig config;
        config.filterRect = {0, 0, 2, 3};
        config.iccProfile = profile;
        config.canUseICCProfiles = canUse;
        TestHost host(module(), &doc, config);
        ASSERT_EQ(host.runInteractive(), noErr);
        const auto r = report();
        ASSERT_TRUE(r);
        // Without profile support the record carries size 0 even though the config holds a
        // profile.
        EXPECT_EQ(r->at("iccSize"), canUse ? "564" : "0");
        // With support the segment holds 664 bytes, 100 more than the 564-byte profile; without
        // it, 16 bytes. In both cases the bytes past iccSize must be zero.
        EXPECT_EQ(r->at("profileCount"), canUse ? "664" : "16");
        // The fake editor writes "-" when there are no bytes to show.
        EXPECT_EQ(r->at("icc"), canUse ? expectedHex : "-");
        EXPECT_EQ(r->at("iccPaddingZero"), "1");
        EXPECT_FALSE(host.handleLocked(host.record().iCCprofileData));
        expectEditorReaped(host);
    }
}

TEST_F(EditorRunTest, SixteenBitsAtWidthOneKeepTheWholeHostRange)
{
    HostDocument doc(1, 4, 16, 3);
    // Samples span 0 to 32768, the host's 16-bit range; 32768 must come through without being
    // clipped.
    const std::uint32_t values[4][3] = {{0, 32768, 1}, {32767, 16384, 0}, {32768, 32768, 32768}, {7, 8, 9}};
    for (std::int32_t y = 0; y < 4; ++y)
        for (int p = 0; p < 3; ++p)
            doc.setSample(0, y, p, values[y][p]);
    HostConfig config;
    config.imageMode = plugInModeRGB48;
    // Bottom 4 and right 1 cover the whole one-pixel-wide column.
    config.filterRect = {0, 0, 4, 1};
    TestHost host(module(), &doc, config);
    ASSERT_EQ(host.runInteractive(), noErr);

    const auto r = report();
    ASSERT_TRUE(r);
    // One pixel is 6 bytes, yet each row is 16 bytes long, so the filler check covers 10 bytes per
    // row.
    EXPECT_EQ(r->at("rowBytes"), "16");
    EXPECT_EQ(r->at("imageType"), "2");
    EXPECT_EQ(r->at("fillerIntact"), "1");
    for (std::int32_t y = 0; y < 4; ++y)
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(doc.sample(0, y, p), 32768 - values[y][p]) << y << "," << p;
    expectEditorReaped(host);
}

// The same offset rectangle in 32-bit and in 16-bit coordinates, through host rows
// wider than the pixels and a fourth plane that must not move.
TEST_F(EditorRunTest, OffsetRectangleInBothCoordinateSizes)
{
    for (int bits : {8, 16}) {
        for (bool big : {true, false}) {
            SCOPED_TRACE(std::to_string(bits) + (big ? " bits, 32-bit rectangles" : " bits, 16-bit rectangles"));
            // Rows 3 to 16 and columns 11 to 29 of a 41-by-23 document, away from every edge.
            const VRect rect{3, 11, 17, 30};
            HostDocument doc = ovtest::patternDocument(41, 23, bits, 4);
            const HostDocument before = doc;
            HostConfig config;
            config.imageMode = bits == 8 ? plugInModeRGBColor : plugInModeRGB48;
            config.filterRect = rect;
            config.bigDocument = big;
            TestHost host(module(), &doc, config);
            ASSERT_EQ(host.runInteractive(), noErr);
            EXPECT_EQ(doc.bytes(), ovtest::invertedInside(before, rect).bytes());
            // The module must have asked for a padding mode and an input rate of 0x10000, which is
            // one in 16.16 fixed point.
            EXPECT_EQ(host.lastInputPadding(), plugInWantsErrorOnBoundsException);
            EXPECT_EQ(host.lastInputRate(), 0x10000);
            if (big) {
                // With 32-bit rectangles on offer, the module must say it uses them.
                EXPECT_EQ(host.record().bigDocumentData->PluginUsing32BitCoordinates, 1);
            }
            expectEditorReaped(host);
        }
    }
}

// A host that serves its own rows in place (as ovhost does with a loaded image) gets the
// same result as through padded copies; what lies behind each row's pixels stays, and a
// fourth plane, which cannot be served in place, goes through the copies.
TEST_F(EditorRunTest, RowsServedInPlaceGiveTheSameResult)
{
    for (int bits : {8, 16}) {
        for (int planes : {3, 4}) {
            SCOPED_TRACE(std::to_string(bits) + " bits, " + std::to_string(planes) + " planes");
            const VRect rect{3, 11, 17, 30};
            const HostDocument pattern = ovtest::patternDocument(41, 23, bits, planes);
            // Each host row is 13 bytes longer than its pixels, and those bytes are filled with
            // 0x5A so any write past the pixels shows.
            const std::size_t stride = pattern.rowBytes() + 13;
            std::vector<std::uint8_t> rows(stride * std::size_t(pattern.height()), 0x5A);
            for (std::int32_t y = 0; y < pattern.height(); ++y)
                std::memcpy(rows.data() + std::size_t(y) * stride, pattern.row(y), pattern.rowBytes());
            HostDocument doc = HostDocument::over(rows.data(), stride, pattern.width(), pattern.height(), bits, planes);

            HostConfig config;
            config.imageMode = bits == 8 ? plugInModeRGBColor : plugInModeRGB48;
            config.filterRect = rect;
            config.serveInPlace = true;
            TestHost host(module(), &doc, config);
            ASSERT_EQ(host.runInteractive(), noErr);

            const HostDocument expected = ovtest::invertedInside(pattern, rect);
            for (std::int32_t y = 0; y < doc.height(); ++y) {
                // Only the pixel bytes are compared with the expected image; the loop below then
                // checks that each row's 13 trailing bytes are still 0x5A.
                ASSERT_EQ(std::memcmp(doc.row(y), expected.row(y), expected.rowBytes()), 0) << "row " << y;
                for (std::size_t i = pattern.rowBytes(); i < stride; ++i)
                    ASSERT_EQ(doc.row(y)[i], 0x5A) << "row " << y;
            }
            const auto r = report();
            ASSERT_TRUE(r);
            EXPECT_EQ(r->at("fillerIntact"), "1");
            expectEditorReaped(host);
        }
    }
}

// The editor gets the host's environment with this run's qualifier, none of the host's
// descriptors, and neither its ignored signals nor its signal mask.
TEST_F(EditorRunTest, EditorInheritsOnlyTheEnvironment)
{
    // A stale qualifier in the host's environment; if the module passed it on instead of the run's
    // own, the editor would fail to open the segments and report openError.
    env_.set("OV_SHM_NS", "stale-qualifier");
    // Inherited by the editor unless the module closes it; the fake editor counts every open
    // descriptor from 3 up.
    const int leaked = ::open("/dev/null", O_RDONLY);  // no O_CLOEXEC
    ASSERT_GE(leaked, 0);
    struct sigaction ignore {
    }, oldPipe{};
    // SIGPIPE is ignored and SIGUSR1 blocked in this process; the editor must see the default
    // disposition and an empty mask.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &oldPipe);
    sigset_t usr1, oldMask;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    ::pthread_sigmask(SIG_BLOCK, &usr1, &oldMask);

    HostDocument doc = ovtest::patternDocument(2, 2, 8, 3);
    HostConfig config;
    config.filterRect = {0, 0, 2, 2};
    {
        // The host is destroyed before signals and the descriptor are restored, so the run sees
        // the changed state the whole time; the restores keep later tests unaffected.
        TestHost host(module(), &doc, config);
        EXPECT_EQ(host.runInteractive(), noErr);
        expectEditorReaped(host);
    }
    ::pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
    ::sigaction(SIGPIPE, &oldPipe, nullptr);
    ::close(leaked);

    // The report file sits in the fixture's temporary folder, so it can still be read after the
    // host is gone.
    const auto r = report();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->at("inheritedFds"), "0");
    EXPECT_EQ(r->at("sigpipeDefault"), "1");
    EXPECT_EQ(r->at("sigusr1Blocked"), "0");
    EXPECT_EQ(r->count("openError"), 0u) << "the editor did not find the run's segments";
}

// Host rows narrower than the pixels are the host's fault: nothing is read past them.
TEST_F(EditorRunTest, HostRowsNarrowerThanThePixelsFailTheInput)
{
    HostDocument doc = ovtest::patternDocument(6, 3, 8, 3);
    const HostDocument before = doc;
    HostConfig config;
    config.filterRect = {0, 0, 3, 6};
    // Each host row is one byte shorter than its 18 pixel bytes, so reading the input must fail.
    config.rowBytesShortfall = 1;
    TestHost host(module(), &doc, config);
    EXPECT_EQ(host.runInteractive(), userCanceledErr);
    const std::vector<MessageBox> boxes{{kTitle, "Error: getInData failure"}, {kTitle, kGeneralBox}};
    EXPECT_EQ(host.messageBoxes(), boxes);
    EXPECT_EQ(doc.bytes(), before.bytes());
    // The input is read before any launch, so its failure means no report file exists.
    EXPECT_FALSE(report()) << "no editor starts";
}

// A segment the system cannot hold fails with the segment's code and the general box.
TEST_F(EditorRunTest, SegmentBeyondTheSystemsMemoryFailsWithItsCode)
{
    HostConfig config;
    config.imageMode = plugInModeRGB48;
    // A million by a million 16-bit RGB pixels is about 6e12 bytes; no document is given because
    // none is read.
    config.filterRect = {0, 0, 1000000, 1000000};
    TestHost host(module(), nullptr, config);
    ASSERT_EQ(host.call(filterSelectorParameters), noErr);
    EXPECT_EQ(host.call(filterSelectorStart), userCanceledErr);
    EXPECT_EQ(host.messageBoxes(), (std::vector<MessageBox>{{kTitle, kGeneralBox}}));
    // The failing segment's code, -1000, reaches the trace.
    EXPECT_NE(trace().find("OA-DoStart(), exception - -1000\n"), std::string::npos) << trace();
    // The run fails before any input is requested.
    EXPECT_EQ(host.advanceStateCalls(), 0);
}

// Exceptions from the host's side end in the module: a box in Start, a result elsewhere.
TEST_F(EditorRunTest, ExceptionsNeverReachTheHost)
{
    HostDocument doc = ovtest::patternDocument(2, 2, 8, 3);
    HostConfig config;
    config.filterRect = {0, 0, 2, 2};
    TestHost host(module(), &doc, config);
    ASSERT_EQ(host.call(filterSelectorParameters), noErr);
    // Turned on only after Parameters has succeeded, so it is Start that meets the exception.
    host.config().throwFromHost = true;
    EXPECT_EQ(host.call(filterSelectorStart), userCanceledErr);
    // A single box: exceptions from the host do not add the general box.
    EXPECT_EQ(host.messageBoxes(), (std::vector<MessageBox>{{kTitle, "Error: C++ exception"}}));
    EXPECT_NE(trace().find("OA-DoStart(), standard C/C++ exception - host failure\n"), std::string::npos);
    EXPECT_FALSE(report()) << "no editor starts";

    // The parameters handle is disposed and cleared while throwFromHost is still set. The next
    // Parameters call must return userCanceledErr instead of letting the exception leave the
    // module.
    host.record().handleProcs->disposeProc(host.record().parameters);
    host.record().parameters = nullptr;
    EXPECT_EQ(host.call(filterSelectorParameters), userCanceledErr);
}

TEST_F(EditorRunTest, ErrorTextWithoutTerminatorIsReadWithinItsField)
{
    // The editor fills errorText to its last byte with 'x' and no terminator.
    setScenario("no-nul-error");
    HostDocument doc = ovtest::patternDocument(2, 2, 8, 3);
    HostConfig config;
    config.filterRect = {0, 0, 2, 2};
    TestHost host(module(), &doc, config);
    EXPECT_EQ(host.runInteractive(), userCanceledErr);
    // The expected line holds exactly as many x's as the field's size, then a newline, so any read
    // past the field would show up.
    std::string line = "OA-doStart() - ";
    line.append(sizeof(ShMemParams::errorText), 'x');
    line += '\n';
    EXPECT_NE(trace().find(line), std::string::npos);
    expectEditorReaped(host);
}

}  // namespace
