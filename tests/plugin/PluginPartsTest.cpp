// Parts of the plug-in module that need no host: the wait dialog's state machine,
// Prepare's space, the editor's location and environment.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <limits>

#include "DissolveDialog.h"
#include "EditorLocation.h"
#include "EditorProcess.h"
#include "PrepareSpace.h"
#include "TestSupport.h"

namespace {

using namespace ov::plugin;

// Stands in for the editor: the dialog asks it through Probe whether the editor answered or is
// still alive, and a test may change both fields between messages.
class FakeProbe : public DissolveDialog::Probe {
public:
    bool answered = false;
    bool alive = true;
    bool editorAnswered() override { return answered; }
    bool editorAlive() override { return alive; }
};

// One message sent after Init, with the answer it must get; an empty endCode means the dialog must
// keep running.
struct DialogCase {
    const char* name;
    bool answered;
    bool alive;
    DialogMessage message;
    bool handled;
    std::optional<int> endCode;
};

TEST(DissolveDialog, AnswersEveryMessageAsTheDialogProcedure)
{
    // The wait timer ends the dialog with kEndEditorDone once the editor answered or is gone,
    // while a timer of another id is taken and ignored; OK and Cancel end it with their own code
    // only when the third field is 0.
    const DialogCase cases[] = {
        {"timer, editor busy", false, true, {DialogEvent::Timer, kWaitTimerId}, true, std::nullopt},
        {"timer, editor answered", true, true, {DialogEvent::Timer, kWaitTimerId}, true, kEndEditorDone},
        {"timer, editor gone", false, false, {DialogEvent::Timer, kWaitTimerId}, true, kEndEditorDone},
        {"other timer", true, false, {DialogEvent::Timer, 7}, true, std::nullopt},
        {"Enter", false, true, {DialogEvent::Command, kCommandOk, 0}, true, kCommandOk},
        {"Escape", false, true, {DialogEvent::Command, kCommandCancel, 0}, true, kCommandCancel},
        {"Escape, other notification", false, true, {DialogEvent::Command, kCommandCancel, 1}, true, std::nullopt},
        {"other command", false, true, {DialogEvent::Command, 5, 0}, true, std::nullopt},
        {"other message", true, false, {DialogEvent::Other}, false, std::nullopt},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeProbe probe;
        probe.answered = c.answered;
        probe.alive = c.alive;
        DissolveDialog dialog(probe);
        // Init comes first in every case because it is what starts the timer checked on the next
        // line.
        const DialogAnswer init = dialog.DissolveProc({DialogEvent::Init});
        EXPECT_FALSE(init.handled) << "no default focus";
        EXPECT_TRUE(dialog.timerRunning());
        const DialogAnswer a = dialog.DissolveProc(c.message);
        EXPECT_EQ(a.handled, c.handled);
        EXPECT_EQ(a.endCode, c.endCode);
        // The timer stops exactly when the message ended the dialog and runs on otherwise.
        EXPECT_EQ(dialog.timerRunning(), !c.endCode.has_value());
    }
}

TEST(DissolveDialog, EndsOnceAndIgnoresWhatFollows)
{
    FakeProbe probe;
    DissolveDialog dialog(probe);
    dialog.DissolveProc({DialogEvent::Init});
    // A first tick with the editor alive and not yet answered ends nothing; only after alive turns
    // false does the next tick end it.
    EXPECT_FALSE(dialog.DissolveProc({DialogEvent::Timer, kWaitTimerId}).endCode);
    probe.alive = false;
    EXPECT_EQ(dialog.DissolveProc({DialogEvent::Timer, kWaitTimerId}).endCode, kEndEditorDone);
    EXPECT_TRUE(dialog.ended());
    // Once ended, a Cancel that would end a live dialog gives no end code.
    EXPECT_FALSE(dialog.DissolveProc({DialogEvent::Command, kCommandCancel, 0}).endCode);
}

TEST(PrepareSpace, ClampsToTheHostsFields)
{
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    // A 50 by 100 rectangle holds 5000 pixels; maxSpace is twice that, 10000, and bufferSpace five
    // times, 25000, unless the host's limit is lower, as in the 5000 case below.
    static_assert(prepareSpace({0, 0, 50, 100}, 1000000).maxSpace == 10000);
    EXPECT_EQ(prepareSpace({0, 0, 50, 100}, 1000000).bufferSpace, 25000);
    EXPECT_EQ(prepareSpace({0, 0, 50, 100}, 5000).maxSpace, 5000);
    EXPECT_EQ(prepareSpace({0, 0, 1000000, 1000000}, 1000000).imageSize, kMax);
    EXPECT_EQ(prepareSpace({0, 0, 1000000, 1000000}, 1000000).bufferSpace, kMax);
    // 30000 by 30000 is 900,000,000 pixels: twice is 1,800,000,000, below INT32_MAX, while five
    // times, 4,500,000,000, is above it.
    EXPECT_EQ(prepareSpace({0, 0, 30000, 30000}, kMax).maxSpace, 1800000000);  // 2n fits, 5n does not
    EXPECT_EQ(prepareSpace({0, 0, 30000, 30000}, kMax).bufferSpace, kMax);
    // The full int32 rectangle's width and height do not fit an int32 either; the results still
    // clamp to the largest value.
    EXPECT_EQ(prepareSpace({kMin, kMin, kMax, kMax}, kMax).maxSpace, kMax);
    EXPECT_EQ(prepareSpace({kMin, kMin, kMax, kMax}, kMax).bufferSpace, kMax);
    EXPECT_EQ(prepareSpace({10, 10, 5, 5}, 700).maxSpace, 0);  // an inverted rectangle is empty
}

TEST(EditorLocation, OnlyAbsoluteFoldersLocateTheEditor)
{
    // Empty and relative folders give no location at all.
    EXPECT_FALSE(editorLocation(""));
    EXPECT_FALSE(editorLocation("relative/folder/"));
    EXPECT_FALSE(editorLocation("./"));
    EXPECT_EQ(editorLocation("/opt/Orvel Works/bin/")->program, "/opt/Orvel Works/bin/ovbrevinor3_x64");
    // With or without a trailing slash the program is the folder, one slash, then the editor's
    // file name.
    EXPECT_EQ(editorLocation("/opt/Orvel Works/bin")->program, "/opt/Orvel Works/bin/ovbrevinor3_x64");
    EXPECT_EQ(editorLocation("/opt/Orvel Works/bin")->folder, "/opt/Orvel Works/bin");
    EXPECT_TRUE(fitsPathLimit(*editorLocation("/opt/")));
    // An absolute folder past PATH_MAX still yields a location; it is fitsPathLimit that turns it
    // down, so callers must ask it separately.
    std::string tooLong(PATH_MAX + 1, 'a');
    tooLong.front() = '/';
    EXPECT_FALSE(fitsPathLimit(*editorLocation(tooLong)));
}

TEST(EditorEnvironment, CarriesTheRunQualifierInPlaceOfTheHosts)
{
    ovtest::EnvGuard env;
    // A stale OV_SHM_NS must be replaced, not left beside the new one.
    env.set("OV_SHM_NS", "stale");
    // A name that only begins with OV_SHM_NS is another variable and must pass through as it is.
    env.set("OV_SHM_NS_OTHER", "kept");
    const std::vector<std::string> e = environmentWith("OV_SHM_NS=1000-42-7");
    EXPECT_EQ(std::count(e.begin(), e.end(), "OV_SHM_NS=1000-42-7"), 1);
    EXPECT_EQ(std::count(e.begin(), e.end(), "OV_SHM_NS=stale"), 0);
    EXPECT_EQ(std::count(e.begin(), e.end(), "OV_SHM_NS_OTHER=kept"), 1);
}

}  // namespace
