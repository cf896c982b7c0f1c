#include "image/MyImageData.h"

#include <QCoreApplication>

#include <algorithm>
#include <new>

#include "FilterJob.h"
#include "core/FlagScope.h"
#include "core/Trace.h"
#include "engine/ComputationStop.h"
#include "engine/EngineCallbacks.h"
#include "engine/OvImProc.h"
#include "image/OvWindowApi.h"
#include "image/PreviewGeometry.h"
#include "ovibrevinor30.h"
#include "parammap/EngineValues.h"
#include "platform/DisplayProfile.h"

int MyImageData::procImData(const piParam* params, int pixelType, int width, int height, const uchar* src,
                            int srcRowBytes, uchar* dst, int dstRowBytes, int dec, int withProgress, float /*extra*/)
{
    traceAddr("OQ-MyImageData::procImData()", kBegin);
    const OvFilterValues values = mapParams(*params, std::max(imageWidth(), imageHeight()));
    traceAddr("OQ: procInRect()-start dllproc", kStart);
    // The engine only reads the source.
    PSFilterJob job = ov::filterJob(
        {pixelType, width, height, dec}, {const_cast<uchar*>(src), srcRowBytes}, {dst, dstRowBytes},
        {memAllocProc, memFreeProc, withProgress == modeValue(ProgressDisplay::On) ? progressProc : nullptr,
         static_cast<ProgressHost*>(window())});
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
        window()->setProgressText(QCoreApplication::translate("MyImageData", "processing..."));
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
        } catch (const std::bad_alloc&) {
            endRunOutOfMemory();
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
        if (!processRegion(params, region, geometry))
            return false;
        showResult(params, region, geometry);
    }
    traceAddr("OQ-MyImageData::doProc()", kEnd);
    return true;
}

bool MyImageData::processRegion(const piParam& params, const QRect& region, const PreviewGeometry& g)
{
    uchar* input = input_.prepare(g.outHeight, g.rowBytes);
    if (!getInRectData(region, g.dec, input, g.rowBytes)) {
        traceAddr("OA:DoProc() - getInRectData", kFailure);
        endRunWithFailure(ov::fatal::kRegionCopyFailed, "getInRectData failure");
        return false;
    }
    uchar* output = previewResult().prepareOutput(g);
    const int rc = procImData(&params, pixelType(), g.outWidth, g.outHeight, input, g.rowBytes, output, g.rowBytes,
                              g.dec, modeValue(ProgressDisplay::On), 0.0f);
    // Stopped because the run is over (its host is gone): nothing to show, nothing failed.
    if (rc == OV_RESULT_CANCELLED && ov::computationsStopped())
        return false;
    if (rc != OV_RESULT_DONE) {
        endRunWithFailure(ov::fatal::engineError(rc), "Proc Engine Error");
        return false;
    }
    return true;
}

void MyImageData::showResult(const piParam& params, const QRect& region, const PreviewGeometry& g)
{
    // The conversion enlarges the output to the whole region and writes it straight into the
    // view image; the processed preview image is made of the stored output only when asked for.
    traceAddr("OQ-MyImageData::doProc(), PSImage2QImage()", kBegin);
    previewResult().keep(region, g, pixelType(), readDisplayProfile(window()->displayWidget()));
    traceAddr("OQ-MyImageData::doProc(), PSImage2QImage()", kEnd);
    resultParamsKept(params);
    makeViewImageFromResult(region, hasViewFilter());
    setNeedsUpdate(false);
    window()->showProgress(100, 100);
    emit updateView(region);
}
