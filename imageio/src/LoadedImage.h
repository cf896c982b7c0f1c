// One image read by ovImageLoad: its pixels and the file settings a save writes back.
#pragma once

#include "FileIdentity.h"
#include "FileSettings.h"
#include "ImagePixels.h"
#include "ovImageIO.h"

namespace ov::imageio {

class LoadedImage {
public:
    LoadedImage(FileSettings settings, ImagePixels pixels) : settings_(std::move(settings)), pixels_(std::move(pixels))
    {}

    const FileSettings& settings() const { return settings_; }
    ImagePixels& pixels() { return pixels_; }
    const ImagePixels& pixels() const { return pixels_; }

    // The description handed to the caller. The profile is shown only when it can describe
    // the RGB rows; any other profile stays with the file settings and is written back.
    ImageIODesc describe();
    bool profileShown() const;

    // The file the image was read from: the name it was given by, and the file it led to.
    void setSource(std::string path, FileIdentity identity)
    {
        sourcePath_ = std::move(path);
        sourceIdentity_ = identity;
    }
    const std::string& sourcePath() const { return sourcePath_; }
    FileIdentity sourceIdentity() const { return sourceIdentity_; }

    // True when desc still describes these pixels as describe() gave them.
    bool matches(const ImageIODesc& desc) const;

private:
    FileSettings settings_;
    ImagePixels pixels_;
    std::string sourcePath_;
    FileIdentity sourceIdentity_;
};

}  // namespace ov::imageio
