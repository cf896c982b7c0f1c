#include "app/StandaloneMode.h"

#include <QCoreApplication>
#include <QLibrary>

#include <exception>
#include <memory>
#include <new>
#include <optional>

#include "app/EditorRun.h"
#include "app/ImageFileReason.h"
#include "app/MemoryBudget.h"
#include "app/OVApp.h"
#include "core/FatalErrorBox.h"
#include "core/OutOfMemory.h"
#include "core/ThrownText.h"
#include "core/Trace.h"
#include "engine/OvImProc.h"
#include "hostrows/HostRowLayout.h"
#include "ovImageIO.h"
#include "ovbridge/ParamsTable.h"
#include "ovibrevinor30.h"

namespace ov {
namespace {

// The text of a failure thrown by the image-file library.
QString thrownText(std::exception_ptr thrown)
{
    try {
        std::rethrow_exception(thrown);
    } catch (const char* text) {
        return QString::fromUtf8(text ? text : "");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QString();
    }
}

// The library loaded from the program's folder with its three calls, and the one image it
// loaded, given back when the run ends.
class ImageIOLibrary {
public:
    ImageIOLibrary() : library_(QCoreApplication::applicationDirPath() + "/ovImageIO") {}
    ~ImageIOLibrary()
    {
        if (loaded_ && release_)
            release_(&desc_);
    }
    ImageIOLibrary(const ImageIOLibrary&) = delete;
    ImageIOLibrary& operator=(const ImageIOLibrary&) = delete;

    bool load() { return library_.load(); }
    QString errorString() const { return library_.errorString(); }
    bool resolve()
    {
        load_ = reinterpret_cast<ovImageLoadFn>(library_.resolve("ovImageLoad"));
        save_ = reinterpret_cast<ovImageSaveFn>(library_.resolve("ovImageSave"));
        release_ = reinterpret_cast<ovImageReleaseFn>(library_.resolve("ovImageRelease"));
        lastError_ = reinterpret_cast<ovImageLastErrorFn>(library_.resolve("ovImageLastError"));
        return load_ && save_;
    }
    int loadImage(const std::string& path, char** argv)
    {
        const int result = load_(path.c_str(), &desc_, argv, 0);
        loaded_ = result == 0;
        return result;
    }
    int saveImage(const std::string& path) { return save_(path.c_str(), &desc_, 0); }
    // Why the last call failed, as the library tells it (a library without the call tells nothing).
    const char* lastError(int* systemError) const
    {
        *systemError = 0;
        return lastError_ ? lastError_(systemError) : nullptr;
    }
    const ImageIODesc& desc() const { return desc_; }

private:
    QLibrary library_;
    ovImageLoadFn load_ = nullptr;
    ovImageSaveFn save_ = nullptr;
    ovImageReleaseFn release_ = nullptr;
    ovImageLastErrorFn lastError_ = nullptr;
    ImageIODesc desc_{};
    bool loaded_ = false;
};

// The library's own text for the failure of its last call, in the trace (it is English and names
// the file's inner parts, for the support); the system's error number behind it, if any.
int traceLibraryReason(const ImageIOLibrary& io)
{
    int systemError = 0;
    const char* text = io.lastError(&systemError);
    traceValue("OQ-Main() - Image IO reason", QString::fromUtf8(text ? text : ""));
    return systemError;
}

// The detail of the box for a failed save: a write-protected file says so; a file written in
// place that is partly overwritten says where the complete result is; else the system's reason
// when there is one (such as "Permission denied" or "No space left on device"), else the
// library's, in the user's language.
QString saveFailureDetail(const ImageIOLibrary& io, int result)
{
    const int systemError = traceLibraryReason(io);
    if (result == OV_IMAGEIO_ERR_PROTECTED)
        return QCoreApplication::translate("OvMain", "The file is write-protected.");
    if (result == OV_IMAGEIO_ERR_PARTIAL) {
        int ignored = 0;
        const char* kept = io.lastError(&ignored);
        return QCoreApplication::translate("OvMain", "The save stopped part way (%1) and the file is partly "
                                                     "overwritten. The complete result is kept in %2.")
            .arg(systemReason(systemError), QString::fromLocal8Bit(kept ? kept : ""));
    }
    if (systemError != 0)
        return systemReason(systemError);
    if (result == OV_IMAGEIO_ERR_CHANGED)
        return QCoreApplication::translate("OvMain", "The file was replaced, moved or removed after it was opened.");
    return imageFileReason(result);
}

// The loaded image as host rows, or nothing when the description does not describe usable rows.
std::optional<HostImage> hostImageOf(const ImageIODesc& desc)
{
    const bool eightBits = desc.bitsPerChannel == 8;
    HostImage image{desc.width, desc.height, eightBits ? desc.pixels8 : reinterpret_cast<uchar*>(desc.pixels16),
                    desc.rowBytes, eightBits ? PS_RGB8 : PS_RGB16};
    if (!image.rows || image.width <= 0 || image.height <= 0 ||
        std::int64_t(image.rowBytes) < std::int64_t(image.width) * hostBytesPerPixel(eightBits ? 8 : 16))
        return std::nullopt;
    return image;
}

// The load failure of an image that the library read but memory cannot hold.
void showTooLargeForMemory()
{
    traceAddr("OQ-Main() - Image IO image loading failed", kEnd);
    showFatalError(fatal::kImageNotLoaded, outOfMemoryReason());
}

// The display image and the window over the loaded rows: nothing when memory cannot hold them,
// which ends the run as a load failure.
std::optional<QImage> displayImageOf(const HostImage& image)
{
    const std::optional<std::uint64_t> available = availableMemoryBytes();
    if (available && displayMemoryBytes(image.width, image.height) > *available)
        return std::nullopt;
    try {
        return makeDisplayImage(image, QImage::Format_RGB32);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

// The window on the loaded image; on OK the result saved in place.
int editAndSave(OVApp& app, ImageIOLibrary& io, const std::string& path, const EditorRunHooks& hooks)
{
    const ImageIODesc& desc = io.desc();
    const std::optional<HostImage> image = hostImageOf(desc);
    if (!image) {
        showFatalError(fatal::kImageNotLoaded, QString());
        return -1;
    }
    const int iccSize = int(std::uint32_t(desc.iccSize));
    imProc->setSourceProfile(iccSize > 0 && desc.icc ? desc.icc : nullptr, iccSize);

    std::optional<QImage> display = displayImageOf(*image);
    if (!display) {
        showTooLargeForMemory();
        return -1;
    }
    std::unique_ptr<RunWindow> window;
    try {
        window = std::make_unique<RunWindow>(app, *display, *image, defaultParams());
    } catch (const std::bad_alloc&) {
        showTooLargeForMemory();
        return -1;
    }
    const WindowOutcome outcome = window->run(true, hooks);
    if (outcome.failure) {
        // A thrown text's code has shown its box already.
        if (!*outcome.failure)
            showFatalError(fatal::kUnknownGuiException, QString());
        return -1;
    }
    if (outcome.errorCode == 1)
        return 0;
    if (outcome.errorCode != 0)
        return -1;  // the engine failed: the rows may hold a partial result, which is not saved

    int saved = -1;
    try {
        saved = io.saveImage(path);
    } catch (...) {
        const QString text = thrownText(std::current_exception());
        traceAddr("OQ-Main() - Image IO image saving failed", &text);
        showFatalError(fatal::kImageNotSaved, text);
        return -1;
    }
    if (saved != 0) {
        showFatalError(fatal::kImageNotSaved, saveFailureDetail(io, saved));
        return -1;
    }
    return 0;
}

}  // namespace

int runStandaloneMode(OVApp& app, const std::string* path, char** argv, const EditorRunHooks& hooks)
{
    if (!path) {
        showFatalError(fatal::kImageNotLoaded, QString());
        return -1;
    }
    ImageIOLibrary io;
    traceAddr("OQ-Main() - Image IO start to load ovImageIO dll", kBegin);
    if (!io.load()) {
        showFatalError(fatal::kImageIoNotLoaded, io.errorString());
        return -1;
    }
    if (!io.resolve()) {
        traceAddr("OQ-Main() - Image IO module loading failed", kEnd);
        showFatalError(fatal::kImageIoExportMissing, QString());
        return -1;
    }
    int loaded = -1;
    try {
        loaded = io.loadImage(*path, argv);
    } catch (...) {
        const QString text = thrownText(std::current_exception());
        showFatalError(fatal::kImageLoadThrew, text);
        traceAddr("OQ-Main() - Image IO image loading failed", &text);
        return -1;
    }
    if (loaded == OV_IMAGEIO_ERR_MEMORY) {
        showTooLargeForMemory();
        return -1;
    }
    if (loaded != 0) {
        traceAddr("OQ-Main() - Image IO image loading failed", kEnd);
        showFatalError(fatal::kImageNotLoaded, loadFailureReason(loaded, traceLibraryReason(io)));
        return -1;
    }
    try {
        return editAndSave(app, io, *path, hooks);
    } catch (const ThrownText&) {
        return -1;  // its code has shown the fatal-error box
    } catch (const std::bad_alloc&) {
        reportOutOfMemory();
        return -1;
    } catch (...) {
        showFatalError(fatal::kUnknownGuiException, QString());
        return -1;
    }
}

}  // namespace ov
