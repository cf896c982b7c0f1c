#include "image/MyImageData.h"

#include <algorithm>
#include <new>
#include <vector>

#include "FilterJob.h"
#include "core/FlagScope.h"
#include "core/Trace.h"
#include "engine/EngineCallbacks.h"
#include "engine/OvImProc.h"
#include "image/EngineValues.h"
#include "image/PreviewGeometry.h"
#include "ovibrevinor30.h"
#include "window/OvWindowApi.h"

namespace {

// A buffer of rows + 1 rows (the engine may read one row past the last).
std::vector<uchar> rowBuffer(const PreviewGeometry& g)
{
    return std::vector<uchar>(std::size_t(g.outHeight + 1) * std::size_t(g.rowBytes));
}

}  // namespace

int MyImageData::procImData(const piParam* params, int pixelType, int width, int height, const uchar* src,
                            int srcRowBytes, uchar* dst, int dstRowBytes, int dec, int withProgress, float /*extra*/)
{
    traceAddr("OQ-MyImageData::procImData()", kBegin);
    const OvFilterValues values = mapParams(*params, std::max(imageWidth(), imageHeight()));
    traceAddr("OQ: procInRect()-start dllproc", kStart);
    // The engine only reads the source.
    PSFilterJob job = ov::filterJob(
        {pixelType, width, height, dec}, {const_cast<uchar*>(src), srcRowBytes}, {dst, dstRowBytes},
        {memAllocProc, memFreeProc, withProgress == modeValue(ProgressDisplay::On) ? progressProc : nullptr, window()});
    const int rc = imProc ? imProc->filter(job, values) : OV_RESULT_FAILURE;
    traceValue("OQ-MyImageData::procImData() - end, rc", rc);
    return rc;
}

void MyImageData::doParamChanged(const piParam* params)
{
    // A copy: events served during the computation may change what params points to.
    piParam current = *params;
    for (;;) {
        if (runFailed())
            return;  // the run is over
        traceAddr("OQ-MyImageData::doProc()", kBegin);
        window()->setProgressText("processing...");
        if (busy()) {
            traceAddr("OQ-MyImageData::doProc(), end", kReentryBlocked);
            rerunWanted_ = true;
            return;
        }
        rerunWanted_ = false;
        bool done = false;
        try {
            ov::FlagScope busyScope(busyFlag());
            done = computePreview(current);
        } catch (...) {
            endRunWithUnknownFailure();
        }
        if (!done || !rerunWanted_)
            return;
        current = window()->currentParameters();
    }
}

bool MyImageData::computePreview(const piParam& params)
{
    // The region and decimation of this computation; a request served meanwhile may change the
    // members, and then computes again afterwards.
    const QRect region = inRect();
    const PreviewGeometry geometry =
        previewGeometry(region.width(), region.height(), imageWidth(), imageHeight(), dec(), pixelType());
    if (!geometry.empty()) {
        std::vector<uchar> result = rowBuffer(geometry);
        if (!processRegion(params, region, geometry, result))
            return false;
        showResult(region, geometry, result);
    }
    traceAddr("OQ-MyImageData::doProc()", kEnd);
    return true;
}

bool MyImageData::processRegion(const piParam& params, const QRect& region, const PreviewGeometry& g,
                                std::vector<uchar>& result)
{
    std::vector<uchar> input = rowBuffer(g);
    if (!getInRectData(region, g.dec, input.data(), g.rowBytes)) {
        traceAddr("OA:DoProc() - getInRectData", kFailure);
        endRunWithFailure(ov::fatal::kRegionCopyFailed, "getInRectData failure");
        return false;
    }
    const int rc = procImData(&params, pixelType(), g.outWidth, g.outHeight, input.data(), g.rowBytes, result.data(),
                              g.rowBytes, g.dec, modeValue(ProgressDisplay::On), 0.0f);
    if (rc != OV_RESULT_DONE) {
        endRunWithFailure(ov::fatal::engineError(rc), "Proc Engine Error");
        return false;
    }
    return true;
}

void MyImageData::showResult(const QRect& region, const PreviewGeometry& g, std::vector<uchar>& result)
{
    // The source first: an enlarged output covers only dec * ow x dec * oh of the region.
    auto shown = std::make_unique<QImage>(srcImage()->copy(region));
    if (shown->isNull())
        throw std::bad_alloc();
    traceAddr("OQ-MyImageData::doProc(), PSImage2QImage()", kBegin);
    const PSImage output{pixelType(), result.data(), g.rowBytes, g.outWidth, g.outHeight, 1};
    if (imProc) {
        imProc->PS2QImage(window()->displayWidget(), output, shown->bits(), int(shown->bytesPerLine()), g.width,
                          g.height, g.scale);
    }
    traceAddr("OQ-MyImageData::doProc(), PSImage2QImage()", kEnd);
    setResultImage(std::move(shown));
    makeViewImage(region, resultImage(), hasViewFilter());
    setNeedsUpdate(false);
    window()->showProgress(100, 100);
    emit updateView(region);
}
