// The images read by ovImageLoad, found again by their pixel rows. An image stays until the
// caller releases it, or the library is unloaded.
#pragma once

#include "LoadedImage.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace ov::imageio {

class ImageRegistry {
public:
    static ImageRegistry& instance();

    void add(std::unique_ptr<LoadedImage> image);
    // The image whose host rows start at rows, or null.
    const LoadedImage* find(const void* rows) const;
    // Destroys the image whose host rows start at rows; false when there is none.
    bool release(const void* rows);

private:
    mutable std::mutex mutex_;
    std::unordered_map<const void*, std::unique_ptr<LoadedImage>> images_;
};

}  // namespace ov::imageio
