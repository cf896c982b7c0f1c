// Whole reads and writes on a file descriptor, retried across interruptions and short counts.
#pragma once

#include <cstddef>
#include <sys/types.h>

namespace ov::imageio {

// Bytes read, less than size only at the end of the file; -1 on an error.
ssize_t readFully(int fd, void* data, size_t size) noexcept;
// True when every byte was written.
bool writeFully(int fd, const void* data, size_t size) noexcept;

}  // namespace ov::imageio
