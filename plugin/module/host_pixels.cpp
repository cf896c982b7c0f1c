/*
 * Moves RGB pixels between the host and row buffers owned by the caller. Each call sets the host's
 * in or out rectangle for planes 0 to 2, advances the host's state once, and then copies row by
 * row between the host's strided buffer and the caller's. Each pixel takes 3 bytes, or 6 in
 * sixteen-bit mode. A request for input leaves the output rectangle empty, and the other way
 * round.
 */
#include "host_pixels.h"

#include <cstdio>
#include <cstring>

#include "filter_rects.h"
#include "image_mode.h"
#include "ovbridge/trace_file.h"
#include "plugin_call.h"

namespace ov::plugin {
namespace {

// 1.0 in 16.16 fixed point, so setting inputRate to it asks for pixels at full resolution.
constexpr Fixed kFixedOne = 0x10000;

struct RectSize {
  std::size_t width;
  std::size_t height;
};

// Works in 64 bits so that subtracting extreme coordinates cannot overflow; an inverted rectangle
// gives a width or height of 0.
RectSize sizeOf(const VRect& r) {
  const auto w = std::int64_t(r.right) - r.left;
  const auto h = std::int64_t(r.bottom) - r.top;
  return {w > 0 ? std::size_t(w) : 0, h > 0 ? std::size_t(h) : 0};
}

// Asks the host for planes 0 to 2 of the rectangles and advances its state once.
bool requestPixels(const VRect& in, const VRect& out) {
  FilterRecord& record = filterRecord();
  SetInRect(in);
  SetOutRect(out);
  SetMaskRect(kEmptyRect);
  record.inLoPlane = 0;
  record.inHiPlane = 2;
  record.outLoPlane = 0;
  record.outHiPlane = 2;
  // Only when the host supports padding does the plugin ask for an error on out-of-bounds pixels
  // instead of padding.
  if (record.supportsPadding) {
    record.inputPadding = plugInWantsErrorOnBoundsException;
    record.outputPadding = plugInWantsErrorOnBoundsException;
  }
  if (record.samplingSupport) record.inputRate = kFixedOne;
  // Fails when the host provides no advanceState callback or when that callback returns an error.
  return record.advanceState && record.advanceState() == noErr;
}

void traceRect(const char* text, const VRect& r) {
  char value[64];
  const RectSize s = sizeOf(r);
  // Traces left, top, width and height, in that order.
  std::snprintf(value, sizeof value, "%d %d %zu %zu", r.left, r.top, s.width, s.height);
  TraceStr(text, value);
}

// Host rows of at least the pixels' bytes; a narrower stride is the host's error.
bool hostRowsFit(const void* data, std::int32_t hostRowBytes, std::size_t pixelBytes) {
  return data && hostRowBytes >= 0 && std::size_t(hostRowBytes) >= pixelBytes;
}

}  // namespace

bool getInData(const VRect& r, std::uint8_t* rows, std::size_t stride) {
  TraceStr("OA-getInData()", "begin");
  if (!requestPixels(r, kEmptyRect)) return false;
  traceRect("OA-getInData(), inRect", r);

  const FilterRecord& record = filterRecord();
  const RectSize size = sizeOf(r);
  // For a rectangle 100 pixels wide, a row is 300 bytes at 8 bits per channel and 600 at 16.
  const std::size_t pixelBytes = size.width * (IsSixteenBitMode() ? 6 : 3);
  // An empty rectangle copies nothing, so a null or narrow host buffer is accepted in that case.
  if (size.height > 0 && !hostRowsFit(record.inData, record.inRowBytes, pixelBytes)) return false;
  const auto* in = static_cast<const std::uint8_t*>(record.inData);
  for (std::size_t row = 0; row < size.height; ++row)
    std::memcpy(rows + row * stride, in + row * std::size_t(record.inRowBytes), pixelBytes);
  TracePtr("OA-getInData() - end", rows);
  return true;
}

bool saveOutData(const VRect& r, const std::uint8_t* rows, std::size_t stride) {
  TraceStr("OA-saveOutData()", "begin");
  // Only the output rectangle is requested, and the input rectangle is left empty.
  if (!requestPixels(kEmptyRect, r)) return false;
  traceRect("OA-saveOutData(), outRect", r);

  const FilterRecord& record = filterRecord();
  const RectSize size = sizeOf(r);
  const std::size_t pixelBytes = size.width * (IsSixteenBitMode() ? 6 : 3);
  if (size.height > 0 && !hostRowsFit(record.outData, record.outRowBytes, pixelBytes)) return false;
  auto* out = static_cast<std::uint8_t*>(record.outData);
  for (std::size_t row = 0; row < size.height; ++row)
    std::memcpy(out + row * std::size_t(record.outRowBytes), rows + row * stride, pixelBytes);
  TraceStr("OA-saveOutData()", "end");
  return true;
}

}  // namespace ov::plugin
