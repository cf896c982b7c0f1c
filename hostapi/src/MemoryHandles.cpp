/*
 * Creates zero-filled byte buffers behind the opaque handle type and hands the five callbacks out
 * as one HandleProcs table, while an atomic counter tracks live handles so a caller can check that
 * each handle it made was disposed. Locking only counts and returns the buffer; disposal ignores
 * the lock count.
 */
#include "hostapi/MemoryHandles.h"

#include <atomic>
#include <cstring>

struct OpaqueHostHandle {
    std::vector<char> bytes;
    int lockCount = 0;
};

namespace ovhost {
namespace {

std::atomic<std::size_t> liveHandles{0};

Handle newHandle(std::int32_t size)
{
    // A negative size makes no handle and leaves the count unchanged.
    if (size < 0)
        return nullptr;
    auto* h = new OpaqueHostHandle;
    h->bytes.assign(std::size_t(size), 0);
    ++liveHandles;
    return h;
}

void disposeHandle(Handle h)
{
    if (!h)
        return;
    delete h;
    --liveHandles;
}

// The bool argument is ignored.
char* lockHandle(Handle h, bool)
{
    if (!h)
        return nullptr;
    ++h->lockCount;
    return h->bytes.data();
}

void unlockHandle(Handle h)
{
    if (h && h->lockCount > 0)
        --h->lockCount;
}

std::int32_t handleSize(Handle h) { return h ? std::int32_t(h->bytes.size()) : 0; }

HandleProcs procs{newHandle, disposeHandle, lockHandle, unlockHandle, handleSize};

}  // namespace

HandleProcs* memoryHandleProcs() { return &procs; }

Handle newHandleWithBytes(std::span<const char> bytes)
{
    Handle h = newHandle(std::int32_t(bytes.size()));
    // An empty span copies nothing, so the handle holds zero bytes.
    if (!bytes.empty())
        std::memcpy(h->bytes.data(), bytes.data(), bytes.size());
    return h;
}

// A null handle yields an empty vector.
std::vector<char> handleBytes(Handle h) { return h ? h->bytes : std::vector<char>{}; }

std::size_t liveHandleCount() { return liveHandles.load(); }

}  // namespace ovhost
