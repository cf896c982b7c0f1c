/*
 * Overwrites an open target with a source file's bytes, in 1 MiB chunks read by pread from offset
 * 0. It then trims the target and syncs it. The result carries the failing errno and whether the
 * target's bytes may have changed, and a one-shot counter lets tests cut a copy short.
 */
#include "InPlaceCopy.h"

#include "FdIo.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ov::imageio {
namespace {

std::atomic<long long> gFailAfter{-1};

constexpr size_t kChunkBytes = size_t(1) << 20;

}  // namespace

void testing::failCopyAfter(long long bytes) { gFailAfter = bytes; }

InPlaceCopyResult copyOver(int from, int to) noexcept
{
    struct stat source {};
    struct stat target {};
    if (::fstat(from, &source) != 0 || ::fstat(to, &target) != 0)
        return {errno, false};
    // Blocks past the end without changing the length; a file system without the call goes on.
    if (source.st_size > target.st_size &&
        ::fallocate(to, FALLOC_FL_KEEP_SIZE, target.st_size, source.st_size - target.st_size) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS)
        return {errno, false};

    std::vector<char> chunk;
    try {
        chunk.resize(kChunkBytes);
    } catch (...) {
        return {ENOMEM, false};
    }
    // Taking the value and resetting it to -1 makes a requested fault apply to one copy only.
    const long long failAfter = gFailAfter.exchange(-1);
    off_t done = 0;
    for (;;) {
        const ssize_t n = ::pread(from, chunk.data(), chunk.size(), done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return {errno, done > 0};
        if (n == 0)
            break;
        size_t count = size_t(n);
        const bool fault = failAfter >= 0 && done + off_t(count) > off_t(failAfter);
        if (fault)
            count = size_t(std::max<off_t>(off_t(failAfter) - done, 0));
        errno = 0;
        if (::lseek(to, done, SEEK_SET) != done || !writeFully(to, chunk.data(), count))
            return {errno != 0 ? errno : EIO, true};
        if (fault)
            return {EIO, true};
        done += off_t(count);
    }
    // Cutting the target to done drops the tail of an older, longer content.
    if (::ftruncate(to, done) != 0 || ::fsync(to) != 0)
        return {errno, true};
    return {};
}

}  // namespace ov::imageio
