// The untyped part of a shared-memory segment: a data object bearing the segment's
// name and a header object (SharedMemInfo) named like it with "Info" added, both
// POSIX shared memory of mode 0600, mapped for reading and writing.
//
// Failures are thrown as the int codes of ShmErrors.h after one trace line; other
// failures of the system reach the caller as Boost.Interprocess exceptions.
#pragma once

#include <sys/types.h>

#include <boost/interprocess/mapped_region.hpp>
#include <boost/interprocess/shared_memory_object.hpp>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "ovbridge/SharedMemInfo.h"
#include "ovbridge/ShmErrors.h"
#include "ovbridge/ShmRunQualifier.h"

namespace ov {

class SharedMemCore {
public:
#ifndef OV_BRIDGE_EDITOR
    // Creates the segment for count elements of elementSize bytes, removing objects of
    // the same names left behind first. Throws COVIPC_NEWALLOC_FAILURE when an object
    // cannot be created, COVIPC_MEMALLOC_FAILURE when the space cannot be reserved.
    SharedMemCore(const char* name, const ShmRunQualifier& run, std::uint64_t count, std::size_t elementSize);
#endif
    // Opens an existing segment. Throws COVIPC_SHM_OPEN_NOT_READY when an object is
    // missing or smaller than its header says.
    SharedMemCore(const char* name, const ShmRunQualifier& run, std::size_t elementSize);

    // Unmaps and closes both objects, then removes the names (a name already gone is
    // ignored; another process's mapping stays intact).
    ~SharedMemCore();
    SharedMemCore(const SharedMemCore&) = delete;
    SharedMemCore& operator=(const SharedMemCore&) = delete;

    // One attempt: 0 taken (again, by the holding thread), 1 held by another thread.
    int lockSharedMem();
    // Releases one level: 0, or COVIPC_SHM_UNLOCK_FAILURE (nothing changed) when the
    // calling thread does not hold the lock.
    int unlockSharedMem();

    void* data() const { return shmData_; }
    SharedMemInfo* info() const { return shmInfo_; }
    std::uint64_t count() const { return count_; }
    // The data object's file, or -1 when it is not open.
    int dataFile() const;
    const std::string& dataObjectName() const { return dataName_; }
    const std::string& infoObjectName() const { return infoName_; }

private:
#ifndef OV_BRIDGE_EDITOR
    // The phases of creating: the two objects, their sizes, their mappings with the data
    // object's guard bytes, and the header.
    void createObjects();
    void sizeObjects(std::uint64_t count, std::size_t elementSize);
    void mapCreatedObjects(std::uint64_t elementBytes);
    void initialiseHeader(std::uint64_t count);
#endif
    void removeNames() const;
    void unmapAndClose();

    std::string dataName_;
    std::string infoName_;
    std::uint64_t count_ = 0;
    void* shmData_ = nullptr;
    SharedMemInfo* shmInfo_ = nullptr;
    std::optional<boost::interprocess::shared_memory_object> infoObject_;
    std::optional<boost::interprocess::shared_memory_object> dataObject_;
    std::optional<boost::interprocess::mapped_region> infoRegion_;
    std::optional<boost::interprocess::mapped_region> dataRegion_;
};

#ifndef OV_BRIDGE_EDITOR
// Reserves the space of a new object (posix_fallocate's contract: 0 or an errno).
// Replaceable so that tests can make the system run out of shared memory.
using ShmReserveFunction = int (*)(int fd, off_t length);
ShmReserveFunction setShmReserveFunction(ShmReserveFunction reserve);
#endif

}  // namespace ov
