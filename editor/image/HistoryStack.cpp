#include "image/HistoryStack.h"

#include "image/OvImageData.h"
#include "window/OvWindowApi.h"

void HistoryStack::push(const piParam& params)
{
    redoStates.clear();
    if (undoStates.size() >= kCapacity)
        undoStates.pop_front();
    undoStates.push_back(params);
}

bool HistoryStack::undo()
{
    if (undoStates.size() <= 1)
        return false;
    redoStates.push_back(undoStates.back());
    undoStates.pop_back();
    restoreCurrent();
    return true;
}

bool HistoryStack::redo()
{
    if (redoStates.empty())
        return false;
    undoStates.push_back(redoStates.back());
    redoStates.pop_back();
    restoreCurrent();
    return true;
}

int HistoryStack::status() const { return (undoStates.size() > 1 ? 1 : 0) | (redoStates.empty() ? 0 : 2); }

void HistoryStack::restoreCurrent()
{
    // A copy: events served during the preview may change the stacks.
    const piParam state = undoStates.back();
    owner->doParamChanged(&state);
    if (owner->runFailed())
        return;
    owner->window()->setParams(state);
}
