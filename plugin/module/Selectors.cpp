/*
 * Handles the host's Parameters, Prepare, Continue and Finish selectors using the shared call
 * state gCall and the host's FilterRecord. Parameters and Prepare create whichever of the
 * parameters and data handles is missing. They then lock the handles and reset the parameters and
 * data. Prepare also tells the host how much memory the run needs. Continue stops the host's
 * advance loop, and Finish copies the parameters into the scripting descriptor.
 */
#include "Selectors.h"

#include "FilterRects.h"
#include "HostHandles.h"
#include "PluginCall.h"
#include "PrepareSpace.h"
#include "ovbridge/ScriptParams.h"
#include "ovbridge/TraceFile.h"

namespace ov::plugin {
namespace {

// When the handles cannot be locked, nothing is reset and the handles keep whatever they held.
void lockAndInitialise()
{
    if (LockHandles() != noErr)
        return;
    InitParameters(*gCall.params);
    InitData();
}

}  // namespace

void DoParameters()
{
    FilterRecord& record = filterRecord();
    TraceInt("OA-DoParameters() - begin, imageMode", record.imageMode);
    if (!record.parameters)
        CreateParametersHandle();
    if (!dataHandle())
        CreateDataHandle();
    if (result() == noErr)
        lockAndInitialise();
    TraceInt("OA-DoParameters() - end, gResult", result());
}

void DoPrepare()
{
    FilterRecord& record = filterRecord();
    TraceStr("OA-DoPrepare()", "begin");
    if (!record.parameters) {
        CreateParametersHandle();
        if (!dataHandle())
            CreateDataHandle();
        if (result() == noErr)
            lockAndInitialise();
    } else if (dataHandle()) {
        // Both handles already exist, so they are only locked and the parameters from an earlier
        // run are kept unchanged.
        LockHandles();
    } else {
        CreateDataHandle();
        if (result() == noErr)
            lockAndInitialise();
    }

    // record.maxSpace is read here as the host's offer, then overwritten with the lower of that
    // offer and twice the pixel count.
    const PrepareSpace space = prepareSpace(GetFilterRect(), record.maxSpace);
    record.maxSpace = space.maxSpace;
    record.bufferSpace = space.bufferSpace;
    TraceInt("OA-DoPrepare() - end, image size", space.imageSize);
}

void DoContinue()
{
    SetInRect(kEmptyRect);
    SetOutRect(kEmptyRect);
    SetMaskRect(kEmptyRect);
}

void DoFinish()
{
    TraceStr("OA-DoFinish()", "begin");
    if (LockHandles() == noErr) {
        FilterRecord& record = filterRecord();
        WriteScriptParameters(record.descriptorParameters, record.handleProcs, *gCall.params);
    }
    TraceStr("OA-DoFinish()", "end");
}

}  // namespace ov::plugin
