/*
 * Keeps parameter states in two deques, and the undo deque ends with the current state. Only undo
 * and redo call back into the owner.
 */
#include "image/HistoryStack.h"

#include "image/EditorModes.h"

void HistoryStack::push(const piParam& params)
{
    redoStates_.clear();
    if (undoStates_.size() >= kCapacity)
        undoStates_.pop_front();
    undoStates_.push_back(params);
}

bool HistoryStack::undo()
{
    // The last undo state is the current one, so a single state cannot be undone.
    if (undoStates_.size() <= 1)
        return false;
    redoStates_.push_back(undoStates_.back());
    undoStates_.pop_back();
    restoreCurrent();
    return true;
}

bool HistoryStack::redo()
{
    if (redoStates_.empty())
        return false;
    undoStates_.push_back(redoStates_.back());
    redoStates_.pop_back();
    restoreCurrent();
    return true;
}

int HistoryStack::status() const
{
    return (undoStates_.size() > 1 ? modeValue(HistoryStatus::CanUndo) : 0) |
           (redoStates_.empty() ? 0 : modeValue(HistoryStatus::CanRedo));
}

void HistoryStack::restoreCurrent()
{
    // A copy: events served during the preview may change the stacks.
    const piParam state = undoStates_.back();
    // If the preview ended the run with a failure, the window keeps its parameters while the
    // stacks have already moved.
    if (!owner_->previewHistoryState(state))
        return;
    owner_->showHistoryState(state);
}
