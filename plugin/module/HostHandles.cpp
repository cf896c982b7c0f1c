/*
 * Creates, locks and unlocks the module's parameters and data handles through the host's handle
 * procedures. handleProcs yields the procedures only when new, dispose, lock and unlock are all
 * present, so every call through it is guarded. LockHandles must succeed before gCall.params or
 * gCall.data is used. UnlockHandles, called by PluginMain after every selector but About, clears
 * both pointers again.
 */
#include "HostHandles.h"

#include "PluginCall.h"
#include "ovbridge/ScriptParams.h"

namespace ov::plugin {
namespace {

constexpr std::int32_t kParametersSize = sizeof(piParam);
constexpr std::int32_t kDataSize = sizeof(std::int32_t);

const HandleProcs* handleProcs()
{
    const HandleProcs* procs = filterRecord().handleProcs;
    return procs && procs->newProc && procs->disposeProc && procs->lockProc && procs->unlockProc ? procs : nullptr;
}

Handle newHandle(std::int32_t size)
{
    const HandleProcs* procs = handleProcs();
    return procs ? procs->newProc(size) : nullptr;
}

// A parameters handle of another size would be read past its end: replace it.
bool replaceParametersOfWrongSize(const HandleProcs& procs)
{
    FilterRecord& record = filterRecord();
    // Without getSizeProc the handle cannot be measured and is kept as it is.
    if (!procs.getSizeProc || procs.getSizeProc(record.parameters) == kParametersSize)
        return false;
    procs.disposeProc(record.parameters);
    // The new handle may be null; LockHandles then finds nothing to lock and reports memFullErr.
    record.parameters = procs.newProc(kParametersSize);
    return true;
}

}  // namespace

void CreateParametersHandle()
{
    filterRecord().parameters = newHandle(kParametersSize);
    if (!filterRecord().parameters)
        setResult(memFullErr);
}

void CreateDataHandle()
{
    const Handle h = newHandle(kDataSize);
    *gCall.dataSlot = reinterpret_cast<std::intptr_t>(h);
    if (!h)
        setResult(memFullErr);
}

Handle dataHandle() { return reinterpret_cast<Handle>(*gCall.dataSlot); }

OSErr LockHandles()
{
    gCall.params = nullptr;
    gCall.data = nullptr;
    FilterRecord& record = filterRecord();
    // Checked before any lock, so a missing handle gives filterBadParameters rather than
    // memFullErr.
    if (!record.parameters || !dataHandle()) {
        setResult(filterBadParameters);
        return filterBadParameters;
    }
    const HandleProcs* procs = handleProcs();
    const bool replaced = procs && replaceParametersOfWrongSize(*procs);
    char* params = procs && record.parameters ? procs->lockProc(record.parameters, true) : nullptr;
    // The data handle is locked only after the parameters lock succeeded; if it fails, the
    // parameters handle stays locked until UnlockHandles.
    char* data = params ? procs->lockProc(dataHandle(), true) : nullptr;
    if (!params || !data) {
        setResult(memFullErr);
        return memFullErr;
    }
    gCall.params = reinterpret_cast<piParam*>(params);
    gCall.data = reinterpret_cast<std::int32_t*>(data);
    // A replaced handle holds no parameters yet, so it is filled with the defaults.
    if (replaced)
        InitParameters(*gCall.params);
    return noErr;
}

void UnlockHandles()
{
    const HandleProcs* procs = handleProcs();
    if (procs) {
        if (dataHandle())
            procs->unlockProc(dataHandle());
        if (filterRecord().parameters)
            procs->unlockProc(filterRecord().parameters);
    }
    gCall.params = nullptr;
    gCall.data = nullptr;
}

void InitData() { *gCall.data = 0; }

}  // namespace ov::plugin
