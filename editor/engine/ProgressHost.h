// What the engine's progress callback needs of the main window: its progress display.
//
// The main window implements it (as part of OvWindowApi); the image data hands it to the engine
// as the job's user pointer when a run shows progress. Every call comes on the GUI thread.
#pragma once

class ProgressHost {
public:
    virtual ~ProgressHost() = default;

    // Starts, advances or ends a progress run (ends it when done >= total). May process pending
    // events other than user input, so the image data's slots can be called from inside it.
    virtual void showProgress(int done, int total) = 0;
};
