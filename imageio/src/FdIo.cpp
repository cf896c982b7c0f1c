/*
 * Loops over read and write until the whole size is moved, retrying on EINTR and continuing after
 * short counts.
 */
#include "FdIo.h"

#include <cerrno>
#include <cstdint>
#include <unistd.h>

namespace ov::imageio {

ssize_t readFully(int fd, void* data, size_t size) noexcept
{
    auto* p = static_cast<uint8_t*>(data);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, p + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        // End of file: the bytes read so far are returned, fewer than size.
        if (n == 0)
            break;
        done += size_t(n);
    }
    return ssize_t(done);
}

bool writeFully(int fd, const void* data, size_t size) noexcept
{
    const auto* p = static_cast<const uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that returns zero also fails, so the loop cannot spin without progress.
        if (n <= 0)
            return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

}  // namespace ov::imageio
