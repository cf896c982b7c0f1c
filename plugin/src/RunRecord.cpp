/*
 * Helpers for the run record shared between processes. They keep the error text bounded, pass the
 * status byte with acquire/release ordering, and check that the record's image geometry and
 * profile size match the segments that are actually mapped.
 */
#include "ovbridge/RunRecord.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace ov {

void setErrorText(ShMemParams& record, std::string_view text)
{
    // The text is cut to leave room for the NUL: in a 256-byte field, a 300-byte message keeps 255
    // bytes.
    const std::size_t n = std::min(text.size(), sizeof record.errorText - 1);
    std::memcpy(record.errorText, text.data(), n);
    record.errorText[n] = 0;
}

std::string errorTextOf(const ShMemParams& record)
{
    // strnlen stops at the field's end, so a record with no NUL yields at most the field's size.
    return std::string(record.errorText, ::strnlen(record.errorText, sizeof record.errorText));
}

void publishOutStatus(ShMemParams& record, std::uint8_t status)
{
    // Release ordering makes every write to the record made before this store visible to a reader
    // that loads the status with acquire.
    std::atomic_ref<std::uint8_t>(record.OutStatus).store(status, std::memory_order_release);
}

std::uint8_t readOutStatus(const ShMemParams& record)
{
    // The byte lies in a writable mapping; atomic_ref needs a non-const object.
    return std::atomic_ref<std::uint8_t>(const_cast<std::uint8_t&>(record.OutStatus)).load(std::memory_order_acquire);
}

bool runRecordFits(const ShMemParams& record, std::uint64_t imageCount, std::uint64_t profileCount)
{
    if (record.imageType != IMAGE_TYPE_RGB8 && record.imageType != IMAGE_TYPE_RGB16)
        return false;
    if (record.width < 0 || record.height < 0 || record.rowBytes < 0 || record.iccSize < 0)
        return false;
    // The product is taken in 64 bits so it cannot overflow, and each row must hold at least width
    // whole pixels.
    if (std::int64_t(record.rowBytes) < std::int64_t(record.width) * bytesPerPixel(record.imageType))
        return false;
    if (imageSegmentCount(record.rowBytes, record.height) != imageCount)
        return false;
    // The profile segment must hold the profile plus its padding; an iccSize of 0 needs no room.
    if (record.iccSize > 0 && std::uint64_t(record.iccSize) + kProfilePaddingBytes > profileCount)
        return false;
    return true;
}

}  // namespace ov
