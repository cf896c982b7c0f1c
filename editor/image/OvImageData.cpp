#include "image/OvImageData.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/FatalErrorBox.h"
#include "core/Trace.h"
#include "engine/OvImProc.h"
#include "ovibrevinor30.h"
#include "window/OvWindowApi.h"

namespace {

constexpr int kDisplayPixelBytes = 4;

// Copies a size.width() x size.height() block of 32-bit pixels between two images.
void copyPixels(const QImage& from, QPoint fromAt, QImage& to, QPoint toAt, QSize size)
{
    const std::size_t rowBytes = std::size_t(size.width()) * kDisplayPixelBytes;
    for (int y = 0; y < size.height(); ++y) {
        std::memcpy(to.scanLine(toAt.y() + y) + toAt.x() * kDisplayPixelBytes,
                    from.constScanLine(fromAt.y() + y) + fromAt.x() * kDisplayPixelBytes, rowBytes);
    }
}

}  // namespace

OvImageData::OvImageData(OvWindowApi* window)
    : m_window(window), m_history(std::make_unique<HistoryStack>(this))
{
}

OvImageData::~OvImageData() = default;

void OvImageData::init(int width, int height, uchar* displayBits, int displayBytesPerLine, uchar* hostRows,
                       int hostRowBytes, int pixelType)
{
    m_resultImage.reset();
    m_srcImage = std::make_unique<QImage>(displayBits, width, height, displayBytesPerLine, QImage::Format_ARGB32);
    m_viewImage = std::make_shared<QImage>(width, height, QImage::Format_ARGB32);
    if (m_srcImage->isNull() || m_viewImage->isNull()) throw std::bad_alloc();
    m_hostRows = hostRows;
    m_hostRowBytes = hostRowBytes;
    m_pixelType = pixelType;
    m_width = width;
    m_height = height;
    m_roi = imageRect();
    makeViewImage(imageRect(), nullptr, false);
    m_history = std::make_unique<HistoryStack>(this);
}

void OvImageData::setup()
{
    if (!m_srcImage || !imProc) return;
    traceAddr("OQ-OvImageData::setup(), PS2QImage()", kBegin);
    const PSImage source{m_pixelType, m_hostRows, m_hostRowBytes, m_width, m_height, 1};
    imProc->PS2QImage(m_window->displayWidget(), source, m_srcImage->bits(), int(m_srcImage->bytesPerLine()), m_width,
                      m_height, 1.0f);
    traceAddr("OQ-OvImageData::setup(), PS2QImage()", kEnd);
    makeViewImage(imageRect(), nullptr, hasViewFilter());
}

bool OvImageData::getInRectData(const QRect& rect, int dec, uchar* out, int outRowBytes) const
{
    if (!m_hostRows || dec < 1) return false;
    if (rect.left() < 0 || rect.top() < 0 || rect.right() >= m_width || rect.bottom() >= m_height) return false;
    const int cols = rect.width() / dec;
    const int rows = rect.height() / dec;
    const std::ptrdiff_t pixelBytes = m_pixelType == PS_RGB16 ? 6 : 3;
    for (int i = 0; i < rows; ++i) {
        const uchar* from = m_hostRows + std::ptrdiff_t(rect.top() + i * dec) * m_hostRowBytes + rect.left() * pixelBytes;
        uchar* to = out + std::ptrdiff_t(i) * outRowBytes;
        if (dec == 1) {
            std::memcpy(to, from, std::size_t(cols * pixelBytes));
            continue;
        }
        for (int j = 0; j < cols; ++j) std::memcpy(to + j * pixelBytes, from + j * dec * pixelBytes, pixelBytes);
    }
    return true;
}

bool OvImageData::makeViewImage(const QRect& rect, const QImage* processed, bool applyFilter)
{
    if (!m_srcImage) return false;
    traceAddr("OQ-OvImageData::makeViewImage()", kBegin);
    const QRect r = rect.normalized() & imageRect();
    traceValue("OQ-OvImageData::makeViewImage(), rect",
               QString("%1, %2, %3, %4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height()));
    const bool composes = !r.isEmpty() && (m_viewMode == 0 || m_viewMode == 1);
    if (composes) {
        copyPixels(*m_srcImage, r.topLeft(), *m_viewImage, r.topLeft(), r.size());
        if (m_viewMode == 1 && processed) {
            // Made for exactly this rectangle; another one gets the copy limited to both images.
            const QSize size = r.size().boundedTo(processed->size());
            copyPixels(*processed, QPoint(0, 0), *m_viewImage, r.topLeft(), size);
        }
        if (applyFilter) {
            filterViewRect(m_viewImage->scanLine(r.top()) + r.left() * kDisplayPixelBytes,
                           int(m_viewImage->bytesPerLine()), r.width(), r.height());
        }
    }
    traceAddr("OQ-OvImageData::makeViewImage()", kEnd);
    return true;
}

int OvImageData::procImData(const piParam* params, int pixelType, int width, int height, const uchar* src,
                            int srcRowBytes, uchar* dst, int dstRowBytes, int dec, int withProgress, float extra)
{
    return -1;
}

int OvImageData::procBufData(const piParam* params, const uchar* src, uchar* dst, int width, int height, int rowBytes,
                             int dec)
{
    return procImData(params, m_pixelType, width, height, src, rowBytes, dst, rowBytes, dec, 0, 0.0f);
}

std::unique_ptr<QImage> OvImageData::makeScaledSrc(int factor) const
{
    if (!m_srcImage) return nullptr;
    const int f = std::max(1, factor);
    return std::make_unique<QImage>(
        m_srcImage->scaled(m_width / f, m_height / f, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void OvImageData::setRoi(const QRect& rect)
{
    m_roi = rect.normalized() & imageRect();
}

void OvImageData::modeChange(const QRect& rect, int mode)
{
    if (mode == m_viewMode) return;
    m_viewMode = mode;
    if (!makeViewImage(rect, nullptr, hasViewFilter())) return;
    if (mode != 0) {
        if (m_needsUpdate) {
            const piParam current = m_window->currentParameters();
            doParamChanged(&current);
            return;
        }
        makeViewImage(rect, m_resultImage.get(), hasViewFilter());
    }
    emit updateView(rect);
}

void OvImageData::historyRequest(int cmd)
{
    switch (cmd) {
    case 1:
        m_history->push(m_window->currentParameters());
        break;
    case 2:
        m_history->undo();
        break;
    case 3:
        m_history->redo();
        break;
    default:
        break;
    }
    emit historyStatusChange(m_history->status());
}

void OvImageData::requestUpdate(const QRect& rect)
{
    const QRect r = rect.isNull() ? imageRect() : rect;
    if (!makeViewImage(r, nullptr, hasViewFilter())) return;
    if (m_viewMode == 1) {
        m_inRect = r.normalized() & imageRect();
        const piParam current = m_window->currentParameters();
        doParamChanged(&current);
        if (m_runFailed) return;
    }
    emit updateView(r);
}

void OvImageData::setInRectDec(const QRect& rect, int dec)
{
    m_inRect = rect.normalized() & imageRect();
    m_dec = dec;
    if (m_viewMode == 0) m_needsUpdate = true;
}

void OvImageData::doPreviewModeChanged(const QRect& rect, int mode, int brightness)
{
    if (makeViewImage(rect, m_resultImage.get(), hasViewFilter())) emit updateView(rect);
}

void OvImageData::endRunWithFailure(int code, const QString& title, const QString& thrownText)
{
    m_runFailed = true;
    showFatalError(code, title, QString());
    m_window->failRun(thrownText);
}

void OvImageData::endRunWithUnknownFailure()
{
    m_runFailed = true;
    m_window->failRun(std::nullopt);
}
