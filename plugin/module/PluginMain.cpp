// The module's entry point: the host calls PluginMain once per selector.
#include <cstdint>
#include <type_traits>

#include "AboutBox.h"
#include "EditorProcess.h"
#include "EditorRun.h"
#include "HostHandles.h"
#include "PluginCall.h"
#include "PluginFailure.h"
#include "Selectors.h"
#include "ovbridge/TraceFile.h"

namespace ov::plugin {
namespace {

// Starts a new trace session on the first call only; the flag lasts as long as the loaded module.
bool firstCall = true;

void dispatch(std::int16_t selector)
{
    switch (selector) {
    case filterSelectorAbout:
        DoAbout();
        break;
    case filterSelectorParameters:
        DoParameters();
        break;
    case filterSelectorPrepare:
        DoPrepare();
        break;
    case filterSelectorStart:
        DoStart();
        break;
    case filterSelectorContinue:
        DoContinue();
        break;
    case filterSelectorFinish:
        DoFinish();
        break;
    // Unknown selectors do nothing and leave the result untouched.
    default:
        break;
    }
}

void pluginMain(std::int16_t selector)
{
    if (firstCall) {
        firstCall = false;
        TraceNewSession("OA-Entry Brevinor3");
    }
    TraceStr("OA-PluginMain()", "begin");
    // Every call, whatever its selector, first reaps the editors of earlier runs that have ended.
    reapAbandonedEditors();
    // About passes an AboutRecord and every other selector a FilterRecord. The 32-bit flag is set
    // before dispatch, so FilterRects uses the big-document fields when present.
    if (selector == filterSelectorAbout) {
        gCall.basic = aboutRecord().sSPBasic;
    } else {
        FilterRecord& record = filterRecord();
        gCall.basic = record.sSPBasic;
        if (record.bigDocumentData)
            record.bigDocumentData->PluginUsing32BitCoordinates = 1;
    }
    TraceInt("OA-Selector", selector);
    dispatch(selector);
}

}  // namespace
}  // namespace ov::plugin

// No exception may reach the host: everything is caught here.
OV_PLUGIN_EXPORT void PluginMain(std::int16_t selector, void* parameterBlock, std::intptr_t* data, std::int16_t* result)
{
    using namespace ov::plugin;
    std::int16_t ignored = 0;
    // A null result pointer is redirected to a local, so setResult never writes through null.
    gCall = PluginCall{parameterBlock, data, result ? result : &ignored};
    if (!parameterBlock) {
        setResult(filterBadParameters);
        return;
    }
    std::intptr_t noSlot = 0;
    // Likewise, a null data slot is replaced by noSlot, which the handle code then writes into.
    if (!data)
        gCall.dataSlot = &noSlot;

    try {
        pluginMain(selector);
    } catch (const PluginFailure& failure) {
        setResult(failure.result());
    } catch (...) {
        setResult(userCanceledErr);
    }
    // Unlocking runs after every selector but About, even a failed one, and has its own guard so
    // nothing thrown reaches the host.
    try {
        if (selector != filterSelectorAbout)
            UnlockHandles();
        TraceStr("OA-PluginMain()", "end");
    } catch (...) {
        setResult(userCanceledErr);
    }
    // Cleared so no pointer to this call's locals or host blocks outlives the call.
    gCall = PluginCall{};
}

// Fails the build if PluginMain's signature differs from the host's entry type.
static_assert(std::is_same_v<decltype(&PluginMain), PluginEntryProc>);
