// The editor's model of the image: the displayable source, the composed view image that the
// preview widget paints, the host-format source rows, the region the preview shows with its
// decimation, the last processed preview and the parameter history.
//
// Everything runs on the GUI thread, synchronously, inside the slot that asked for it. A failure
// never leaves a slot as an exception: the slot shows the fatal-error box and ends the run
// through OvWindowApi::failRun, after which every further preview request is ignored.
//
// MyImageData supplies the two operations that call the engine (the preview computation and the
// engine run); this base class computes nothing.
//
// The main window wires it with direct connections:
//   window paramsChanged(piParam*)   -> doParamChanged     window requestUndoRedo(int) -> historyRequest
//   window requestUpdate(rect)       -> requestUpdate      window modeChange(rect, int) -> modeChange
//   image view viewRectChanged       -> setInRectDec       image view setRoi            -> setRoi
//   image view smallMouseMovement    -> setNeedsUpd
//   updateView(rect)                 -> image view updateView
//   historyStatusChange(int)         -> window setEnableUndoReDo
// and keeps the view image alive (sharedViewImage) until the views and the presets panel that
// paint it are gone.
#pragma once

#include <QImage>
#include <QObject>
#include <QRect>
#include <QRegion>

#include <memory>
#include <optional>

#include "core/FatalError.h"
#include "image/EditorModes.h"
#include "image/HistoryOwner.h"
#include "image/HistoryStack.h"
#include "image/PreviewResult.h"
#include "ovbridge/PiParam.h"
#include "ovibrevinor30.h"

class OvWindowApi;

class OvImageData : public QObject, private HistoryOwner {
    Q_OBJECT

public:
    // The window must outlive the image data.
    explicit OvImageData(OvWindowApi* window);
    ~OvImageData() override;

    // Called once: lays srcImage over the display bits (32-bit ARGB, owned by the caller, which
    // keeps them alive), creates the view image, keeps the host rows (PS_RGB8 or PS_RGB16) and
    // composes the whole view from the source.
    void init(int width, int height, uchar* displayBits, int displayBytesPerLine, uchar* hostRows, int hostRowBytes,
              int pixelType);

    // Colour-manages the whole host source into srcImage for the window's monitor, then composes
    // the whole view again from it.
    void setup();

    // Copies the top-left pixel of every dec x dec block of rect from the host rows into out
    // (rows outRowBytes apart). False for a rectangle outside the image or a dec below 1.
    bool getInRectData(const QRect& rect, int dec, uchar* out, int outRowBytes) const;

    // Composes rect (clipped to the image) into the view image: the source in view mode 0; the
    // source and then the processed image over it in view mode 1. False without a source.
    bool makeViewImage(const QRect& rect, const QImage* processed, bool applyFilter);

    virtual bool isReady() const { return true; }

    // One engine run over caller buffers; returns the engine's result (this base: -1).
    // withProgress ProgressDisplay::On drives the window's progress display; extra is not read.
    virtual int procImData(const piParam* params, int pixelType, int width, int height, const uchar* src,
                           int srcRowBytes, uchar* dst, int dstRowBytes, int dec, int withProgress, float extra);

    // procImData with this image's pixel type, one row stride for both buffers, no progress.
    virtual int procBufData(const piParam* params, const uchar* src, uchar* dst, int width, int height, int rowBytes,
                            int dec);

    // The source reduced to fit (width div factor) x (height div factor), aspect ratio kept,
    // smoothly filtered, and never below 1 x 1. Null without a source.
    virtual std::unique_ptr<QImage> makeScaledSrc(int factor) const;

    // A hook that may change a freshly composed rectangle of the view image; none here.
    virtual bool hasViewFilter() const { return false; }
    virtual void filterViewRect(uchar* /*pixels*/, int /*bytesPerLine*/, int /*width*/, int /*height*/) {}

    OvWindowApi* window() const { return window_; }
    QImage* srcImage() const { return srcImage_.get(); }
    QImage* viewImage() const { return viewImage_.get(); }
    // The view image, for an owner that must keep it alive after the image data is gone (the
    // window, whose views and presets panel paint it and are deleted after the image data).
    std::shared_ptr<QImage> sharedViewImage() const { return viewImage_; }
    // The last processed preview of the in-rect, converted for display; made from the stored
    // engine output when first asked for after a computation. Null before the first one.
    const QImage* resultImage() const;
    int pixelType() const { return pixelType_; }
    QRect imageRect() const { return QRect(0, 0, width_, height_); }
    QRect roi() const { return roi_; }
    QRect inRect() const { return inRect_; }
    int dec() const { return dec_; }
    int viewMode() const { return modeValue(viewMode_); }
    bool needsUpdate() const { return needsUpdate_; }
    bool busy() const { return busy_; }
    // The run has ended with a failure (the box was shown, the window told).
    bool runFailed() const { return runFailed_; }
    const HistoryStack& history() const { return *history_; }

signals:
    void updateView(const QRect& rect);
    void historyStatusChange(int histStatus);

public slots:
    void setRoi(const QRect& rect);
    // Switches between the source (ViewMode::Original) and the preview (ViewMode::Preview) and shows
    // rect accordingly.
    virtual void modeChange(const QRect& rect, int mode);
    // A computation command; does nothing, since every preview is computed where its cause arrives
    // (doParamChanged for new parameters, requestUpdate for a new region), so no command is needed.
    void compute(int /*cmd*/) {}
    // A HistoryCommand: push the window's current parameters, undo or redo; always emits
    // historyStatusChange with the HistoryStatus bits.
    void historyRequest(int cmd);
    // Recomposes rect (a null rectangle: the whole image); in view mode 1 recomputes it.
    void requestUpdate(const QRect& rect);
    // The preview computation (this base: nothing).
    virtual void doParamChanged(const piParam* /*params*/) {}
    void setInRectDec(const QRect& rect, int dec);
    // Composes rect with the filter hook and emits updateView when that succeeded; mode and
    // brightness are not used: the view mode is switched by modeChange alone.
    void doPreviewModeChanged(const QRect& rect, int mode, int brightness);
    // Marks the stored preview as still good (a click-sized pan re-uses it).
    void setNeedsUpd() { needsUpdate_ = false; }

protected:
    // Shows the fatal-error box, then ends the run through the window with the thrown text.
    void endRunWithFailure(const ov::FatalError& error, const QString& thrownText);
    // Ends the run through the window with a failure that has no text (main shows its box).
    void endRunWithUnknownFailure();
    // Ends the run as out of memory: the box with its reason, the host's message as the thrown text.
    void endRunOutOfMemory();

    int imageWidth() const { return width_; }
    int imageHeight() const { return height_; }
    PreviewResult& previewResult() { return result_; }
    // Composes rect like makeViewImage with the stored preview as the processed image, converting
    // it straight into the view image when it was made for exactly this rectangle.
    bool makeViewImageFromResult(const QRect& rect, bool applyFilter);
    // The stored preview is now one of params: processed pixels of other parameters that the view
    // image still holds are outdated from here on.
    void resultParamsKept(const piParam& params);
    void setNeedsUpdate(bool stale) { needsUpdate_ = stale; }
    bool& busyFlag() { return busy_; }

private:
    // HistoryOwner: doParamChanged for the state (true unless the run has failed), then the
    // window's setParams.
    bool previewHistoryState(const piParam& state) override;
    void showHistoryState(const piParam& state) override;

    // The frame of makeViewImage (trace lines, clipping, filter hook); processedInPlace: the view
    // image already holds the processed pixels of the whole rectangle.
    bool composeView(const QRect& rect, const QImage* processed, bool processedInPlace, bool applyFilter);
    // Shows the source wherever the in-rect holds processed pixels that the current view does not
    // show: any in the original view, those of earlier parameters in the preview. A pan or zoom
    // uncovers such parts of the view image, which the view paints at once, before any new preview.
    void composeUncoveredParts();

    OvWindowApi* window_;
    std::unique_ptr<QImage> srcImage_;  // over the caller's display bits
    uchar* hostRows_ = nullptr;
    int hostRowBytes_ = 0;
    int pixelType_ = PS_RGB8;
    int width_ = 0;
    int height_ = 0;
    QRect roi_;
    ViewMode viewMode_ = ViewMode::Preview;
    std::shared_ptr<QImage> viewImage_;
    PreviewResult result_;
    bool needsUpdate_ = true;
    bool busy_ = false;
    bool runFailed_ = false;
    QRect inRect_;
    int dec_ = 1;
    // Where the view image holds processed pixels: of the stored preview's parameters, and of
    // earlier ones. Everywhere else it holds the source.
    QRegion processed_;
    QRegion outdated_;
    std::optional<piParam> resultParams_;
    std::unique_ptr<HistoryStack> history_;
};
