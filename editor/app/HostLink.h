// The editor's side of a host run: the three shared-memory segments the plug-in module created,
// the two locks held on them, and the answer in the run record.
//
// Whatever ends the run, the answer keeps one order: the message text or the final parameters,
// then the image lock released, then OutStatus (release ordering) as the last write the module
// relies on, then the parameter lock released and the segments closed (profile, image,
// parameters). A run that ends without an answer (an exception leaving main) is answered as an
// unknown failure by the destructor.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "ovbridge/PiParam.h"
#include "ovbridge/RunRecord.h"
#include "ovbridge/SharedMemSegment.h"
#include "ovbridge/ShmRunQualifier.h"

namespace ov {

// How long a lock is waited for before the segment counts as not opened.
inline constexpr std::chrono::milliseconds kLockWaitLimit{30000};

void sleepOneMillisecond();

// Takes the segment's lock, trying again every millisecond; false when it is still held by
// another after limit.
template <class T>
bool lockWaiting(SharedMemSegment<T>& segment, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (segment.lockSharedMem() != 0) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        sleepOneMillisecond();
    }
    return true;
}

// The reason a run record cannot be used with its segments, or nothing when it can.
enum class RecordProblem { UnsupportedType, Invalid };
std::optional<RecordProblem> checkRunRecord(const ShMemParams& record, std::uint64_t imageCount,
                                            std::uint64_t profileCount);

class HostLink {
public:
    explicit HostLink(ShmRunQualifier run, std::chrono::milliseconds lockLimit = kLockWaitLimit);
    ~HostLink();
    HostLink(const HostLink&) = delete;
    HostLink& operator=(const HostLink&) = delete;

    // Opens the parameter segment and takes its lock. False when there is no segment or its
    // lock is not had in time: no run record to answer in.
    bool openParams();
    // Opens the image segment and takes its lock; throws COVIPC_SHM_OPEN_NOT_READY when the lock
    // is not had in time, as for a segment that cannot be opened.
    void openImage();
    void openProfile();

    ShMemParams& record() const { return *params_->getShmData(); }
    std::uint8_t* rows() const { return image_->getShmData(); }
    std::uint64_t imageCount() const { return image_->count(); }
    const std::uint8_t* profile() const { return profile_->getShmData(); }
    std::uint64_t profileCount() const { return profile_->count(); }
    // The 16 guard bytes behind the rows all still hold their value.
    bool memVerify() const { return image_->guardBytesIntact(); }

    // The answers; each ends the run's use of the segments.
    void answerDone(const piParam& finalParams);
    void answerCancelled();
    void answerFailure(std::string_view errorText);
    bool answered() const { return answered_; }

private:
    void finish(std::uint8_t status);
    void close();

    ShmRunQualifier run_;
    std::chrono::milliseconds lockLimit_;
    std::unique_ptr<SharedMemSegment<ShMemParams>> params_;
    std::unique_ptr<SharedMemSegment<std::uint8_t>> image_;
    std::unique_ptr<SharedMemSegment<std::uint8_t>> profile_;
    bool paramsLocked_ = false;
    bool imageLocked_ = false;
    bool answered_ = false;
};

}  // namespace ov
