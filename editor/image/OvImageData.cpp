/*
 * Models the editor's image: a display-format source laid over the caller's bits, a view image
 * that the preview widget paints, the host rows the engine reads, and the stored preview. Every
 * write to the view image goes through composeView. It copies the source, and optionally processed
 * pixels, into a rectangle, and keeps two regions in step: processed_ marks pixels of the stored
 * preview's parameters and outdated_ marks pixels of earlier parameters. Until init has run,
 * srcImage_ is null and the composing methods return false. Slots from the window and the view
 * drive recomposition, preview recomputation through doParamChanged, and history; a failure sets
 * runFailed_ and hands the run to the window.
 */
#include "image/OvImageData.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

#include "core/FatalErrorBox.h"
#include "core/OutOfMemory.h"
#include "core/Trace.h"
#include "engine/OvImProc.h"
#include "image/DisplayPixelCopy.h"
#include "image/OvWindowApi.h"
#include "image/RowsWorthThreads.h"
#include "image/ThumbnailSource.h"
#include "image/UnshownImage.h"
#include "ovibrevinor30.h"

namespace {

// Bytes per ARGB32 pixel, used to step along a scanline to a rectangle's left edge.
constexpr int kDisplayPixelBytes = 4;
// The display conversion's result when it has written every pixel.
constexpr int kConversionDone = 1;

}  // namespace

// The constructor gives the history a stack at once; init replaces it with a fresh one.
OvImageData::OvImageData(OvWindowApi* window)
    : window_(window), history_(std::make_unique<HistoryStack>(static_cast<HistoryOwner*>(this)))
{}

OvImageData::~OvImageData() = default;

void OvImageData::init(int width, int height, uchar* displayBits, int displayBytesPerLine, uchar* hostRows,
                       int hostRowBytes, int pixelType)
{
    // The previous preview's rows and image belong to an earlier source, so they are dropped
    // first.
    result_.clear();
    // QImage uses displayBits in place without copying, so writes to srcImage land in the caller's
    // buffer.
    srcImage_ = std::make_unique<QImage>(displayBits, width, height, displayBytesPerLine, QImage::Format_ARGB32);
    // A display image that is never shown makes a view image that is never shown either.
    const bool unshown = isUnshownImage(displayBits);
    viewImage_ = std::make_shared<QImage>(unshown ? makeUnshownImage(width, height, QImage::Format_ARGB32)
                                                  : QImage(width, height, QImage::Format_ARGB32));
    // A null image is reported as an allocation failure.
    if (srcImage_->isNull() || viewImage_->isNull())
        throw std::bad_alloc();
    hostRows_ = hostRows;
    hostRowBytes_ = hostRowBytes;
    pixelType_ = pixelType;
    width_ = width;
    height_ = height;
    // The ROI starts as the whole image, and both regions start empty because the whole view is
    // recomposed from the source just below.
    roi_ = imageRect();
    processed_ = QRegion();
    outdated_ = QRegion();
    resultParams_.reset();
    // Composed from an unshown source, which is all zero, the unshown view image would stay
    // as it is: all zero.
    if (!unshown)
        makeViewImage(imageRect(), nullptr, false);
    // A new stack, so that undo entries from an earlier image cannot be replayed on this one.
    history_ = std::make_unique<HistoryStack>(static_cast<HistoryOwner*>(this));
}

void OvImageData::setup()
{
    // Without a source or an engine binding (imProc), nothing is converted.
    if (!srcImage_ || !imProc)
        return;
    // A stored preview whose conversion failed shows the source as it is now.
    result_.makeImage(*srcImage_);
    traceAddr("OQ-OvImageData::setup(), PS2QImage()", kBegin);
    const PSImage source{pixelType_, hostRows_, hostRowBytes_, width_, height_, 1};
    // PS2QImage writes the colour-managed host rows into srcImage's bits at scale 1. The preview
    // image above is made first, so its fallback copy takes the source from before this overwrite.
    imProc->PS2QImage(window_->displayWidget(), source, srcImage_->bits(), int(srcImage_->bytesPerLine()), width_,
                      height_, 1.0f);
    traceAddr("OQ-OvImageData::setup(), PS2QImage()", kEnd);
    makeViewImage(imageRect(), nullptr, hasViewFilter());
}

bool OvImageData::getInRectData(const QRect& rect, int dec, uchar* out, int outRowBytes) const
{
    if (!hostRows_ || dec < 1)
        return false;
    // The whole rectangle must lie inside the image. Example: a 10 x 7 rect with dec 3 gives 3
    // columns and 2 rows, read from source rows top and top+3, at columns left, left+3 and left+6.
    if (rect.left() < 0 || rect.top() < 0 || rect.right() >= width_ || rect.bottom() >= height_)
        return false;
    const int cols = rect.width() / dec;
    const int rows = rect.height() / dec;
    const std::ptrdiff_t pixelBytes = psBytesPerPixel(pixelType_);
#pragma omp parallel for schedule(static) if (rows >= kRowsWorthThreads)
    for (int i = 0; i < rows; ++i) {
        // The offset is computed in ptrdiff_t, so a large image's row offset does not overflow
        // int.
        const uchar* from = hostRows_ + std::ptrdiff_t(rect.top() + i * dec) * hostRowBytes_ + rect.left() * pixelBytes;
        uchar* to = out + std::ptrdiff_t(i) * outRowBytes;
        // With no decimation, a row's pixels are contiguous and go in one memcpy.
        if (dec == 1) {
            std::memcpy(to, from, std::size_t(cols * pixelBytes));
            continue;
        }
        for (int j = 0; j < cols; ++j)
            std::memcpy(to + j * pixelBytes, from + j * dec * pixelBytes, pixelBytes);
    }
    return true;
}

bool OvImageData::makeViewImage(const QRect& rect, const QImage* processed, bool applyFilter)
{
    return composeView(rect, processed, false, applyFilter);
}

bool OvImageData::makeViewImageFromResult(const QRect& rect, bool applyFilter)
{
    if (!srcImage_)
        return false;
    const QRect r = rect.normalized() & imageRect();
    // The direct path needs preview mode, a stored result, and a rect that already lay inside the
    // image and equals the stored region. convertOnto then writes straight into the view image,
    // and composeView only updates the regions and runs the filter.
    if (viewMode_ == ViewMode::Preview && !result_.empty() && r == result_.region() && r == rect) {
        if (result_.convertOnto(*viewImage_, r.topLeft(), *srcImage_) == kConversionDone)
            return composeView(rect, nullptr, true, applyFilter);
    }
    // Otherwise, including when the direct conversion did not finish, the stored preview image
    // (made on demand) is used in preview mode; in original mode a null image means the source
    // alone.
    return makeViewImage(rect, viewMode_ == ViewMode::Preview ? resultImage() : nullptr, applyFilter);
}

bool OvImageData::composeView(const QRect& rect, const QImage* processed, bool processedInPlace, bool applyFilter)
{
    if (!srcImage_)
        return false;
    traceAddr("OQ-OvImageData::makeViewImage()", kBegin);
    const QRect r = rect.normalized() & imageRect();
    traceValue("OQ-OvImageData::makeViewImage(), rect",
               QString("%1, %2, %3, %4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height()));
    // Only the original and preview modes compose; any other mode, or an empty clip, just traces
    // and returns true.
    const bool composes = !r.isEmpty() && (viewMode_ == ViewMode::Original || viewMode_ == ViewMode::Preview);
    const bool withProcessed = composes && viewMode_ == ViewMode::Preview && (processed || processedInPlace);
    if (composes) {
        // The rectangle is no longer outdated. It joins processed_ when processed pixels go in,
        // and leaves processed_ otherwise.
        outdated_ -= r;
        if (withProcessed)
            processed_ += r;
        else
            processed_ -= r;
    }
    if (composes && !processedInPlace) {
        // Made for exactly this rectangle; another one gets the copy limited to both images.
        const QSize processedSize = withProcessed ? r.size().boundedTo(processed->size()) : QSize();
        // The source shows where the processed image does not reach.
        if (processedSize != r.size())
            copyDisplayPixels(*srcImage_, r.topLeft(), *viewImage_, r.topLeft(), r.size());
        if (withProcessed)
            copyDisplayPixels(*processed, QPoint(0, 0), *viewImage_, r.topLeft(), processedSize);
    }
    if (composes && applyFilter) {
        // Points at r's top-left pixel. The filter runs once over the whole clipped rectangle
        // after composition.
        filterViewRect(viewImage_->scanLine(r.top()) + r.left() * kDisplayPixelBytes, int(viewImage_->bytesPerLine()),
                       r.width(), r.height());
    }
    traceAddr("OQ-OvImageData::makeViewImage()", kEnd);
    return true;
}

const QImage* OvImageData::resultImage() const { return srcImage_ ? result_.image(*srcImage_) : nullptr; }

int OvImageData::procImData(const piParam* /*params*/, int /*pixelType*/, int /*width*/, int /*height*/,
                            const uchar* /*src*/, int /*srcRowBytes*/, uchar* /*dst*/, int /*dstRowBytes*/, int /*dec*/,
                            int /*withProgress*/, float /*extra*/)
{
    // The base computes nothing; -1 is its engine result.
    return -1;
}

int OvImageData::procBufData(const piParam* params, const uchar* src, uchar* dst, int width, int height, int rowBytes,
                             int dec)
{
    // Both buffers share one row stride; progress is off and extra is 0.
    return procImData(params, pixelType_, width, height, src, rowBytes, dst, rowBytes, dec,
                      modeValue(ProgressDisplay::Off), 0.0f);
}

std::unique_ptr<QImage> OvImageData::makeScaledSrc(int factor) const
{
    if (!srcImage_)
        return nullptr;
    // Never 0 wide or high, however thin the image.
    return std::make_unique<QImage>(srcImage_->scaled(ov::thumbnailSourceSize(srcImage_->size(), factor),
                                                      Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void OvImageData::setRoi(const QRect& rect) { roi_ = rect.normalized() & imageRect(); }

void OvImageData::modeChange(const QRect& rect, int mode)
{
    // Re-selecting the current mode does nothing.
    if (mode == modeValue(viewMode_))
        return;
    viewMode_ = ViewMode(mode);
    // Shows the source first. This fails only without a source, and then nothing is emitted.
    if (!makeViewImage(rect, nullptr, hasViewFilter()))
        return;
    if (viewMode_ != ViewMode::Original) {
        // A stale stored preview is recomputed from the window's current parameters, and this
        // method returns without emitting updateView itself.
        if (needsUpdate_) {
            const piParam current = window_->currentParameters();
            doParamChanged(&current);
            return;
        }
        makeViewImageFromResult(rect, hasViewFilter());
    }
    emit updateView(rect);
}

void OvImageData::historyRequest(int cmd)
{
    // A value outside the three commands changes nothing, but the status is still emitted.
    switch (HistoryCommand(cmd)) {
    case HistoryCommand::Push:
        history_->push(window_->currentParameters());
        break;
    case HistoryCommand::Undo:
        history_->undo();
        break;
    case HistoryCommand::Redo:
        history_->redo();
        break;
    }
    emit historyStatusChange(history_->status());
}

bool OvImageData::previewHistoryState(const piParam& state)
{
    doParamChanged(&state);
    // False when the computation for the state ended the run.
    return !runFailed_;
}

void OvImageData::showHistoryState(const piParam& state) { window_->setParams(state); }

void OvImageData::requestUpdate(const QRect& rect)
{
    // A null rectangle stands for the whole image.
    const QRect r = rect.isNull() ? imageRect() : rect;
    if (!makeViewImage(r, nullptr, hasViewFilter()))
        return;
    if (viewMode_ == ViewMode::Preview) {
        // In preview mode the clipped rect becomes the in-rect and is recomputed; after a failed
        // run no update is emitted.
        inRect_ = r.normalized() & imageRect();
        const piParam current = window_->currentParameters();
        doParamChanged(&current);
        if (runFailed_)
            return;
    }
    emit updateView(r);
}

void OvImageData::setInRectDec(const QRect& rect, int dec)
{
    inRect_ = rect.normalized() & imageRect();
    dec_ = dec;
    // A pan or zoom seen in original mode makes the stored preview stale, so the next switch to
    // preview recomputes it (modeChange checks needsUpdate_).
    if (viewMode_ == ViewMode::Original)
        needsUpdate_ = true;
    composeUncoveredParts();
}

void OvImageData::composeUncoveredParts()
{
    // The original view must lose all processed pixels, current or outdated; the preview keeps the
    // current ones and loses only the outdated ones. Each uncovered rectangle of the in-rect is
    // recomposed from the source.
    const QRegion unwanted = viewMode_ == ViewMode::Original ? processed_ + outdated_ : outdated_;
    const QRegion uncovered = unwanted.intersected(inRect_);
    for (const QRect& part : uncovered)
        makeViewImage(part, nullptr, hasViewFilter());
}

void OvImageData::resultParamsKept(const piParam& params)
{
    // Compares the parameters byte by byte. Identical parameters leave the regions as they are.
    if (resultParams_ && std::memcmp(&*resultParams_, &params, sizeof params) == 0)
        return;
    // Pixels of the old parameters become outdated, and nothing yet counts as processed by the new
    // ones.
    outdated_ += processed_;
    processed_ = QRegion();
    resultParams_ = params;
}

void OvImageData::doPreviewModeChanged(const QRect& rect, int /*mode*/, int /*brightness*/)
{
    if (makeViewImageFromResult(rect, hasViewFilter()))
        emit updateView(rect);
}

void OvImageData::endRunWithFailure(const ov::FatalError& error, const QString& thrownText)
{
    // Set first: previewHistoryState and requestUpdate check it after calling doParamChanged.
    runFailed_ = true;
    showFatalError(error, QString());
    window_->failRun(thrownText);
}

void OvImageData::endRunOutOfMemory()
{
    runFailed_ = true;
    // The out-of-memory report's text is handed to the window as the thrown text.
    window_->failRun(ov::reportOutOfMemory());
}

void OvImageData::endRunWithUnknownFailure()
{
    runFailed_ = true;
    // No thrown text is passed, so the window records a failure without one.
    window_->failRun(std::nullopt);
}
