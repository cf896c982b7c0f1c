// Running out of memory during a run: the reason the user reads and the message the host gets,
// written once for every place that finds memory exhausted.
#pragma once

#include <QString>

namespace ov {

// The run record's message text for a run that ran out of memory.
inline constexpr char kOutOfMemoryHostText[] =
    "unknown throw from GUI: out of memory, the image is too large for the memory available";

// "The image is too large for the memory available.", in the user's language.
QString outOfMemoryReason();

// Shows the fatal-error box of an unexpected failure (2007) with the reason as its detail, and
// gives the host's message text, with which the run then ends as with a thrown text.
QString reportOutOfMemory();

}  // namespace ov
