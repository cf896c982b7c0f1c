// The handlers of the host's selectors other than About and Start.
// The Do* handlers follow the host's names.
#pragma once

namespace ov::plugin {

// Resets the 20 parameters to their defaults, creating the handles when missing.
void DoParameters();
// Makes sure the handles exist (resetting the parameters when they were new) and
// tells the host how much memory the run needs.
void DoPrepare();
// Requests empty rectangles, which ends the host's advance loop.
void DoContinue();
// Writes the parameters into the host's scripting descriptor.
void DoFinish();

}  // namespace ov::plugin
