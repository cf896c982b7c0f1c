/*
 * Acts as the host while a filter plug-in runs. A TestHost fills a FilterRecord with callbacks and
 * settings from its config, calls the plug-in's entry point with each selector, and moves pixels
 * between the rectangles the plug-in asks for and a HostDocument. The callbacks are plain function
 * pointers, so HostProcs reaches the host through the file-level current pointer, and only one
 * TestHost may exist at a time. advanceState hands out the document's own rows or padded copies; a
 * copied output stays pending until commitOutput writes it back, either on the next advanceState
 * or after a successful start or continue.
 */
#include "testhost/TestHost.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "hostapi/MemoryHandles.h"

namespace ovhost {
namespace {

// Set by the constructor and cleared by the destructor; callbacks that find it null skip their
// bookkeeping or report failure.
TestHost* current = nullptr;

// A rectangle is empty when either extent is zero or negative, and an empty request is served as
// no data.
bool isEmpty(const VRect& r) { return r.bottom <= r.top || r.right <= r.left; }

VRect widened(const Rect16& r) { return {r.top, r.left, r.bottom, r.right}; }

Rect16 truncated(const VRect& r)
{
    // The 16-bit record field holds coordinates only in int16_t range; bigDocument_ keeps the full
    // 32-bit rectangle.
    return {std::int16_t(r.top), std::int16_t(r.left), std::int16_t(r.bottom), std::int16_t(r.right)};
}

bool inside(const VRect& r, const VRect& bounds)
{
    // Edges may touch: a rectangle equal to bounds counts as inside.
    return r.top >= bounds.top && r.left >= bounds.left && r.bottom <= bounds.bottom && r.right <= bounds.right;
}

}  // namespace

// The host's procedures: plain C function pointers that reach the one TestHost.
struct HostProcs {
    static void throwIfAsked()
    {
        // With throwFromHost set, advanceState and newHandle throw instead of doing their work.
        if (current && current->config_.throwFromHost)
            throw std::runtime_error("host failure");
    }
    static OSErr advanceState()
    {
        throwIfAsked();
        return current ? current->advanceState() : kBadRequest;
    }

    static Handle newHandle(std::int32_t size)
    {
        throwIfAsked();
        // With failNewHandle set, every allocation returns null.
        if (current && current->config_.failNewHandle)
            return nullptr;
        return memoryHandleProcs()->newProc(size);
    }
    static void disposeHandle(Handle h)
    {
        if (!current)
            return memoryHandleProcs()->disposeProc(h);
        // Null disposals are counted and still passed on to the memory procs.
        if (!h)
            ++current->nullDisposals_;
        // A disposed handle stops counting as locked, so a later handle at the same address starts
        // unlocked.
        std::erase(current->lockedHandles_, h);
        memoryHandleProcs()->disposeProc(h);
    }
    static char* lockHandle(Handle h, bool moveHigh)
    {
        char* p = memoryHandleProcs()->lockProc(h, moveHigh);
        // A handle is listed once however often it is locked, to match the single unlock below.
        if (p && current && !current->handleLocked(h))
            current->lockedHandles_.push_back(h);
        return p;
    }
    // A flag, not a count: the plug-in unlocks handles it never locked.
    static void unlockHandle(Handle h)
    {
        memoryHandleProcs()->unlockProc(h);
        if (current)
            std::erase(current->lockedHandles_, h);
    }
    static std::int32_t handleSize(Handle h) { return memoryHandleProcs()->getSizeProc(h); }

    static OSErr browse(const char* url)
    {
        if (!current)
            return -1;
        current->browseUrl(url);
        return noErr;
    }
    static const FileListSuite* fileListSuite()
    {
        // One suite object serves the whole process, so every acquire returns the same pointer.
        static const FileListSuite suite{browse};
        return &suite;
    }
    static std::int32_t acquireSuite(const char* name, std::int32_t version, const void** suite)
    {
        // Only the file-list suite at its one version is offered, and only when the config enables
        // it; a refused acquire leaves *suite unchanged and counts nothing.
        if (!current || !current->config_.fileListSuite || !name || std::strcmp(name, kFileListSuiteName) != 0 ||
            version != kFileListSuiteVersion)
            return -1;
        *suite = fileListSuite();
        ++current->acquired_;
        return 0;
    }
    static std::int32_t releaseSuite(const char*, std::int32_t)
    {
        // released_ rises on every release, whatever suite is named.
        if (current)
            ++current->released_;
        return 0;
    }

    static void messageBox(void* ctx, const char* title, const char* text)
    {
        // ctx is the TestHost the constructor stored first in ui_.
        auto* host = static_cast<TestHost*>(ctx);
        host->boxes_.push_back({title ? title : "", text ? text : ""});
        if (host->config_.echoMessages)
            std::fprintf(stderr, "%s: %s\n", title ? title : "", text ? text : "");
    }
    static int waitTick(void* ctx)
    {
        auto* host = static_cast<TestHost*>(ctx);
        ++host->waitTicks_;
        // waitKey gets the tick count, starting at 1, and picks the key; with no waitKey every
        // tick reports kWaitTickNone.
        return host->config_.waitKey ? host->config_.waitKey(host->waitTicks_) : kWaitTickNone;
    }
    static int about(void* ctx, const char*, const char*)
    {
        return static_cast<TestHost*>(ctx)->config_.aboutClicksLink ? 1 : 0;
    }
};

TestHost::TestHost(const PluginModule& module, HostDocument* document, HostConfig config)
    : module_(module), document_(document), config_(std::move(config))
{
    if (current)
        throw std::logic_error("one TestHost at a time");
    current = this;

    handleProcs_ = {HostProcs::newHandle, HostProcs::disposeHandle, HostProcs::lockHandle, HostProcs::unlockHandle,
                    HostProcs::handleSize};
    basic_ = {HostProcs::acquireSuite, HostProcs::releaseSuite};
    ui_ = {this, HostProcs::messageBox, HostProcs::waitTick, HostProcs::about};
    // The descriptor parameters start with no descriptor and use the memory descriptor readers and
    // writers.
    descParams_ = {plugInDialogDisplay, plugInDialogOptional, nullptr, memoryWriteDescriptorProcs(),
                   memoryReadDescriptorProcs()};
    // The 32-bit filter rectangle is kept in full; record_.filterRect gets the truncated copy.
    bigDocument_.filterRect32 = config_.filterRect;

    record_.maxSpace = config_.maxSpace;
    record_.imageMode = config_.imageMode;
    record_.filterRect = truncated(config_.filterRect);
    record_.advanceState = HostProcs::advanceState;
    record_.handleProcs = &handleProcs_;
    record_.platformData = &platform_;
    record_.descriptorParameters = &descParams_;
    // Optional parts of the record stay null unless the config asks for them.
    record_.sSPBasic = config_.basicSuite ? &basic_ : nullptr;
    record_.bigDocumentData = config_.bigDocument ? &bigDocument_ : nullptr;
    record_.supportsPadding = config_.supportsPadding;
    record_.samplingSupport = config_.samplingSupport;
    record_.canUseICCProfiles = config_.canUseICCProfiles;
    if (!config_.iccProfile.empty()) {
        // The profile is copied into a handle that the TestHost owns and frees in its destructor.
        record_.iCCprofileData = newHandleWithBytes(config_.iccProfile);
        record_.iCCprofileSize = std::int32_t(config_.iccProfile.size());
    }
    record_.hostUi = config_.hostUi ? &ui_ : nullptr;
    // The about selector gets its own block, built from the same platform data, basic suite and
    // host UI.
    about_ = {&platform_, record_.sSPBasic, record_.hostUi};
}

TestHost::~TestHost()
{
    // Frees the parameters, whatever handle the plug-in left in dataSlot_, the descriptor and the
    // profile copy.
    HandleProcs* procs = memoryHandleProcs();
    procs->disposeProc(record_.parameters);
    procs->disposeProc(reinterpret_cast<Handle>(dataSlot_));
    procs->disposeProc(descParams_.descriptor);
    procs->disposeProc(record_.iCCprofileData);
    current = nullptr;
}

void TestHost::browseUrl(const char* url) { urls_.emplace_back(url ? url : ""); }

OSErr TestHost::call(std::int16_t selector)
{
    std::int16_t result = noErr;
    // Only the about selector gets the about block; every other selector gets the filter record.
    void* block = selector == filterSelectorAbout ? static_cast<void*>(&about_) : static_cast<void*>(&record_);
    module_.entry()(selector, block, &dataSlot_, &result);
    // After start or continue, output still pending from the last advanceState is committed on
    // success; otherwise discardOutput runs.
    if (selector == filterSelectorStart || selector == filterSelectorContinue) {
        if (result == noErr)
            commitOutput();
        else
            discardOutput();
    }
    return result;
}

OSErr TestHost::runInteractive(bool withAbout)
{
    // An error from about or parameters stops the run before prepare.
    if (withAbout)
        if (const OSErr r = call(filterSelectorAbout))
            return r;
    if (const OSErr r = call(filterSelectorParameters))
        return r;
    return prepareAndRun();
}

OSErr TestHost::replay(Handle descriptor, std::int16_t playInfo)
{
    setDescriptor(descriptor, playInfo);
    return prepareAndRun();
}

OSErr TestHost::prepareAndRun()
{
    for (std::int16_t selector : {filterSelectorPrepare, filterSelectorStart})
        if (const OSErr r = call(selector))
            return r;
    // Continue runs while any of the in, out or mask rectangles is non-empty, at most 100 times,
    // so a plug-in that never clears them still reaches finish.
    for (int i = 0; i < 100 && rectanglesRequested(); ++i)
        if (const OSErr r = call(filterSelectorContinue))
            return r;
    return call(filterSelectorFinish);
}

void TestHost::setDescriptor(Handle descriptor, std::int16_t playInfo)
{
    // The old descriptor is freed unless it is the same handle, and the host then owns the new
    // one.
    if (descParams_.descriptor != descriptor)
        memoryHandleProcs()->disposeProc(descParams_.descriptor);
    descParams_.descriptor = descriptor;
    descParams_.playInfo = playInfo;
}

std::vector<DescriptorItem> TestHost::descriptor() const { return descriptorItems(descParams_.descriptor); }

bool TestHost::parameters(piParam& params) const
{
    const std::vector<char> bytes = handleBytes(record_.parameters);
    // A handle whose size differs from piParam leaves params unchanged and returns false.
    if (bytes.size() != sizeof params)
        return false;
    std::memcpy(&params, bytes.data(), sizeof params);
    return true;
}

void TestHost::setParameters(const piParam& params)
{
    HandleProcs* procs = memoryHandleProcs();
    // Made on first use; after that the existing handle is overwritten.
    if (!record_.parameters)
        record_.parameters = procs->newProc(sizeof params);
    std::memcpy(procs->lockProc(record_.parameters, true), &params, sizeof params);
    procs->unlockProc(record_.parameters);
}

bool TestHost::handleLocked(Handle h) const
{
    return std::find(lockedHandles_.begin(), lockedHandles_.end(), h) != lockedHandles_.end();
}

VRect TestHost::requested(Rect16 FilterRecord::*narrow, VRect BigDocumentData::*wide) const
{
    // A plug-in that sets PluginUsing32BitCoordinates is read through the 32-bit rectangles;
    // otherwise the 16-bit record fields are widened.
    if (record_.bigDocumentData && record_.bigDocumentData->PluginUsing32BitCoordinates)
        return record_.bigDocumentData->*wide;
    return widened(record_.*narrow);
}

bool TestHost::rectanglesRequested() const
{
    return !isEmpty(requested(&FilterRecord::inRect, &BigDocumentData::inRect32)) ||
           !isEmpty(requested(&FilterRecord::outRect, &BigDocumentData::outRect32)) ||
           !isEmpty(requested(&FilterRecord::maskRect, &BigDocumentData::maskRect32));
}

bool TestHost::servable(const VRect& r, std::int16_t lo, std::int16_t hi) const
{
    if (isEmpty(r))
        return true;
    // A non-empty request is served only with a document, inside the filter rectangle, with 0 <=
    // lo <= hi below the plane count: lo 0 and hi 2 fit a three-plane document.
    return document_ && inside(r, config_.filterRect) && lo >= 0 && lo <= hi && hi < document_->planes();
}

void TestHost::serve(const VRect& r, std::int16_t lo, std::int16_t hi, std::vector<std::uint8_t>& buffer,
                     std::int32_t& rowBytes) const
{
    if (isEmpty(r)) {
        buffer.clear();
        rowBytes = 0;
        return;
    }
    const std::size_t width = std::size_t(r.right - r.left);
    const std::size_t height = std::size_t(r.bottom - r.top);
    const std::size_t bps = std::size_t(document_->bytesPerSample());
    const std::size_t planes = std::size_t(hi - lo + 1);
    // Rows hold only the requested planes, interleaved, plus kRowPadding bytes: 10 pixels of
    // planes 1 to 3 at one byte per sample give 30 + kRowPadding bytes a row.
    const std::size_t stride = width * planes * bps + kRowPadding;
    // The padding keeps kPaddingByte.
    buffer.assign(stride * height, kPaddingByte);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* src = document_->row(r.top + std::int32_t(y));
        std::uint8_t* dst = buffer.data() + y * stride;
        for (std::size_t x = 0; x < width; ++x) {
            // Document rows interleave all planes, so rectangle pixel x starts at (left + x) times
            // the plane count samples, and adding lo reaches the first requested plane.
            const std::size_t pixel = (std::size_t(r.left) + x) * std::size_t(document_->planes());
            std::memcpy(dst + x * planes * bps, src + (pixel + std::size_t(lo)) * bps, planes * bps);
        }
    }
    // A faulty host reports fewer bytes than a row's pixels.
    rowBytes = config_.rowBytesShortfall > 0 ? std::int32_t(stride - kRowPadding) - config_.rowBytesShortfall
                                             : std::int32_t(stride);
}

OSErr TestHost::advanceState()
{
    ++advanceCalls_;
    // The plug-in's padding and rate are recorded first, even when this call then fails.
    lastInputPadding_ = record_.inputPadding;
    lastInputRate_ = record_.inputRate;
    // failAdvanceStateAt names the call, counting from 1, that fails.
    if (config_.failAdvanceStateAt == advanceCalls_)
        return kAdvanceStateFailure;
    // The previous call's output goes back to the document before the buffers are refilled.
    commitOutput();

    const VRect in = requested(&FilterRecord::inRect, &BigDocumentData::inRect32);
    const VRect out = requested(&FilterRecord::outRect, &BigDocumentData::outRect32);
    // Nothing is handed out unless both requests can be served.
    if (!servable(in, record_.inLoPlane, record_.inHiPlane) || !servable(out, record_.outLoPlane, record_.outHiPlane))
        return kBadRequest;

    // Served in place, the plug-in reads the document's own rows at the document stride.
    if (std::uint8_t* rows = inPlace(in, record_.inLoPlane, record_.inHiPlane)) {
        record_.inData = rows;
        record_.inRowBytes = std::int32_t(document_->stride());
    } else {
        serve(in, record_.inLoPlane, record_.inHiPlane, inBuffer_, record_.inRowBytes);
        record_.inData = inBuffer_.empty() ? nullptr : inBuffer_.data();
    }
    // Output served in place is written straight into the document, so nothing is left pending.
    if (std::uint8_t* rows = inPlace(out, record_.outLoPlane, record_.outHiPlane)) {
        record_.outData = rows;
        record_.outRowBytes = std::int32_t(document_->stride());
        return noErr;
    }
    serve(out, record_.outLoPlane, record_.outHiPlane, outBuffer_, record_.outRowBytes);
    record_.outData = outBuffer_.empty() ? nullptr : outBuffer_.data();
    // Only a non-empty copied output is kept for commitOutput.
    if (!isEmpty(out))
        pendingOut_ = {out, record_.outLoPlane, record_.outHiPlane};
    return noErr;
}

std::uint8_t* TestHost::inPlace(const VRect& r, std::int16_t lo, std::int16_t hi) const
{
    // Serving in place needs the config flag, a non-empty rectangle, every plane from 0 to the
    // last, a stride that fits int32_t rowBytes, and no rowBytes shortfall.
    if (!config_.serveInPlace || isEmpty(r) || lo != 0 || hi != document_->planes() - 1 ||
        document_->stride() > std::size_t(std::numeric_limits<std::int32_t>::max()) || config_.rowBytesShortfall > 0)
        return nullptr;
    const std::size_t pixel = std::size_t(r.left) * std::size_t(document_->planes());
    // Points at the rectangle's top-left pixel; later rows follow at the document stride.
    return document_->row(r.top) + pixel * std::size_t(document_->bytesPerSample());
}

void TestHost::commitOutput()
{
    // Taken and cleared first, so each output is written back once however often this runs.
    const PendingOutput pending = pendingOut_;
    pendingOut_ = {};
    if (isEmpty(pending.rect) || pending.hi < pending.lo || !document_)
        return;
    const VRect& r = pending.rect;
    const std::size_t width = std::size_t(r.right - r.left);
    const std::size_t bps = std::size_t(document_->bytesPerSample());
    const std::size_t planes = std::size_t(pending.hi - pending.lo + 1);
    // Uses the same stride serve used for outBuffer_, so rows are read where the plug-in found
    // them.
    const std::size_t stride = width * planes * bps + kRowPadding;
    for (std::int32_t y = r.top; y < r.bottom; ++y) {
        const std::uint8_t* src = outBuffer_.data() + std::size_t(y - r.top) * stride;
        std::uint8_t* dst = document_->row(y);
        for (std::size_t x = 0; x < width; ++x) {
            const std::size_t pixel = (std::size_t(r.left) + x) * std::size_t(document_->planes());
            // Reverses serve's copy: each pixel's planes return to plane lo onward in the
            // document's interleaved row.
            std::memcpy(dst + (pixel + std::size_t(pending.lo)) * bps, src + x * planes * bps, planes * bps);
        }
    }
}

}  // namespace ovhost
