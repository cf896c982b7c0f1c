// The single-channel range conversions between 8 bits and the host's 16-bit range.

#include <type_traits>

#include "frame/ExportBoundary.h"
#include "ovibrevinor30.h"
#include "pixels/RangeConversion.h"

extern "C" {

OV_EXPORT int32_t psC1U8toU15(const uint8_t* src, int32_t srcRowBytes, int32_t width, int32_t height, uint16_t* dst,
                              int32_t dstRowBytes)
{
    // The cast only reinterprets the 16-bit destination as bytes, and dstRowBytes stays a byte
    // count; unlike psC1U15toU8, this call is not wrapped in exportBoundary.
    ov::convertU8toU15(src, srcRowBytes, width, height, reinterpret_cast<uint8_t*>(dst), dstRowBytes);
    return 1;
}

OV_EXPORT int32_t psC1U15toU8(const uint16_t* src, int32_t srcRowBytes, int32_t width, int32_t height, uint8_t* dst,
                              int32_t dstRowBytes)
{
    // exportBoundary turns a failure inside the conversion into the header's -1000 result;
    // otherwise the lambda's 1 is returned.
    return ov::exportBoundary([&] {
        ov::convertU15toU8(reinterpret_cast<const uint8_t*>(src), srcRowBytes, width, height, dst, dstRowBytes);
        return 1;
    });
}

}  // extern "C"

static_assert(std::is_same_v<decltype(&psC1U8toU15), PsC1U8toU15Func>);
static_assert(std::is_same_v<decltype(&psC1U15toU8), PsC1U15toU8Func>);
