#include "image/PageBytes.h"

#include <sys/mman.h>

#include <cstdint>

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

}  // namespace

void PageBytesRelease::operator()(uchar* bytes) const
{
    if (bytes && mapping)
        ::munmap(mapping, mappedBytes);
}

PageBytes allocatePageBytes(std::size_t bytes)
{
    if (bytes == 0 || bytes > SIZE_MAX - 2 * kHugePage)
        return PageBytes();
    // Room to start at a huge page's boundary, so that every huge page lies within the block.
    const std::size_t mappedBytes = bytes + kHugePage;
    void* mapping = ::mmap(nullptr, mappedBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED)
        return PageBytes();
    const auto start = (reinterpret_cast<std::uintptr_t>(mapping) + kHugePage - 1) & ~(kHugePage - 1);
    auto* first = reinterpret_cast<uchar*>(start);
    // Only a hint: without huge pages the block is the same, in small pages.
    ::madvise(first, bytes, MADV_HUGEPAGE);
    return PageBytes(first, PageBytesRelease{mappedBytes, mapping});
}
