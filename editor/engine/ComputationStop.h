// The end of every engine computation of a run that has nobody left to serve (its host is gone):
// from then on the progress callback asks the engine to stop at its next tile, so that neither
// the final computation nor a preview runs on for nobody. The engine then reports the
// computation as cancelled.
#pragma once

namespace ov {

// From now on, for the rest of the process.
void stopComputations();
bool computationsStopped();

}  // namespace ov
