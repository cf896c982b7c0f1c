/*
 * Moves the filter rectangle's pixels between the host and the image segment. Each direction sets
 * the in or out rectangle, leaves the other one and the mask empty, and asks for planes 0 to 2.
 * One advanceState call then exposes inData or outData for the whole rectangle. The bytes are
 * copied row by row between the host's stride and the segment's rows.
 */
#include "HostPixels.h"

#include <cstdio>
#include <cstring>
#include <optional>

#include "FilterRects.h"
#include "ImageMode.h"
#include "PluginCall.h"
#include "ovbridge/RunRecord.h"
#include "ovbridge/TraceFile.h"

namespace ov::plugin {
namespace {

// 1.0 in 16.16 fixed point: inputRate asks for pixels at full resolution.
constexpr Fixed kFixedOne = 0x10000;

// Asks the host for planes 0 to 2 of the rectangles and advances its state once.
bool requestPixels(const VRect& in, const VRect& out)
{
    FilterRecord& record = filterRecord();
    SetInRect(in);
    SetOutRect(out);
    SetMaskRect(kEmptyRect);
    record.inLoPlane = 0;
    record.inHiPlane = 2;
    record.outLoPlane = 0;
    record.outHiPlane = 2;
    if (record.supportsPadding) {
        record.inputPadding = plugInWantsErrorOnBoundsException;
        record.outputPadding = plugInWantsErrorOnBoundsException;
    }
    if (record.samplingSupport)
        record.inputRate = kFixedOne;
    // Without an advanceState procedure the request fails.
    return record.advanceState && record.advanceState() == noErr;
}

void traceRect(const char* text, const VRect& r)
{
    char value[64];
    const RectSize s = rectSize(r);
    // Traces left, top, width and height, with width and height clamped by rectSize.
    std::snprintf(value, sizeof value, "%d %d %d %d", r.left, r.top, s.width, s.height);
    TraceStr(text, value);
}

// The bytes of the rectangle's pixels in a row, when the host's rows hold them all.
std::optional<std::size_t> pixelBytesWithin(const VRect& r, const void* hostRows, std::int32_t hostRowBytes)
{
    const RectSize size = rectSize(r);
    const std::size_t pixelBytes = std::size_t(size.width) * std::size_t(bytesPerPixel(hostImageType()));
    // An empty rectangle reads no host rows, so null or narrow rows are accepted.
    if (size.height == 0)
        return pixelBytes;
    // The host's stride must be non-negative and hold the pixel bytes; for example, 100 pixels at
    // 4 bytes each need a stride of at least 400.
    if (!hostRows || hostRowBytes < 0 || std::size_t(hostRowBytes) < pixelBytes)
        return std::nullopt;
    return pixelBytes;
}

// The filler behind each row's pixels in the segment.
constexpr std::uint8_t kRowFiller = 0xFF;

}  // namespace

bool getInData(const VRect& r, const ov::SegmentRows& rows, const void* mapped)
{
    TraceStr("OA-getInData()", "begin");
    if (!requestPixels(r, kEmptyRect))
        return false;
    traceRect("OA-getInData(), inRect", r);
    const FilterRecord& record = filterRecord();
    const std::optional<std::size_t> bytes = pixelBytesWithin(r, record.inData, record.inRowBytes);
    if (!bytes)
        return false;
    // Copies each row's pixel bytes from inData at the host's stride and fills the rest of each
    // segment row with kRowFiller.
    if (!ov::writeSegmentRows(rows, static_cast<const std::uint8_t*>(record.inData), std::size_t(record.inRowBytes),
                              std::size_t(rectSize(r).height), *bytes, kRowFiller))
        return false;
    TracePtr("OA-getInData() - end", mapped);
    return true;
}

bool saveOutData(const VRect& r, const ov::SegmentRows& rows)
{
    TraceStr("OA-saveOutData()", "begin");
    if (!requestPixels(kEmptyRect, r))
        return false;
    traceRect("OA-saveOutData(), outRect", r);
    const FilterRecord& record = filterRecord();
    const std::optional<std::size_t> bytes = pixelBytesWithin(r, record.outData, record.outRowBytes);
    if (!bytes)
        return false;
    // outData covers r because the output rectangle was requested above; readSegmentRows fills it
    // from the segment.
    if (!ov::readSegmentRows(rows, static_cast<std::uint8_t*>(record.outData), std::size_t(record.outRowBytes),
                             std::size_t(rectSize(r).height), *bytes))
        return false;
    TraceStr("OA-saveOutData()", "end");
    return true;
}

}  // namespace ov::plugin
