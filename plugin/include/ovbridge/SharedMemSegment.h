// A named shared-memory segment of count elements of T, followed by 16 guard bytes
// of value 8, with a header holding the count and a recursive spin lock.
//
// The plug-in module creates segments; the editor only opens them (its build has no
// creating constructor). Both remove the names when they destroy their segment.
// getShmData, lockSharedMem, unlockSharedMem and getShmInfo follow the host's names.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <type_traits>

#include "ovbridge/RunRecord.h"
#include "ovbridge/SharedMemCore.h"

template <class T>
class SharedMemSegment {
    static_assert(std::is_trivially_copyable_v<T>);

public:
#ifndef OV_BRIDGE_EDITOR
    // count > 0 creates the segment (createSharedMem); 0 opens it (OpenSharedMem).
    SharedMemSegment(const char* name, const ov::ShmRunQualifier& run, std::uint64_t count)
        : core_(count > 0 ? ov::SharedMemCore(name, run, count, sizeof(T)) : ov::SharedMemCore(name, run, sizeof(T)))
    {}
#endif
    // Opens an existing segment.
    SharedMemSegment(const char* name, const ov::ShmRunQualifier& run) : core_(name, run, sizeof(T)) {}

    T* getShmData() const { return static_cast<T*>(core_.data()); }
    std::uint64_t count() const { return core_.count(); }
    SharedMemInfo* getShmInfo() const { return core_.info(); }

    int lockSharedMem() { return core_.lockSharedMem(); }
    int unlockSharedMem() { return core_.unlockSharedMem(); }

    // The 16 bytes behind the elements.
    std::span<std::uint8_t, ov::kGuardByteCount> guardBytes() const
    {
        auto* end = static_cast<std::uint8_t*>(core_.data()) + count() * sizeof(T);
        return std::span<std::uint8_t, ov::kGuardByteCount>(end, ov::kGuardByteCount);
    }
    bool guardBytesIntact() const
    {
        const auto g = guardBytes();
        return std::all_of(g.begin(), g.end(), [](std::uint8_t b) { return b == ov::kGuardByteValue; });
    }

    const ov::SharedMemCore& core() const { return core_; }

private:
    ov::SharedMemCore core_;
};
