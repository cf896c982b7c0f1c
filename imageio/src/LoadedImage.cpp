/*
 * Turns a loaded image into the caller's description and checks a description handed back on save.
 * Both read the layout and the stride from the pixels. The profile pointer aims into the settings'
 * own storage, so it stays valid while the image is registered.
 */
#include "LoadedImage.h"

#include "IccProfile.h"

namespace ov::imageio {

bool LoadedImage::profileShown() const { return describesRgb(settings_.profile); }

ImageIODesc LoadedImage::describe()
{
    ImageIODesc d{};
    const ImageLayout& l = pixels_.layout();
    if (l.bitsPerSample == 8)
        d.pixels8 = pixels_.hostRows();
    else
        d.pixels16 = reinterpret_cast<uint16_t*>(pixels_.hostRows());
    d.rowBytes = pixels_.rowBytes();
    d.width = l.width;
    d.height = l.height;
    if (profileShown()) {
        d.icc = settings_.profile.data();
        d.iccSize = settings_.profile.size();
    }
    d.bitsPerChannel = l.bitsPerSample;
    return d;
}

bool LoadedImage::matches(const ImageIODesc& desc) const
{
    const ImageLayout& l = pixels_.layout();
    // The row pointer is not compared, because the registry already found this image by it.
    return desc.width == l.width && desc.height == l.height && desc.rowBytes == pixels_.rowBytes() &&
           desc.bitsPerChannel == l.bitsPerSample;
}

}  // namespace ov::imageio
