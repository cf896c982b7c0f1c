/*
 * Builds zero-filled page-backed QImages and keeps a mutex-guarded list of their first-pixel
 * addresses, so isUnshownImage can tell such images apart while they exist. makeUnshownImage
 * registers the address and hands a heap-held block to QImage as cleanup info; unmap, run when the
 * image data is released, unregisters the address and then frees the block.
 */
#include "image/UnshownImage.h"

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "image/PageBytes.h"

namespace {

// The first pixels of the unshown images that exist.
std::mutex unshownMutex;
std::vector<const void*> unshownImages;

// The image's cleanup: info is the image's heap-held block.
void unmap(void* info)
{
    auto* block = static_cast<PageBytes*>(info);
    {
        const std::lock_guard lock(unshownMutex);
        std::erase(unshownImages, static_cast<const void*>(block->get()));
    }
    delete block;
}

}  // namespace

QImage makeUnshownImage(int width, int height, QImage::Format format)
{
    const qsizetype bytesPerLine = qsizetype(width) * 4;
    // Height is clamped to 0 before the multiply, so a negative height cannot wrap into a huge
    // unsigned size; zero or negative sizes are refused just below.
    const std::size_t bytes = std::size_t(bytesPerLine) * std::size_t(height > 0 ? height : 0);
    if (width <= 0 || height <= 0 || bytes == 0)
        throw std::bad_alloc();
    PageBytes block = allocatePageBytes(bytes);
    if (!block)
        throw std::bad_alloc();
    uchar* address = block.get();
    auto* mapping = new PageBytes(std::move(block));
    {
        const std::lock_guard lock(unshownMutex);
        unshownImages.push_back(address);
    }
    QImage image(address, width, height, bytesPerLine, format, unmap, mapping);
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
