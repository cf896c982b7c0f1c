// Undo, redo and snapshots of the main window, as one script of user actions and the state after
// each.
#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <map>

#include "support/Artifacts.h"
#include "support/ScopedTranslation.h"
#include "support/WindowBehaviourFixture.h"
#include "window/OvSlider.h"

namespace {

using WindowHistory = WindowBehaviourFixture;

// Looks the button up by object name on each call, so every check sees the live widget; the
// callers dereference the result, so each named button must exist.
QAbstractButton* button(const MyMainWindow& window, const char* name)
{
    return window.findChild<QAbstractButton*>(name);
}

// Types the value into the BVSZ slider's edit box and presses Return, the way a user commits a
// size, so the change goes through the window's own handling rather than a direct setter.
void setSize(MyMainWindow& window, const QString& text)
{
    auto* slider = window.findChild<OvSlider*>("BVSZ");
    slider->valueEdit->clear();
    QTest::keyClicks(slider->valueEdit, text);
    QTest::keyClick(slider->valueEdit, Qt::Key_Return);
}

// The Snap button's text: "Snap" before the first capture, then "Snap-" and the number.
QString snapText(int number)
{
    // For example 0 gives "Snap" and 3 gives "Snap-3"; both go through the MyMainWindow
    // translation context, so the comparison also holds under a loaded translation.
    if (number == 0)
        return QCoreApplication::translate("MyMainWindow", "Snap");
    return QCoreApplication::translate("MyMainWindow", "Snap-") + QString::number(number);
}

// One user action and the window's state right after it; the test applies rows in order, so each
// row starts from the state the previous one left.
struct ScriptRow {
    const char* action;  // "snap", "prev", "next", "undo", "redo", "original", "preview" or a BVSZ value
    QString snapText;
    // Whether the Prev, Next and Snap buttons are enabled afterwards.
    bool prev, next, snap;
    // Zero-based, while the button text counts from one: after the third capture the index is 2
    // and the text is "Snap-3".
    int snapIndex;
    double size;      // BVSZ afterwards
    bool undo, redo;  // the buttons' state afterwards
    // Only rows with this set check the engine calls; the other rows leave them unchecked.
    bool recall;      // one engine call, then one history entry
};

TEST_F(WindowHistory, FollowsTheSnapshotScript)
{
    TestImage image(160, 120);
    auto window = readyWindow(image);
    // Rows 10 and 11: after going back to index 0, setting 0.30 and capturing gives index 2 and
    // "Snap-3", so the new snapshot goes at the end instead of replacing snapshot 2.
    const ScriptRow script[] = {
        {"0.10", snapText(0), false, false, true, 0, 0.10, true, false, false},
        {"snap", snapText(1), true, false, true, 0, 0.10, true, false, false},
        // One snapshot: Prev applies it again and again.
        {"0.50", snapText(1), true, false, true, 0, 0.50, true, false, false},
        {"prev", snapText(1), true, false, true, 0, 0.10, true, false, true},
        {"prev", snapText(1), true, false, true, 0, 0.10, true, false, true},
        {"0.20", snapText(1), true, false, true, 0, 0.20, true, false, false},
        {"snap", snapText(2), true, false, true, 1, 0.20, true, false, false},
        {"prev", snapText(1), false, true, true, 0, 0.10, true, false, true},
        {"next", snapText(2), true, false, true, 1, 0.20, true, false, true},
        {"prev", snapText(1), false, true, true, 0, 0.10, true, false, true},
        // Capturing after going back appends.
        {"0.30", snapText(1), false, true, true, 0, 0.30, true, false, false},
        {"snap", snapText(3), true, false, true, 2, 0.30, true, false, false},
        {"undo", snapText(3), true, false, true, 2, 0.10, true, true, false},
        {"original", snapText(3), true, false, true, 2, 0.10, false, false, false},
        {"preview", snapText(3), true, false, true, 2, 0.10, true, true, false},
        {"redo", snapText(3), true, false, true, 2, 0.30, true, false, false},
        {"original", snapText(3), true, false, true, 2, 0.30, false, false, false},
        // A recall under the original computes and adds its entry; the original stays shown.
        {"prev", snapText(2), true, true, true, 1, 0.20, false, false, true},
    };
    // Actions not found here are read as BVSZ values and typed with setSize.
    const std::map<std::string, std::function<void()>> actions = {
        {"snap", [&] { button(*window, "snapButton")->click(); }},
        {"prev", [&] { button(*window, "prevSnapButton")->click(); }},
        {"next", [&] { button(*window, "nextSnapButton")->click(); }},
        {"undo", [&] { button(*window, "undoButton")->click(); }},
        {"redo", [&] { button(*window, "redoButton")->click(); }},
        {"original", [&] { window->originalButton->click(); }},
        {"preview", [&] { window->previewButton->click(); }},
    };
    int row = 0;
    for (const ScriptRow& step : script) {
        SCOPED_TRACE(testing::Message() << "row " << row++ << " " << step.action);
        // Cleared and re-recorded for each row, so the counts cover only this row's action.
        calls().clear();
        PushRecorder recorder(*window, calls());
        const auto found = actions.find(step.action);
        if (found != actions.end())
            found->second();
        else
            setSize(*window, step.action);
        EXPECT_EQ(button(*window, "snapButton")->text(), step.snapText);
        EXPECT_EQ(button(*window, "prevSnapButton")->isEnabled(), step.prev);
        EXPECT_EQ(button(*window, "nextSnapButton")->isEnabled(), step.next);
        EXPECT_EQ(button(*window, "snapButton")->isEnabled(), step.snap);
        EXPECT_EQ(window->snapIndex(), step.snapIndex);
        EXPECT_DOUBLE_EQ(window->currentParams.BVSZ, step.size);
        EXPECT_EQ(button(*window, "undoButton")->isEnabled(), step.undo);
        EXPECT_EQ(button(*window, "redoButton")->isEnabled(), step.redo);
        if (step.recall) {
            EXPECT_EQ(calls().size(), 1u);
            // The single engine call has already happened when the history entry is pushed, so the
            // recall computes first and records afterwards.
            EXPECT_EQ(recorder.callsAtPush, std::vector<std::size_t>{1});
        }
    }
}

// Each capture stores a distinct DT equal to its one-based number, so a recall can be identified
// by DT.
TEST_F(WindowHistory, StopsCapturingAtNinetyNineSnapshots)
{
    TestImage image(80, 60);
    auto window = readyWindow(image);
    QAbstractButton* snap = button(*window, "snapButton");
    for (int i = 1; i <= 99; ++i) {
        piParam params = window->currentParams;
        params.DT = i;
        window->setParams(params);
        snap->click();
        // Snap turns disabled on exactly the 99th capture, and not before.
        ASSERT_EQ(snap->isEnabled(), i < 99) << i;
    }
    EXPECT_EQ(window->snapshotCount(), 99);
    EXPECT_EQ(snap->text(), snapText(99));
    snap->click();              // disabled: nothing
    // The cap holds inside captureSnapshot itself, not only through the disabled button.
    window->captureSnapshot();  // nor a direct call
    EXPECT_EQ(window->snapshotCount(), 99);

    button(*window, "prevSnapButton")->click();
    // From index 98, Prev goes to index 97, which holds the 98th capture, so DT is 98 and the text
    // reads "Snap-98".
    EXPECT_EQ(window->snapIndex(), 97);
    EXPECT_EQ(window->currentParams.DT, 98.0);
    EXPECT_EQ(snap->text(), snapText(98));
    button(*window, "nextSnapButton")->click();
    EXPECT_EQ(window->currentParams.DT, 99.0);
    EXPECT_FALSE(button(*window, "nextSnapButton")->isEnabled());
}

TEST_F(WindowHistory, TheSnapButtonShowsTheWholeNumber)
{
    ScopedTranslation translation;
    TestImage image(80, 60);
    auto window = readyWindow(image);
    auto* snap = window->findChild<QToolButton*>("snapButton");
    QWidget* row = window->findChild<QWidget*>("historyBox");
    // The row has a fixed size, so the button text must fit without the row growing.
    EXPECT_EQ(row->size(), QSize(240, 44));
    for (int i = 1; i <= 99; ++i) {
        snap->click();
        // Without this the button width would still reflect the previous text when the size hint
        // is compared.
        QApplication::processEvents();  // the row lays out the new text
        ASSERT_EQ(snap->text(), snapText(i));
        // The style elides a text wider than the room the button has for it.
        ASSERT_LE(snap->sizeHint().width(), snap->width()) << snap->text().toStdString();
        // Twelve is where the text first has two digits, shown next to the three-digit end state.
        if (i == 12)
            saveScreenshot(*row, "history_row_snap_12");
    }
    saveScreenshot(*row, "history_row_snap_99");
    // The other buttons in the row must still have their full width once Snap has grown to
    // "Snap-99".
    for (const char* name : {"undoButton", "redoButton", "prevSnapButton", "nextSnapButton"}) {
        const auto* other = window->findChild<QToolButton*>(name);
        EXPECT_LE(other->sizeHint().width(), other->width()) << name;
    }
}

TEST_F(WindowHistory, DirectCallsOutsideTheListChangeNothing)
{
    TestImage image(80, 60);
    auto window = readyWindow(image);
    // With no snapshots, Prev and Next leave the index at 0.
    window->gotoPrevSnap();
    window->gotoNextSnap();
    EXPECT_EQ(window->snapIndex(), 0);
    window->captureSnapshot();
    // With one snapshot, that snapshot is the last, so Next does not move.
    window->gotoNextSnap();
    EXPECT_EQ(window->snapIndex(), 0);
    // None of these calls reaches the engine.
    EXPECT_EQ(calls().size(), 0u);
}

}  // namespace
