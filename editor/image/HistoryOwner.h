// What the parameter history needs of its owner: the preview of a state it restores, then the
// state shown in the window. The image data implements it; tests implement it with a fake.
#pragma once

#include "ovbridge/PiParam.h"

class HistoryOwner {
public:
    virtual ~HistoryOwner() = default;

    // Recomputes the preview for state (the image data's doParamChanged). False when the run has
    // ended with a failure: the window is then left as it is.
    virtual bool previewHistoryState(const piParam& state) = 0;

    // Gives state to the window as its current parameters, emitting nothing (the window's
    // setParams), so that no new history entry is made.
    virtual void showHistoryState(const piParam& state) = 0;
};
