// The image data the main window creates: runs the engine for previews, for OK and for preset
// thumbnails.
#pragma once

#include "image/HostRowBuffer.h"
#include "image/OvImageData.h"

struct PreviewGeometry;

class MyImageData : public OvImageData {
    Q_OBJECT

public:
    using OvImageData::OvImageData;

    // One run of the engine's filter export: the 18 values mapped from params for this image's
    // larger side, the editor's allocator and release callbacks, the progress callback when
    // withProgress is ProgressDisplay::On, the window as the callbacks' user pointer.
    int procImData(const piParam* params, int pixelType, int width, int height, const uchar* src, int srcRowBytes,
                   uchar* dst, int dstRowBytes, int dec, int withProgress, float extra) override;

public slots:
    // The preview computation of the in-rect at its decimation. A request that comes while one
    // runs (from events served by the progress display) is dropped and makes one more
    // computation, with the window's latest parameters and in-rect, once the running one ends.
    void doParamChanged(const piParam* params) override;

private:
    // One preview computation; false when it ended the run with a failure.
    bool computePreview(const piParam& params);
    // Runs the engine on the region into the stored preview's next rows; false when it ended the
    // run with a failure.
    bool processRegion(const piParam& params, const QRect& region, const PreviewGeometry& geometry);
    // Stores the engine's output for params as the preview and composes it into the view image.
    void showResult(const piParam& params, const QRect& region, const PreviewGeometry& geometry);

    bool rerunWanted_ = false;
    HostRowBuffer input_;  // the region's pixels at the decimation, kept for the next preview
};
