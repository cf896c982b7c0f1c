// Undo and redo over whole parameter sets. The image data owns the stack and serves the window's
// history requests through it (OvImageData::historyRequest); the stack reaches its owner only
// through HistoryOwner.
#pragma once

#include <cstddef>
#include <deque>

#include "image/HistoryOwner.h"
#include "ovbridge/PiParam.h"

class HistoryStack {
public:
    static constexpr std::size_t kCapacity = 1000;

    explicit HistoryStack(HistoryOwner* owner) : owner_(owner) {}

    // Records the window's current parameters as the newest state and forgets every redo state.
    // At the capacity the oldest state goes, so the newest one is always the current set.
    void push(const piParam& params);
    // Goes back one state: computes its preview, then gives it to the window. False (and nothing
    // changes) when there is no earlier state.
    bool undo();
    // Goes forward one state, as undo does. False when there is nothing to redo.
    bool redo();

    // The HistoryStatus bits: CanUndo when an earlier state exists, CanRedo when a state to redo
    // exists.
    int status() const;

    std::size_t undoCount() const { return undoStates_.size(); }
    std::size_t redoCount() const { return redoStates_.size(); }

private:
    // Computes the preview of the new current state, then shows it in the window.
    void restoreCurrent();

    std::deque<piParam> undoStates_;  // the last one is the current parameter set
    std::deque<piParam> redoStates_;  // the last one is restored by the next redo
    HistoryOwner* owner_;
};
