/*
 * Computes luminance as the weighted sum 0.299 R + 0.587 G + 0.114 B. The products are accumulated
 * into the output plane, with one borrowed temporary plane for the G and B terms.
 */
#include "detail/Luminance.h"

#include "primitives/PlaneArithmetic.h"
#include "primitives/PlaneView.h"

namespace ov {

void computeLuminance(const GIMG<float>& r, const GIMG<float>& g, const GIMG<float>& b, GIMG<float>& lum,
                      WorkPlanes& work)
{
    const PlaneView<float> sum = roiView(lum);
    WorkPlane<float> term(work, sum.width, sum.height);
    // The R product is written straight into lum, so lum needs no prior clearing.
    multiplyC(roiView(r), 0.299f, sum);
    multiplyC(roiView(g), 0.587f, roiView(term));
    addPlane(roiView(term), sum);
    multiplyC(roiView(b), 0.114f, roiView(term));
    addPlane(roiView(term), sum);
}

void computeLuminance(const GIMG<float>& r, const GIMG<float>& g, const GIMG<float>& b, GIMG<float>& lum)
{
    WorkPlanes work;
    computeLuminance(r, g, b, lum, work);
}

}  // namespace ov
