// The history row: undo and redo through the image data's parameter history, and the snapshots,
// a list of parameter sets the user captures and recalls during the run.
#include <QToolButton>

#include "window/MyMainWindow.h"
#include "window/OvImage.h"

namespace {

constexpr std::size_t kMaxSnapshots = 99;

}  // namespace

void MyMainWindow::setEnableUndoReDo(int histStatus)
{
    histStatus_ = histStatus;
    updateUndoRedoState();
}

void MyMainWindow::updateUndoRedoState()
{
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
    setParams(snapshots_[std::size_t(snapIndex_)]);
    emitParamsChanged();
    emit requestUndoRedo(modeValue(HistoryCommand::Push));
}

void MyMainWindow::gotoPrevSnap()
{
    // The buttons keep the index inside the list; a caller that ignores them changes nothing.
    const int count = int(snapshots_.size());
    if (count == 1) {
        recallSnapshot();
        return;
    }
    if (snapIndex_ < 1 || snapIndex_ >= count)
        return;
    const int old = snapIndex_;
    snapIndex_ = old - 1;
    if (old == 1)
        prevSnapButton_->setEnabled(false);
    nextSnapButton_->setEnabled(true);
    updateSnapButtonText(snapIndex_ + 1);
    recallSnapshot();
}

void MyMainWindow::gotoNextSnap()
{
    const int count = int(snapshots_.size());
    if (snapIndex_ < 0 || snapIndex_ >= count - 1)
        return;
    const int old = snapIndex_;
    snapIndex_ = old + 1;
    if (old == count - 2)
        nextSnapButton_->setEnabled(false);
    prevSnapButton_->setEnabled(true);
    updateSnapButtonText(snapIndex_ + 1);
    recallSnapshot();
}
