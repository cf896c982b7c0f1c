#pragma once

#include "ovibrevinor30.h"

namespace ov {

// Whether ovBrevinorRGB2 can work on the job at all (otherwise its result is -3). Checked
// before anything is allocated or called back: the job and both buffers exist, width, height
// and both row byte counts are set, dec is at least 1. Width and height must be positive, and
// for the filtered pixel types (1 and 3) each row byte count must hold a whole row. Other
// pixel types pass here with any non-zero row byte count; the tiling refuses them (-1).
bool isUsableFilterJob(const PSFilterJob* job) noexcept;

}  // namespace ov
