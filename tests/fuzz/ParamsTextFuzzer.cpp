// ovhost's parameter text on fuzzed bytes. For every text that parses:
//   - writing the items and parsing that gives the same items, bit for bit, and writing
//     them again the same text;
//   - the plug-in reads a descriptor of those items into exactly the block that applying
//     them in order to the defaults gives, and disposes of the descriptor;
//   - the descriptor the plug-in writes from that block holds the 20 parameters in the
//     plug-in's order with the block's values, and goes through the text and back to the
//     plug-in unchanged;
//   - no host handle is left behind.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "hostapi/MemoryDescriptor.h"
#include "hostapi/MemoryHandles.h"
#include "ovbridge/ParamsTable.h"
#include "ovbridge/ScriptParams.h"
#include "testhost/ParamsText.h"

namespace {

using ovhost::DescriptorItem;

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool sameItems(const std::vector<DescriptorItem>& a, const std::vector<DescriptorItem>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].key != b[i].key || a[i].type != b[i].type || a[i].integer != b[i].integer ||
            !sameBits(a[i].real, b[i].real) || a[i].failRead != b[i].failRead)
            return false;
    }
    return true;
}

bool sameBlock(const piParam& a, const piParam& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The block that reading items in order into params should give.
piParam applied(piParam params, const std::vector<DescriptorItem>& items)
{
    for (const DescriptorItem& item : items) {
        const ov::ParamDef* entry = ov::findParamByKey(item.key);
        OV_FUZZ_CHECK(entry != nullptr);
        OV_FUZZ_CHECK(item.type == (entry->isInt() ? typeInteger : typeFloat));
        if (entry->isInt())
            params.*entry->intField = item.integer;
        else
            params.*entry->realField = item.real;
    }
    return params;
}

PIDescriptorParameters descriptorParameters(Handle descriptor)
{
    return PIDescriptorParameters{plugInDialogSilent, plugInDialogOptional, descriptor,
                                  ovhost::memoryWriteDescriptorProcs(), ovhost::memoryReadDescriptorProcs()};
}

piParam readByPlugin(const std::vector<DescriptorItem>& items, const piParam& start)
{
    PIDescriptorParameters desc = descriptorParameters(ovhost::makeDescriptor(items));
    piParam params = start;
    bool showUI = true;
    OV_FUZZ_CHECK(ReadScriptParameters(&desc, ovhost::memoryHandleProcs(), params, showUI) == noErr);
    OV_FUZZ_CHECK(desc.descriptor == nullptr);
    OV_FUZZ_CHECK(!showUI);
    return params;
}

std::vector<DescriptorItem> writtenByPlugin(const piParam& params)
{
    PIDescriptorParameters desc = descriptorParameters(nullptr);
    OV_FUZZ_CHECK(WriteScriptParameters(&desc, ovhost::memoryHandleProcs(), params) == noErr);
    OV_FUZZ_CHECK(desc.descriptor != nullptr);
    std::vector<DescriptorItem> items = ovhost::descriptorItems(desc.descriptor);
    ovhost::memoryHandleProcs()->disposeProc(desc.descriptor);
    return items;
}

// A block whose every field differs from the defaults and from any parsed value's effect on
// the fields it does not name.
piParam marked()
{
    piParam p{};
    for (std::size_t i = 0; i < ov::kParamCount; ++i) {
        const ov::ParamDef& s = ov::kParamTable[i];
        if (s.isInt())
            p.*s.intField = -100 - int(i);
        else
            p.*s.realField = -100.5 - double(i);
    }
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::size_t handlesBefore = ovhost::liveHandleCount();
    std::vector<DescriptorItem> items;
    try {
        items = ovhost::parseParamsText(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const ovhost::ParamsTextError&) {
        return 0;
    }

    const std::string text = ovhost::formatParamsText(items);
    const std::vector<DescriptorItem> reparsed = ovhost::parseParamsText(text);
    OV_FUZZ_CHECK(sameItems(reparsed, items));
    OV_FUZZ_CHECK(ovhost::formatParamsText(reparsed) == text);

    const piParam start = ov::defaultParams();
    const piParam params = readByPlugin(items, start);
    OV_FUZZ_CHECK(sameBlock(params, applied(start, items)));
    OV_FUZZ_CHECK(sameBlock(readByPlugin(items, marked()), applied(marked(), items)));

    const std::vector<DescriptorItem> written = writtenByPlugin(params);
    OV_FUZZ_CHECK(written.size() == ov::kParamCount);
    for (std::size_t i = 0; i < ov::kParamCount; ++i)
        OV_FUZZ_CHECK(written[i].key == ov::kParamTable[ov::kScriptWriteOrder[i]].key);
    OV_FUZZ_CHECK(sameBlock(applied(marked(), written), params));

    const std::vector<DescriptorItem> throughText = ovhost::parseParamsText(ovhost::formatParamsText(written));
    OV_FUZZ_CHECK(sameItems(throughText, written));
    OV_FUZZ_CHECK(sameBlock(readByPlugin(throughText, marked()), params));

    OV_FUZZ_CHECK(ovhost::liveHandleCount() == handlesBefore);
    return 0;
}
