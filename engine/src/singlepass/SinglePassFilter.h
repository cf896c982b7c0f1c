#pragma once

#include <cstdint>

#include "ovibrevinor30.h"
#include "pipeline/FilterValues.h"
#include "pipeline/TilePipeline.h"

namespace ov {

// The arguments of ovBrevinorRGB, the older filter export that works in place on one buffer.
struct SinglePassCall {
    uint8_t* pixels;
    int32_t type;
    int32_t rowBytes;
    int32_t width;
    int32_t height;
    int32_t dec;
    AllocCallback alloc;
    FreeCallback free;
    ProgressCallback progress;
    void* user;
};

// Results of ovBrevinorRGB.
inline constexpr int32_t kSinglePassDone = 1;
inline constexpr int32_t kSinglePassCancelled = 0;
inline constexpr int32_t kSinglePassNoAccumulator = -1;
inline constexpr int32_t kSinglePassUnloadableType = -2;
inline constexpr int32_t kSinglePassUnusableCall = -3;

// Whether the call can be worked on at all (else -3): the buffer is set, width, height and
// the row byte count are set, dec is at least 1, and for the pixel types that are filtered
// (1, 3, 5, 6) a row holds width pixels.
bool isUsableSinglePassCall(const SinglePassCall& call) noexcept;

// The steps of ovBrevinorRGB, with the per-tile pipeline given. Progress goes to the callback
// with total 1000, first (100, 1000) before anything else; 0 cancels, and then the buffer is
// as it was (every path writes only after its last progress call).
// - Types other than 1, 3, 5, 6: -2, right after the first progress call.
// - Below 1920 x 1920: one pass over the region of even width and height from the top-left
//   corner (an odd last column or row keeps its values), with progress 300 before the pipeline
//   and 900 after it.
// - Otherwise: tiles planned per axis with planTiles (largest tile 1280), the k-th at
//   k x step and the last flush with the far edge, never before the image's start; each tile
//   is loaded with edge replication past the image, run through the pipeline and added to the
//   TileAccumulator, with progress after each tile in steps of max(1, 900 / tiles) from 100.
//   -1 when an accumulator cannot be allocated.
// Internal failures are thrown.
int32_t runSinglePassFilter(const SinglePassCall& call, const OvFilterValues& values, const TilePipeline& pipeline);

// The export's boundary: -3 for an unusable call (before any callback), else
// runSinglePassFilter, with an EngineError code e giving e - 1000 and any other failure
// -1000; every buffer of the call is released on every path.
int32_t filterSinglePass(const SinglePassCall& call, const OvFilterValues& values,
                         const TilePipeline& pipeline) noexcept;

}  // namespace ov
