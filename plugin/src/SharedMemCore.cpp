/*
 * Creates or opens the two named shared-memory objects of one run. An info object holds a
 * SharedMemInfo header (element count and lock fields), and a data object holds count elements
 * followed by guard bytes. The creating constructor removes leftover names, creates both objects
 * exclusively, sizes and reserves their space, maps them, writes the guard bytes and fills the
 * header. The opening constructor checks both sizes against the header before mapping the data.
 * Failures throw COVIPC_* int codes. The lock is a recursive, non-blocking lock kept in the shared
 * header, and the destructor unmaps both objects and removes their names.
 */
#include "ovbridge/SharedMemCore.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <boost/interprocess/exceptions.hpp>
#include <boost/interprocess/permissions.hpp>
#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

#include "ovbridge/RunRecord.h"
#include "ovbridge/TraceFile.h"

namespace bip = boost::interprocess;

namespace ov {
namespace {

// A system-wide thread id, so that a lock held by a thread of the other process never matches this
// one.
std::uint32_t currentThreadId() { return std::uint32_t(::gettid()); }

// atomic_ref gives atomic access to plain header fields that both processes map.
std::atomic_ref<std::uint32_t> atomicField(std::uint32_t& field) { return std::atomic_ref<std::uint32_t>(field); }

#ifndef OV_BRIDGE_EDITOR
constexpr unsigned kObjectMode = 0600;  // the user's image is nobody else's to read

int reserveWithFallocate(int fd, off_t length) { return ::posix_fallocate(fd, 0, length); }

ShmReserveFunction reserveFunction = reserveWithFallocate;

// The code is traced and then thrown as a plain int.
[[noreturn]] void failCreate(int code, const char* text, const char* value)
{
    TraceStr(text, value);
    throw code;
}

// The space of a new object cannot be had.
[[noreturn]] void failMemAlloc()
{
    failCreate(COVIPC_MEMALLOC_FAILURE, "OA-createSharedMem(), exception", "COVIPC_MEMALLOC_FAILURE");
}

// Sizes a new object and reserves its space, so that a full shared-memory file system
// shows here and not as a fault when the mapping is first written. Sizes beyond the
// file system's free space are refused before anything is allocated.
void sizeObject(bip::shared_memory_object& object, std::uint64_t bytes)
{
    // A size beyond off_t or ptrdiff_t cannot be truncated or mapped, so it counts as an
    // allocation failure.
    if (bytes > std::uint64_t(std::numeric_limits<off_t>::max()) ||
        bytes > std::uint64_t(std::numeric_limits<std::ptrdiff_t>::max()))
        failMemAlloc();
    const int fd = object.get_mapping_handle().handle;
    struct statvfs fs {};
    // With 4096-byte fragments, 10 MiB needs 2560 free blocks. The check is skipped when fstatvfs
    // fails or reports zero blocks or zero fragment size.
    if (::fstatvfs(fd, &fs) == 0 && fs.f_blocks != 0 && fs.f_frsize != 0 && bytes / fs.f_frsize > fs.f_bavail)
        failMemAlloc();
    try {
        object.truncate(bip::offset_t(bytes));
    } catch (const bip::interprocess_exception& e) {
        const bip::error_code_t code = e.get_error_code();
        // Only space-related truncate errors become COVIPC_MEMALLOC_FAILURE; any other error
        // propagates unchanged.
        if (code != bip::out_of_space_error && code != bip::out_of_memory_error && code != bip::size_error)
            throw;
        failMemAlloc();
    }
    // posix_fallocate returns its error number rather than setting errno.
    const int err = reserveFunction(fd, off_t(bytes));
    if (err == ENOSPC || err == ENOMEM || err == EFBIG)
        failMemAlloc();
    if (err != 0)
        throw bip::interprocess_exception(bip::error_info(err));
}
#endif

[[noreturn]] void failOpen(const char* value)
{
    TraceStr("OA-OpenSharedMem(), exception COVIPC_SHM_OPEN_NOT_READY", value);
    throw COVIPC_SHM_OPEN_NOT_READY;
}

std::uint64_t objectSize(const bip::shared_memory_object& object)
{
    bip::offset_t size = 0;
    // A size that cannot be read counts as 0, which fails every size check.
    return object.get_size(size) && size > 0 ? std::uint64_t(size) : 0;
}

// Bytes of a data object: count elements and the guard bytes; empty on overflow.
std::optional<std::uint64_t> dataObjectBytes(std::uint64_t count, std::size_t elementSize)
{
    // count * elementSize plus the guard bytes must fit in 64 bits; an elementSize of 0 gives the
    // guard bytes alone.
    if (elementSize != 0 && count > (std::numeric_limits<std::uint64_t>::max() - kGuardByteCount) / elementSize)
        return std::nullopt;
    return count * elementSize + kGuardByteCount;
}

}  // namespace

#ifndef OV_BRIDGE_EDITOR

ShmReserveFunction setShmReserveFunction(ShmReserveFunction reserve)
{
    // Returns the previous function; passing null restores posix_fallocate.
    return std::exchange(reserveFunction, reserve ? reserve : reserveWithFallocate);
}

SharedMemCore::SharedMemCore(const char* name, const ShmRunQualifier& run, std::uint64_t count, std::size_t elementSize)
    : dataName_(run.objectName(name)), infoName_(run.objectName(std::string(name) + "Info"))
{
    // With the names removed first, create_only succeeds even when an earlier run with the same
    // qualifier left its objects behind.
    removeNames();  // left behind by an earlier run
    try {
        createObjects();
        sizeObjects(count, elementSize);
        // sizeObjects has already shown that count * elementSize cannot overflow.
        mapCreatedObjects(count * elementSize);
        initialiseHeader(count);
    } catch (...) {
        // A half-created segment leaves no names behind: the next run's names differ.
        unmapAndClose();
        removeNames();
        throw;
    }
}

void SharedMemCore::createObjects()
{
    try {
        const bip::permissions mode(kObjectMode);
        // create_only fails if either name exists, so two creators never share objects.
        infoObject_.emplace(bip::create_only, infoName_.c_str(), bip::read_write, mode);
        dataObject_.emplace(bip::create_only, dataName_.c_str(), bip::read_write, mode);
    } catch (const std::exception& e) {
        failCreate(COVIPC_NEWALLOC_FAILURE, "OA-createSharedMem(), COVIPC_NEWALLOC_FAILURE", e.what());
    }
}

void SharedMemCore::sizeObjects(std::uint64_t count, std::size_t elementSize)
{
    const std::optional<std::uint64_t> dataBytes = dataObjectBytes(count, elementSize);
    if (!dataBytes)
        failMemAlloc();
    sizeObject(*infoObject_, sizeof(SharedMemInfo));
    sizeObject(*dataObject_, *dataBytes);
}

void SharedMemCore::mapCreatedObjects(std::uint64_t elementBytes)
{
    infoRegion_.emplace(*infoObject_, bip::read_write);
    dataRegion_.emplace(*dataObject_, bip::read_write);
    shmData_ = dataRegion_->get_address();
    if (!shmData_)
        failCreate(COVIPC_NEWALLOC_FAILURE, "OA-createSharedMem(), exception", "new shmData failed");
    // The guard bytes start right after the last element.
    std::memset(static_cast<std::uint8_t*>(shmData_) + elementBytes, kGuardByteValue, kGuardByteCount);
}

// A free lock with no owner, and the count written last.
void SharedMemCore::initialiseHeader(std::uint64_t count)
{
    auto* info = static_cast<SharedMemInfo*>(infoRegion_->get_address());
    info->count = 0;
    info->lockWord = 0;
    info->recursion = 0;
    info->owner = SharedMemInfo::kNoOwner;
    info->reserved = 0;
    info->count = count;
    shmInfo_ = info;
    count_ = count;
}

#endif

SharedMemCore::SharedMemCore(const char* name, const ShmRunQualifier& run, std::size_t elementSize)
    : dataName_(run.objectName(name)), infoName_(run.objectName(std::string(name) + "Info"))
{
    try {
        // open_only never creates anything. Objects that are missing mean the creator is not ready
        // yet, which is reported as COVIPC_SHM_OPEN_NOT_READY.
        infoObject_.emplace(bip::open_only, infoName_.c_str(), bip::read_write);
        dataObject_.emplace(bip::open_only, dataName_.c_str(), bip::read_write);
    } catch (const bip::interprocess_exception& e) {
        failOpen(e.what());
    } catch (const std::exception&) {
        TraceStr("OA-OpenSharedMem(), exception", "COVIPC_SHM_OPEN_NOT_READY");
        throw COVIPC_SHM_OPEN_NOT_READY;
    }

    // Objects of another origin, or cut short, must not be read past their end.
    if (objectSize(*infoObject_) < sizeof(SharedMemInfo))
        failOpen("header object too small");
    infoRegion_.emplace(*infoObject_, bip::read_write);
    auto* info = static_cast<SharedMemInfo*>(infoRegion_->get_address());
    // The count is read once and used both for the size check and for count_, so a later change in
    // the header cannot widen this side's view.
    const std::uint64_t count = info->count;
    const std::optional<std::uint64_t> dataBytes = dataObjectBytes(count, elementSize);
    if (!dataBytes || objectSize(*dataObject_) < *dataBytes)
        failOpen("data object smaller than its header says");
    dataRegion_.emplace(*dataObject_, bip::read_write);

    shmData_ = dataRegion_->get_address();
    shmInfo_ = info;
    count_ = count;
}

// -1 when no data object is open.
int SharedMemCore::dataFile() const { return dataObject_ ? dataObject_->get_mapping_handle().handle : -1; }

SharedMemCore::~SharedMemCore()
{
    // Mappings are released before the names are removed.
    unmapAndClose();
    removeNames();
}

void SharedMemCore::unmapAndClose()
{
    shmInfo_ = nullptr;
    shmData_ = nullptr;
    infoRegion_.reset();
    dataRegion_.reset();
    infoObject_.reset();
    dataObject_.reset();
}

void SharedMemCore::removeNames() const
{
    bip::shared_memory_object::remove(dataName_.c_str());
    bip::shared_memory_object::remove(infoName_.c_str());
}

// Returns 0 when the lock is held, 1 at once when another thread holds it (there is no waiting),
// and COVIPC_SHM_NOT_OPEN before a segment is open.
int SharedMemCore::lockSharedMem()
{
    if (!shmInfo_)
        return COVIPC_SHM_NOT_OPEN;
    const std::uint32_t self = currentThreadId();
    auto owner = atomicField(shmInfo_->owner);
    auto recursion = atomicField(shmInfo_->recursion);
    // The owning thread re-enters by counting up; a count at its maximum throws instead of
    // wrapping.
    if (owner.load(std::memory_order_relaxed) == self) {
        const std::uint32_t held = recursion.load(std::memory_order_relaxed);
        if (held == std::numeric_limits<std::uint32_t>::max())
            throw bip::lock_exception();
        recursion.store(held + 1, std::memory_order_relaxed);
        return 0;
    }
    std::uint32_t expected = 0;
    // A compare-and-swap from 0 to 1 takes the lock. Acquire ordering makes the holder's writes,
    // published on release, visible here.
    if (!atomicField(shmInfo_->lockWord)
             .compare_exchange_strong(expected, 1, std::memory_order_acquire, std::memory_order_relaxed))
        return 1;
    // owner and recursion are written only after the lock word is won, so only the holder ever
    // sets them.
    owner.store(self, std::memory_order_relaxed);
    recursion.store(1, std::memory_order_relaxed);
    return 0;
}

int SharedMemCore::unlockSharedMem()
{
    if (!shmInfo_)
        return COVIPC_SHM_NOT_OPEN;
    auto owner = atomicField(shmInfo_->owner);
    auto recursion = atomicField(shmInfo_->recursion);
    const std::uint32_t held = recursion.load(std::memory_order_relaxed);
    // Only the holder releases: a release after a failed attempt must not free the other side's hold.
    if (owner.load(std::memory_order_relaxed) != currentThreadId() || held == 0)
        return COVIPC_SHM_UNLOCK_FAILURE;
    recursion.store(held - 1, std::memory_order_relaxed);
    // The last release clears the owner before freeing the word with release ordering.
    if (held == 1) {
        owner.store(SharedMemInfo::kNoOwner, std::memory_order_relaxed);
        std::uint32_t expected = 1;
        atomicField(shmInfo_->lockWord)
            .compare_exchange_strong(expected, 0, std::memory_order_release, std::memory_order_relaxed);
    }
    return 0;
}

}  // namespace ov
