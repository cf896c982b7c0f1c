#include "image/UnshownImage.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <new>
#include <vector>

namespace {

struct Mapping {
    void* address;
    std::size_t bytes;
};

// The first pixels of the unshown images that exist.
std::mutex unshownMutex;
std::vector<const void*> unshownImages;

void unmap(void* info)
{
    auto* mapping = static_cast<Mapping*>(info);
    {
        const std::lock_guard lock(unshownMutex);
        std::erase(unshownImages, mapping->address);
    }
    ::munmap(mapping->address, mapping->bytes);
    delete mapping;
}

}  // namespace

QImage makeUnshownImage(int width, int height, QImage::Format format)
{
    const qsizetype bytesPerLine = qsizetype(width) * 4;
    const std::size_t bytes = std::size_t(bytesPerLine) * std::size_t(height > 0 ? height : 0);
    if (width <= 0 || height <= 0 || bytes == 0)
        throw std::bad_alloc();
    void* address = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (address == MAP_FAILED)
        throw std::bad_alloc();
    auto* mapping = new Mapping{address, bytes};
    {
        const std::lock_guard lock(unshownMutex);
        unshownImages.push_back(address);
    }
    QImage image(static_cast<uchar*>(address), width, height, bytesPerLine, format, unmap, mapping);
    if (image.isNull()) {
        unmap(mapping);
        throw std::bad_alloc();
    }
    return image;
}

bool isUnshownImage(const uchar* bits)
{
    const std::lock_guard lock(unshownMutex);
    return bits && std::find(unshownImages.begin(), unshownImages.end(), bits) != unshownImages.end();
}
