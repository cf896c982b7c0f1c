// The image data's row loops spread their rows over the OpenMP threads, as the engine's do;
// below this many rows a loop stays on the calling thread, since waking the workers costs more.
#pragma once

inline constexpr int kRowsWorthThreads = 64;
