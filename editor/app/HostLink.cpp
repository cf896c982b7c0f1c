/*
 * Holds one host run's segments and locks. openParams comes first, because record() and every
 * answer need the parameter segment; openImage and openProfile follow. checkRunRecord tests the
 * record against the sizes of the opened segments. Every answer goes through finish, which acts
 * once, and close then drops the segments.
 */
#include "app/HostLink.h"

#include <thread>
#include <utility>

#include "ovbridge/ShmErrors.h"

namespace ov {

void sleepOneMillisecond() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

std::optional<RecordProblem> checkRunRecord(const ShMemParams& record, std::uint64_t imageCount,
                                            std::uint64_t profileCount)
{
    if (record.imageType != IMAGE_TYPE_RGB8 && record.imageType != IMAGE_TYPE_RGB16)
        return RecordProblem::UnsupportedType;
    const std::int64_t width = record.width;
    const std::int64_t height = record.height;
    const std::int64_t rowBytes = record.rowBytes;
    // The values are widened to 64 bits so the product cannot overflow. With 3 bytes per pixel,
    // width 1000 needs rowBytes of at least 3000, so 2999 is Invalid.
    if (width <= 0 || height <= 0 || rowBytes < width * bytesPerPixel(record.imageType))
        return RecordProblem::Invalid;
    // The rows the record describes must fit in the image segment's count.
    if (imageSegmentCount(rowBytes, height) > imageCount)
        return RecordProblem::Invalid;
    // An iccSize of 0 means no profile. A positive one plus kProfilePaddingBytes must fit in the
    // profile segment.
    if (record.iccSize < 0 ||
        (record.iccSize > 0 && std::uint64_t(record.iccSize) + kProfilePaddingBytes > profileCount))
        return RecordProblem::Invalid;
    return std::nullopt;
}

HostLink::HostLink(ShmRunQualifier run, std::chrono::milliseconds lockLimit)
    : run_(std::move(run)), lockLimit_(lockLimit)
{}

HostLink::~HostLink()
{
    // A run left unanswered, for example by an exception leaving main, is answered as a failure
    // before the locks go.
    if (params_ && !answered_)
        answerFailure("unknown throw from GUI");
    close();
}

bool HostLink::openParams()
{
    try {
        params_ = std::make_unique<SharedMemSegment<ShMemParams>>(kParamSegmentName, run_);
    } catch (int) {
        return false;
    }
    // Dropping the segment here leaves params_ null, so neither finish nor the destructor writes
    // to a record whose lock is not held.
    if (params_->count() < 1 || !lockWaiting(*params_, lockLimit_)) {
        params_.reset();
        return false;
    }
    paramsLocked_ = true;
    return true;
}

void HostLink::openImage()
{
    image_ = std::make_unique<SharedMemSegment<std::uint8_t>>(kImageSegmentName, run_);
    if (!lockWaiting(*image_, lockLimit_))
        throw COVIPC_SHM_OPEN_NOT_READY;
    imageLocked_ = true;
}

void HostLink::openProfile() { profile_ = std::make_unique<SharedMemSegment<std::uint8_t>>(kProfileSegmentName, run_); }

void HostLink::answerDone(const piParam& finalParams)
{
    record().params = finalParams;
    finish(STATUS_OK);
}

void HostLink::answerCancelled() { finish(STATUS_CANCELLED); }

void HostLink::answerFailure(std::string_view errorText)
{
    setErrorText(record(), errorText);
    finish(STATUS_ERROR);
}

void HostLink::finish(std::uint8_t status)
{
    // A second answer does nothing, such as the destructor's after answerDone.
    if (answered_ || !params_)
        return;
    answered_ = true;
    if (imageLocked_) {
        image_->unlockSharedMem();
        imageLocked_ = false;
    }
    publishOutStatus(record(), status);
    if (paramsLocked_) {
        params_->unlockSharedMem();
        paramsLocked_ = false;
    }
}

void HostLink::close()
{
    if (imageLocked_)
        image_->unlockSharedMem();
    if (paramsLocked_)
        params_->unlockSharedMem();
    imageLocked_ = paramsLocked_ = false;
    profile_.reset();
    image_.reset();
    params_.reset();
}

}  // namespace ov
