/*
 * Keeps loaded images in a map keyed by the address of their host rows, so the rows a caller hands
 * back to save or release lead to their image; each access holds the one mutex.
 */
#include "ImageRegistry.h"

namespace ov::imageio {

ImageRegistry& ImageRegistry::instance()
{
    static ImageRegistry registry;
    return registry;
}

void ImageRegistry::add(std::unique_ptr<LoadedImage> image)
{
    const void* key = image->pixels().hostRows();
    std::lock_guard lock(mutex_);
    // A second image with the same row address replaces the first one and destroys it.
    images_[key] = std::move(image);
}

const LoadedImage* ImageRegistry::find(const void* rows) const
{
    std::lock_guard lock(mutex_);
    const auto it = images_.find(rows);
    return it == images_.end() ? nullptr : it->second.get();
}

bool ImageRegistry::release(const void* rows)
{
    std::unique_ptr<LoadedImage> image;
    {
        std::lock_guard lock(mutex_);
        const auto it = images_.find(rows);
        if (it == images_.end())
            return false;
        image = std::move(it->second);
        images_.erase(it);
    }
    return true;  // the image is destroyed here, outside the lock
}

}  // namespace ov::imageio
