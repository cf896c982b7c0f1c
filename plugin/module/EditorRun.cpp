/*
 * Runs the editor for the Start selector. EditorRun creates the parameter, image and profile
 * shared-memory segments and fills them from the host's filter record. It then spawns the editor
 * with the run's qualifier in its environment and waits in a dialog. Afterwards it copies the
 * edited pixels and parameters back, or reports the status the editor left. Failures throw
 * PluginFailure(kRunFailed), often after fail has shown a specific box; DoStart catches it. The
 * segments are optionals owned by EditorRun, so any throw destroys them along with gIPCProc.
 */
#include "EditorRun.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>

#include "EditorLocation.h"
#include "EditorProcess.h"
#include "ErrorMessage.h"
#include "FilterRects.h"
#include "HostHandles.h"
#include "HostPixels.h"
#include "ImageMode.h"
#include "PluginCall.h"
#include "PluginFailure.h"
#include "Selectors.h"
#include "WaitDialog.h"
#include "ovbridge/RunRecord.h"
#include "ovbridge/ScriptParams.h"
#include "ovbridge/SharedMemSegment.h"
#include "ovbridge/StaleSegments.h"
#include "ovbridge/TraceFile.h"

namespace ov::plugin {
namespace {

using ParamSegment = SharedMemSegment<ShMemParams>;
using ByteSegment = SharedMemSegment<std::uint8_t>;

// The code of a failed run, raised after a failure has shown its own box or traced its
// cause; the general box follows.
constexpr int kRunFailed = 1;

// Shows the specific cause (ShowErrorMessage also sets userCanceledErr) before throwing, so the
// user sees it ahead of DoStart's general box.
[[noreturn]] void fail(const char* text)
{
    ShowErrorMessage(text);
    throw PluginFailure(kRunFailed);
}

// A host handle locked for the scope of the object.
class LockedHostHandle {
public:
    // Locks on construction and unlocks in the destructor, so the bytes stay readable through the
    // memcpy and are released on any throw; a failed lock throws bad_alloc, which DoStart reports
    // as a C++ exception.
    LockedHostHandle(const HandleProcs& procs, Handle h) : procs_(procs), handle_(h)
    {
        bytes_ = procs.lockProc(h, true);
        if (!bytes_)
            throw std::bad_alloc();
    }
    ~LockedHostHandle() { procs_.unlockProc(handle_); }
    LockedHostHandle(const LockedHostHandle&) = delete;
    LockedHostHandle& operator=(const LockedHostHandle&) = delete;
    const char* bytes() const { return bytes_; }

private:
    const HandleProcs& procs_;
    Handle handle_;
    const char* bytes_;
};

// One run of the editor, from creating the segments to taking the result back or
// reporting why there is none. Every segment it created is destroyed with it, and the
// editor's launch record with them.
class EditorRun {
public:
    // run_ is a fresh qualifier for each run, passed to every segment and into the editor's
    // environment.
    explicit EditorRun(bool showUI) : run_(ShmRunQualifier::newRun()), showUI_(showUI) {}
    // Resets gIPCProc so the IPCProc destructor reaps the editor or hands it to the abandoned
    // list; the segment members are destroyed after this body.
    ~EditorRun() { gIPCProc.reset(); }
    EditorRun(const EditorRun&) = delete;
    EditorRun& operator=(const EditorRun&) = delete;

    void execute()
    {
        // Runs whose host was killed before their editor took over leave their objects behind;
        // nothing else ever removes them.
        removeStaleSegments();
        // The order matters: createParamSegment sets rowBytes_ and height_, which size the image
        // segment, and createProfileSegment writes iccSize through record_.
        createParamSegment();
        createImageSegment();
        createProfileSegment();
        const EditorLocation editor = locateEditor();
        launchEditor(editor);
        waitForEditor();
        // OutStatus starts as STATUS_PENDING, so an editor that ended without writing a status
        // reads as pending, which reportUnfinished traces as a crash.
        const std::uint8_t status = readOutStatus(*record_);
        TraceInt("OA-IPC OutStatus", status);
        if (status == STATUS_OK)
            takeResult();
        else
            reportUnfinished(status);
    }

private:
    void createParamSegment()
    {
        // segmentCall turns the segment's int failures into PluginFailure; the segment holds one
        // ShMemParams record.
        segmentCall([&] { params_.emplace(kParamSegmentName, run_, 1); });
        record_ = params_->getShmData();
        if (!record_)
            fail("Error: cannot create paramsShMem.");

        filterRect_ = GetFilterRect();
        const RectSize size = rectSize(filterRect_);
        const std::int32_t imageType = hostImageType();
        const std::int64_t rowBytes = rowBytesFor(size.width, bytesPerPixel(imageType));
        // The row size is computed in 64 bits, and any row over INT32_MAX bytes fails here rather
        // than being truncated by the cast into the record's int32 field.
        if (rowBytes > std::numeric_limits<std::int32_t>::max())
            fail("Error: cannot create rgbShMem.");
        rowBytes_ = std::size_t(rowBytes);
        height_ = std::size_t(size.height);

        ShMemParams& r = *record_;
        // The editor edits this copy of the host's parameters; takeResult copies it back.
        r.params = *gCall.params;
        r.showUI = showUI_ ? 1 : 0;
        r.OutStatus = STATUS_PENDING;
        // Cleared so that, on STATUS_ERROR, the text read later is only what the editor wrote.
        setErrorText(r, "");
        r.width = size.width;
        r.height = size.height;
        r.imageType = imageType;
        r.rowBytes = std::int32_t(rowBytes_);
    }

    void createImageSegment()
    {
        segmentCall([&] {
            // Sized from rowBytes_ and height_, which createParamSegment set.
            image_.emplace(kImageSegmentName, run_, imageSegmentCount(std::int64_t(rowBytes_), std::int64_t(height_)));
        });
        std::uint8_t* rows = image_->getShmData();
        if (!rows)
            fail("Error: cannot create rgbShMem.");
        // Each row's pixels and the 0xFF behind them are written in one pass.
        if (!getInData(filterRect_, imageRows(), rows))
            fail("Error: getInData failure");
    }

    void createProfileSegment()
    {
        const FilterRecord& record = filterRecord();
        // A profile counts only when the host allows profiles and gives a handle with a positive
        // size. Otherwise, or without handle procedures, a segment of profileSegmentCount(0) is
        // still created with iccSize 0. So every successful run has a profile segment.
        const bool hasProfile = record.canUseICCProfiles && record.iCCprofileData && record.iCCprofileSize > 0;
        if (!hasProfile || !record.handleProcs) {
            segmentCall([&] { profile_.emplace(kProfileSegmentName, run_, profileSegmentCount(0)); });
            record_->iccSize = 0;
            return;
        }
        const HandleProcs& procs = *record.handleProcs;
        // When the host can report the handle's size, a handle smaller than iCCprofileSize throws
        // before memcpy could read past it; without getSizeProc the check is skipped.
        if (procs.getSizeProc && procs.getSizeProc(record.iCCprofileData) < record.iCCprofileSize)
            throw std::length_error("the profile handle is smaller than the profile");
        const LockedHostHandle profile(procs, record.iCCprofileData);
        segmentCall([&] { profile_.emplace(kProfileSegmentName, run_, profileSegmentCount(record.iCCprofileSize)); });
        record_->iccSize = record.iCCprofileSize;
        std::memcpy(profile_->getShmData(), profile.bytes(), std::size_t(record.iCCprofileSize));
    }

    EditorLocation locateEditor()
    {
        const std::optional<std::string> folder = readEditorFolder();
        // A missing folder and a folder that editorLocation rejects lead to the same failure.
        const std::optional<EditorLocation> location = folder ? editorLocation(*folder) : std::nullopt;
        if (!location) {
            TraceStr("OA-doStart()", "Error: cannot read common runtime path registry");
            fail("Error: cannot read common runtime path registry.");
        }
        return *location;
    }

    void launchEditor(const EditorLocation& editor)
    {
        TraceStr("OA-Create IPC", "begin");
        gIPCProc = std::make_unique<IPCProc>();
        TracePtr("OA-Create IPC - end, gIPCProc", gIPCProc.get());
        TraceStr("OA-Launch GUI", "begin");
        // fitsPathLimit is checked first, so start is never called for a location over the limit.
        // The editor gets the host's environment with the run's entry replacing any entry of the
        // same name.
        const bool started = fitsPathLimit(editor) && gIPCProc->start(editor.program, editor.folder,
                                                                      environmentWith(run_.environmentEntry())) == 0;
        if (!started) {
            // Dropped at once, so IsEditorAlive sees no record of an editor that never started.
            gIPCProc.reset();
            TraceStr("OA-doStart()", "Error: launch plug-in failure");
            fail("Error: launch plug-in failure.");
        }
        TraceStr("OA-Launch GUI", "end");
    }

    void waitForEditor()
    {
        // After the dialog returns, the data record is zeroed and gIPCProc reset, which reaps or
        // abandons the editor. The profile segment is released since nothing after this reads it.
        ShowWaitDialog(*record_, filterRecord().hostUi);
        InitData();
        gIPCProc.reset();
        profile_.reset();
    }

    void takeResult()
    {
        // The single lock attempts never wait; only an attempt that took the lock is released.
        const int imageLock = image_->lockSharedMem();
        const bool saved = saveOutData(filterRect_, imageRows());
        if (imageLock == 0)
            image_->unlockSharedMem();
        if (!saved)
            fail("Error: saveOutData failure.");

        const int paramLock = params_->lockSharedMem();
        *gCall.params = record_->params;
        if (paramLock == 0)
            params_->unlockSharedMem();
        // record_ points into params_, so it is cleared before that segment is destroyed.
        record_ = nullptr;
        image_.reset();
        params_.reset();

        // The host's continue step and a final advanceState follow only once the result is back
        // and both segments are gone.
        DoContinue();
        if (filterRecord().advanceState)
            filterRecord().advanceState();
        TraceStr("OA-DoStart()", "end");
    }

    // The image segment's file as rows of rowBytes_ bytes, the form getInData and saveOutData copy
    // through.
    SegmentRows imageRows() const { return {image_->core().dataFile(), rowBytes_}; }

    void reportUnfinished(std::uint8_t status)
    {
        // Without locked handles nothing is written or reported; LockHandles has already set the
        // result.
        if (LockHandles() != noErr)
            return;
        const FilterRecord& record = filterRecord();
        // Writes the host's own parameter block to the scripting descriptor, not the editor's copy
        // in the segment.
        WriteScriptParameters(record.descriptorParameters, record.handleProcs, *gCall.params);
        switch (status) {
        case STATUS_CANCELLED:
            // A cancel returns without throwing: with a null text, ShowErrorMessage only sets
            // userCanceledErr, so no box appears.
            ShowErrorMessage(nullptr);
            TraceStr("OA-DoStart()", "User Cancelled");
            return;
        case STATUS_PENDING:
            TraceStr("OA-doStart()", "Error: plug-in has crashed.");
            break;
        case STATUS_ERROR:
            // The text comes from the other process: read it within its field only.
            TraceStr("OA-doStart()", errorTextOf(*record_).c_str());
            break;
        default:
            TraceStr("OA-doStart()", "Error: unknown.");
            break;
        }
        // Every status but cancel ends here, so DoStart shows the general box.
        throw PluginFailure(kRunFailed);
    }

    ShmRunQualifier run_;
    bool showUI_;
    VRect filterRect_{};
    std::size_t rowBytes_ = 0;
    std::size_t height_ = 0;
    std::optional<ParamSegment> params_;
    std::optional<ByteSegment> image_;
    std::optional<ByteSegment> profile_;
    ShMemParams* record_ = nullptr;
};

}  // namespace

void DoStart()
{
    TraceStr("OA-DoStart()", "begin");
    FilterRecord& record = filterRecord();
    // A mode the filter does not work in is reported quietly, before anything exists.
    if (!isSupportedMode(record.imageMode)) {
        TraceInt("OA-DoStart(), image mode", record.imageMode);
        setResult(filterBadMode);
        return;
    }
    // Without both handles locked there is no parameter block to read.
    if (LockHandles() != noErr)
        return;
    bool showUI = true;
    // showUI starts as true and is passed by reference along with the parameter block.
    ReadScriptParameters(record.descriptorParameters, record.handleProcs, *gCall.params, showUI);

    try {
        // The temporary EditorRun is destroyed during unwinding, before either handler runs, so
        // segments and gIPCProc are already released.
        EditorRun(showUI).execute();
    } catch (const std::exception& e) {
        TraceStr("OA-DoStart(), standard C/C++ exception", e.what());
        ShowErrorMessage("Error: C++ exception");
    } catch (const PluginFailure& failure) {
        TraceInt("OA-DoStart(), exception", failure.code());
        ShowErrorMessage(kGeneralErrorText);
    }
}

}  // namespace ov::plugin
