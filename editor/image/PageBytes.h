// A large block of bytes mapped from the system, all zero, in huge pages where the system
// allows them: writing it faults in one page per 2 MB instead of one per 4 KB, and its zeros
// cost no pass of their own.
#pragma once

#include <QtGlobal>

#include <cstddef>
#include <memory>

struct PageBytesRelease {
    std::size_t mappedBytes = 0;
    void* mapping = nullptr;
    void operator()(uchar* bytes) const;
};

using PageBytes = std::unique_ptr<uchar[], PageBytesRelease>;

// bytes zero bytes; null when they cannot be mapped.
PageBytes allocatePageBytes(std::size_t bytes);
