/*
 * Moves filter parameters between piParam and the host's scripting descriptors.
 * ReadScriptParameters walks the descriptor's keys, looks each one up in the parameter table and
 * stores its typed value. It then closes and disposes of the descriptor and decides whether to
 * show the dialog. WriteScriptParameters puts every parameter, in kScriptWriteOrder, into a new
 * descriptor and hands it back to the host. On read, a missing descriptor or missing read procs
 * are not errors, and the parameters keep their current values.
 */
#include "ovbridge/ScriptParams.h"

#include "ovbridge/ParamsTable.h"
#include "ovbridge/TraceFile.h"

void InitParameters(piParam& params) { params = ov::defaultParams(); }

namespace {

bool readProcsComplete(const ReadDescriptorProcs* p)
{
    // All five read procs must exist, because the loop below calls them without further checks.
    return p && p->openReadDescriptorProc && p->closeReadDescriptorProc && p->getKeyProc && p->getIntegerProc &&
           p->getFloatProc;
}

bool writeProcsComplete(const WriteDescriptorProcs* p)
{
    // p is not checked here; WriteScriptParameters tests writeDescriptorProcs before calling.
    return p->openWriteDescriptorProc && p->closeWriteDescriptorProc && p->putIntegerProc && p->putFloatProc;
}

// Reads the value of the current key with the call of the parameter's type and
// stores it only when the read succeeded.
OSErr readValue(const ReadDescriptorProcs& procs, PIReadDescriptor token, const ov::ParamDef& entry, piParam& params)
{
    if (entry.isInt()) {
        std::int32_t v = 0;
        const OSErr err = procs.getIntegerProc(token, &v);
        if (err == noErr)
            params.*entry.intField = v;
        return err;
    }
    double v = 0.0;
    const OSErr err = procs.getFloatProc(token, &v);
    if (err == noErr)
        params.*entry.realField = v;
    return err;
}

}  // namespace

std::int16_t ReadScriptParameters(PIDescriptorParameters* descParams, const HandleProcs* handleProcs, piParam& params,
                                  bool& showUI)
{
    TraceStr("OA-ReadScriptParameters()", "begin");
    if (!descParams) {
        TraceStr("OA-ReadScriptParameters()", "return descParams == NULL");
        // Returning noErr lets the caller carry on with the parameters it already has.
        return noErr;
    }
    const ReadDescriptorProcs* procs = descParams->readDescriptorProcs;
    if (!readProcsComplete(procs)) {
        TraceStr("OA-ReadScriptParameters()", "return readProcs == NULL");
        return noErr;
    }

    OSErr err = noErr;
    if (descParams->descriptor) {
        TraceStr("OA:ReadScriptParameters()", "Reading param...");
        // The list of expected keys passed to the open call ends with 0.
        const DescriptorKeyID expected[] = {fourcc("omd_"), 0};
        PIReadDescriptor token = procs->openReadDescriptorProc(descParams->descriptor, expected);
        if (token) {
            DescriptorKeyID key = 0;
            DescriptorTypeID type = 0;
            std::int32_t flags = 0;
            while (procs->getKeyProc(token, &key, &type, &flags)) {
                if (err != noErr)
                    break;
                const ov::ParamDef* entry = ov::findParamByKey(key);
                // An unknown key gives readErr, and the next pass of the loop then stops.
                err = entry ? readValue(*procs, token, *entry, params) : readErr;
            }
            // The status returned is the one from the close call.
            err = procs->closeReadDescriptorProc(token);
            if (handleProcs && handleProcs->disposeProc)
                handleProcs->disposeProc(descParams->descriptor);
            descParams->descriptor = nullptr;
        }
        // showUI changes only when a descriptor was given; it becomes true when the host asks for
        // the dialog.
        showUI = descParams->playInfo == plugInDialogDisplay;
    }
    TraceInt("OA-ReadScriptParameters() - return", err);
    return err;
}

std::int16_t WriteScriptParameters(PIDescriptorParameters* descParams, const HandleProcs* handleProcs,
                                   const piParam& params)
{
    TraceStr("OA:WriteScriptParameters()", "begin");
    if (!descParams || !descParams->writeDescriptorProcs)
        return noErr;
    const WriteDescriptorProcs& procs = *descParams->writeDescriptorProcs;
    if (!writeProcsComplete(&procs))
        return errMissingParameter;

    PIWriteDescriptor token = procs.openWriteDescriptorProc();
    // Without a write token, no descriptor is handed back and the host's descriptor stays as it
    // was.
    if (!token)
        return errMissingParameter;

    for (std::size_t index : ov::kScriptWriteOrder) {
        const ov::ParamDef& entry = ov::kParamTable[index];
        if (entry.isInt()) {
            procs.putIntegerProc(token, entry.key, params.*entry.intField);
        } else {
            const double v = params.*entry.realField;
            procs.putFloatProc(token, entry.key, &v);
        }
    }

    // Reading an action's descriptor already disposed of it and left null behind.
    if (descParams->descriptor && handleProcs && handleProcs->disposeProc)
        handleProcs->disposeProc(descParams->descriptor);
    // Cleared first, so descriptor never names a disposed handle while the new one is built.
    descParams->descriptor = nullptr;
    Handle written = nullptr;
    procs.closeWriteDescriptorProc(token, &written);
    descParams->recordInfo = plugInDialogOptional;
    // The host picks up the written descriptor from this field, with recordInfo marking the dialog
    // as optional.
    descParams->descriptor = written;
    TraceStr("OA:WriteScriptParameters()", "written");
    return noErr;
}
