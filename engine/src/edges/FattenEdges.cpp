/*
 * Thickens an 8-bit edge plane by grey dilation. The radius comes from edgeFatten, and a
 * Gaussian-shaped element of side 2r + 1 is built for that radius. A dilation buffer sized for the
 * plane and radius is borrowed from the work planes, and then A's view is dilated into B's.
 */
#include "edges/FattenEdges.h"

#include <algorithm>

#include "frame/EngineError.h"
#include "frame/SaturatingCast.h"
#include "primitives/GreyDilation.h"
#include "primitives/PlaneView.h"
#include "utils/GaussianStructuringElement.h"

namespace ov {

int32_t fattenRadius(float edgeFatten) noexcept
{
    // For example, edgeFatten 10 gives 15.49, so r = 15, while edgeFatten 0.2 gives 0.79, which
    // truncates to 0 and is clamped up to 1.
    const int32_t r = saturatingTrunc<int32_t>(edgeFatten * 1.5f + 0.49f);
    return std::clamp(r, int32_t{1}, kMaxFattenRadius);
}

void fattenEdges(const GIMG<uint8_t>& a, GIMG<uint8_t>& b, float edgeFatten, WorkPlanes& work)
{
    const int32_t r = fattenRadius(edgeFatten);
    const SignalPtr<int32_t> element = gaussianStructuringElement(edgeFatten, 2 * r + 1, 255);
    const PlaneView<const uint8_t> src = roiView(a);
    const WorkPlanes::Lease buffer =
        work.lend(greyDilateBufferSize(src.width, src.height, r), WorkPlanes::Memory::signal);
    if (buffer.data() == nullptr)
        raiseEngineError(kNoWorkBuffer);
    greyDilate(src, roiView(b), {element.get(), r}, {buffer.data(), buffer.size()});
}

}  // namespace ov
