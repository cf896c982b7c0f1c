/*
 * A process-wide atomic flag that only ever goes from false to true.
 */
#include "engine/ComputationStop.h"

#include <atomic>

namespace ov {
namespace {

std::atomic<bool> stopped{false};

}  // namespace

void stopComputations() { stopped.store(true); }

bool computationsStopped() { return stopped.load(); }

}  // namespace ov
