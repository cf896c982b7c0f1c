// The history row, built and run here: undo and redo through the image data's parameter history,
// and the snapshots, a list of parameter sets the user captures and recalls during the run.
#include <QGroupBox>
#include <QHBoxLayout>
#include <QToolButton>

#include "window/MyMainWindow.h"
#include "window/OvImage.h"
#include "window/WindowWidgets.h"

using windowwidgets::named;
using windowwidgets::pointFont;

namespace {

// captureSnapshot stops at this count and disables the Snap button when it is reached, so the
// button's text never grows past two digits.
constexpr std::size_t kMaxSnapshots = 99;

}  // namespace

void MyMainWindow::setupHistoryBox()
{
    historyBox_ = named(new QGroupBox(this), "historyBox");
    historyBox_->setFixedSize(240, 44);
    auto* row = new QHBoxLayout(historyBox_);
    row->setContentsMargins(0, 0, 0, 0);
    // Five texts under their icons in 240 pixels: at 7 points (the size of the preset panel's
    // buttons) and side by side, each with the width its text needs, "Snap-99" and the Japanese
    // texts fit whole.
    row->setSpacing(0);
    const QFont small = pointFont(font(), 7);

    // The button member is bound by reference, so the loop below stores each new button straight
    // into undoButton_, redoButton_ and the rest. connectHistoryRow relies on those pointers, so
    // it must run after this.
    struct HistoryButton {
        QToolButton*& button;
        const char* name;
        QString text;
        const char* icon;
        QString toolTip;
        const char* shortcut;  // none when empty
    };
    const HistoryButton buttons[] = {
        {undoButton_, "undoButton", tr("Undo"), ":/resources/undo.png", tr("(Ctrl-Z) Undo"), "Ctrl+Z"},
        {redoButton_, "redoButton", tr("Redo"), ":/resources/redo.png", tr("(Ctrl-Shift-Z) Redo"), "Ctrl+Shift+Z"},
        {snapButton_, "snapButton", tr("Snap"), ":/resources/camera.png",
         tr("(S) Capture a snapshot of the current settings."), ""},
        {prevSnapButton_, "prevSnapButton", tr("Prev"), ":/resources/camera_undo.png",
         tr("(Ctrl-Shift-P) Recall previous snapshot."), "Ctrl+Shift+P"},
        {nextSnapButton_, "nextSnapButton", tr("Next"), ":/resources/camera_redo.png",
         tr("(Ctrl-Shift-N) Recall next snapshot."), "Ctrl+Shift+N"},
    };
    for (const HistoryButton& entry : buttons) {
        QToolButton* button = named(new QToolButton(this), entry.name);
        button->installEventFilter(this);
        button->setText(entry.text);
        button->setIcon(QIcon(entry.icon));
        button->setIconSize(QSize(20, 16));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        button->setFont(small);
        button->setToolTip(entry.toolTip);
        // An empty shortcut string, as Snap has, leaves the button without a shortcut.
        if (*entry.shortcut)
            button->setShortcut(QKeySequence(entry.shortcut));
        row->addWidget(button);
        entry.button = button;
    }
    // No snapshot exists yet, so there is nothing to recall until captureSnapshot runs.
    prevSnapButton_->setEnabled(false);
    nextSnapButton_->setEnabled(false);
}

void MyMainWindow::connectHistoryRow()
{
    connect(undoButton_, &QToolButton::clicked, this, &MyMainWindow::undoToolButtonClicked);
    connect(redoButton_, &QToolButton::clicked, this, &MyMainWindow::redoToolButtonClicked);
    connect(snapButton_, &QToolButton::clicked, this, &MyMainWindow::captureSnapshot);
    connect(prevSnapButton_, &QToolButton::clicked, this, &MyMainWindow::gotoPrevSnap);
    connect(nextSnapButton_, &QToolButton::clicked, this, &MyMainWindow::gotoNextSnap);
}

void MyMainWindow::setEnableUndoReDo(int histStatus)
{
    // The status is kept rather than only applied, so updateUndoRedoState can restore the buttons
    // when the view switches back from the original.
    histStatus_ = histStatus;
    updateUndoRedoState();
}

void MyMainWindow::updateUndoRedoState()
{
    // The tool mode chosen by the user stays in toolMode_ and is handed back to the preview here,
    // so showing the original does not lose it.
    if (previewActive_) {
        undoButton_->setEnabled(histStatus_ & modeValue(HistoryStatus::CanUndo));
        redoButton_->setEnabled(histStatus_ & modeValue(HistoryStatus::CanRedo));
        previewImage_->toolMode = toolMode_;
    } else {
        // The original shows: nothing to undo there, and only the hand tool.
        undoButton_->setEnabled(false);
        redoButton_->setEnabled(false);
        previewImage_->toolMode = OvImage::HandTool;
    }
}

void MyMainWindow::undoToolButtonClicked() { emit requestUndoRedo(modeValue(HistoryCommand::Undo)); }

void MyMainWindow::redoToolButtonClicked() { emit requestUndoRedo(modeValue(HistoryCommand::Redo)); }

void MyMainWindow::updateSnapButtonText(int number) { snapButton_->setText(tr("Snap-") + QString::number(number)); }

// Example: the first capture gives count 1, index 0, text "Snap-1", Prev enabled (it recalls that
// single snapshot) and Next disabled. Each new snapshot becomes the last one, so Next is always
// off after a capture.
void MyMainWindow::captureSnapshot()
{
    if (snapshots_.size() >= kMaxSnapshots)
        return;
    snapshots_.push_back(currentParams);
    const int count = int(snapshots_.size());
    if (snapshots_.size() == kMaxSnapshots)
        snapButton_->setEnabled(false);
    snapIndex_ = count - 1;
    updateSnapButtonText(count);
    prevSnapButton_->setEnabled(snapIndex_ > 0 || count == 1);
    nextSnapButton_->setEnabled(false);
}

void MyMainWindow::recallSnapshot()
{
    // The parameters must be set before emitParamsChanged, which reads currentParams. The history
    // push comes last so that the entry records the recalled set.
    setParams(snapshots_[std::size_t(snapIndex_)]);
    emitParamsChanged();
    emit requestUndoRedo(modeValue(HistoryCommand::Push));
}

void MyMainWindow::gotoPrevSnap()
{
    // The buttons keep the index inside the list; a caller that ignores them changes nothing.
    const int count = int(snapshots_.size());
    // With one snapshot, Prev recalls it without moving the index, which is why captureSnapshot
    // enables Prev when count is 1.
    if (count == 1) {
        recallSnapshot();
        return;
    }
    if (snapIndex_ < 1 || snapIndex_ >= count)
        return;
    const int old = snapIndex_;
    snapIndex_ = old - 1;
    // Example with three snapshots: index 1 becomes 0 and the text shows "Snap-1". Prev turns off
    // because nothing lies before index 0, and Next turns on because index 1 now lies ahead.
    if (old == 1)
        prevSnapButton_->setEnabled(false);
    nextSnapButton_->setEnabled(true);
    updateSnapButtonText(snapIndex_ + 1);
    recallSnapshot();
}

void MyMainWindow::gotoNextSnap()
{
    const int count = int(snapshots_.size());
    // The index must leave room for one more entry; at the last snapshot this returns without a
    // recall.
    if (snapIndex_ < 0 || snapIndex_ >= count - 1)
        return;
    const int old = snapIndex_;
    snapIndex_ = old + 1;
    // Example with count 3: index 1 becomes 2, the last one. Next turns off and the text reads
    // "Snap-3".
    if (old == count - 2)
        nextSnapButton_->setEnabled(false);
    prevSnapButton_->setEnabled(true);
    updateSnapButtonText(snapIndex_ + 1);
    recallSnapshot();
}
