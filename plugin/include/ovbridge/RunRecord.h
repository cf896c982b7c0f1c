// The run record in the parameter segment, the segments' names and the size rules
// that the plug-in module and the editor share.
// ShMemParams, its fields (OutStatus among them), STATUS_* and IMAGE_TYPE_* follow the host's names.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "hostrows/HostRowLayout.h"
#include "ovbridge/PiParam.h"

struct ShMemParams {
    std::uint8_t showUI;     // 1: the editor shows its window; 0: it applies params at once
    std::uint8_t OutStatus;  // STATUS_*; written last by the editor (publishOutStatus)
    char errorText[258];     // NUL-terminated message of a failed run
    std::int32_t width;
    std::int32_t height;
    std::int32_t rowBytes;   // row stride of the image segment
    std::int32_t imageType;  // IMAGE_TYPE_RGB8 or IMAGE_TYPE_RGB16
    std::int32_t reserved0;
    piParam params;        // the host's values in, the editor's final values out
    std::int32_t iccSize;  // bytes of the profile in the profile segment; 0: none (sRGB)
    std::int32_t reserved1;
};

static_assert(std::endian::native == std::endian::little);
static_assert(std::is_trivially_copyable_v<ShMemParams> && std::is_standard_layout_v<ShMemParams>);
static_assert(sizeof(ShMemParams) == 432);
static_assert(offsetof(ShMemParams, showUI) == 0 && offsetof(ShMemParams, OutStatus) == 1);
static_assert(offsetof(ShMemParams, errorText) == 2 && offsetof(ShMemParams, width) == 260);
static_assert(offsetof(ShMemParams, height) == 264 && offsetof(ShMemParams, rowBytes) == 268);
static_assert(offsetof(ShMemParams, imageType) == 272 && offsetof(ShMemParams, reserved0) == 276);
static_assert(offsetof(ShMemParams, params) == 280 && offsetof(ShMemParams, iccSize) == 424);
static_assert(offsetof(ShMemParams, reserved1) == 428);

constexpr std::uint8_t STATUS_PENDING = 0xFF;
constexpr std::uint8_t STATUS_OK = 0;
constexpr std::uint8_t STATUS_CANCELLED = 1;
constexpr std::uint8_t STATUS_ERROR = 2;

constexpr std::int32_t IMAGE_TYPE_RGB8 = 1;
constexpr std::int32_t IMAGE_TYPE_RGB16 = 2;

namespace ov {

inline constexpr const char* kParamSegmentName = "__orvelBrevinor_param";
inline constexpr const char* kImageSegmentName = "__orvelBrevinor_rgb";
inline constexpr const char* kProfileSegmentName = "__orvelBrevinor_srcIcc";

inline constexpr std::size_t kGuardByteCount = 16;
inline constexpr std::uint8_t kGuardByteValue = 8;
inline constexpr std::uint64_t kProfilePaddingBytes = 100;
inline constexpr std::uint64_t kNoProfileBytes = 16;

constexpr int bytesPerPixel(std::int32_t imageType)
{
    return hostBytesPerPixel(imageType == IMAGE_TYPE_RGB16 ? 16 : 8);
}

// Elements (bytes) of the image segment: host rows (hostrows/HostRowLayout.h, rowBytesFor gives
// their stride), then the 64 trailing bytes.
constexpr std::uint64_t imageSegmentCount(std::int64_t rowBytes, std::int64_t height)
{
    return std::uint64_t(rowBytes) * std::uint64_t(height) + kHostRowsTrailerBytes;
}

// Elements (bytes) of the source-profile segment.
constexpr std::uint64_t profileSegmentCount(std::int64_t iccSize)
{
    return iccSize > 0 ? std::uint64_t(iccSize) + kProfilePaddingBytes : kNoProfileBytes;
}

// Copies text into errorText, cut to 257 characters and the terminating NUL.
void setErrorText(ShMemParams& record, std::string_view text);
// errorText up to its NUL, never past the field.
std::string errorTextOf(const ShMemParams& record);

// The status byte is the only signal between the processes: written last, with release
// ordering, after everything it announces; read with acquire ordering.
void publishOutStatus(ShMemParams& record, std::uint8_t status);
std::uint8_t readOutStatus(const ShMemParams& record);

// Whether a record describes segments of the given element counts: a known image type,
// non-negative sizes, rowBytes covering a row, and sizes that agree with the segments.
bool runRecordFits(const ShMemParams& record, std::uint64_t imageCount, std::uint64_t profileCount);

}  // namespace ov
