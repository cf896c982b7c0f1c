// A regular file opened for reading, closed when the object goes.
#pragma once

#include "FileIdentity.h"
#include "hostrows/UniqueFd.h"

#include <cstdint>
#include <string>

namespace ov::imageio {

class InputFile {
public:
    // Throws ImageIOError OPEN when the path cannot be opened (with the system's error) or is no
    // regular file (EISDIR for a folder, EINVAL for any other kind).
    explicit InputFile(const char* path);

    int fd() const { return fd_.get(); }
    const std::string& path() const { return path_; }
    uint64_t size() const { return size_; }
    FileIdentity identity() const { return identity_; }

private:
    std::string path_;
    UniqueFd fd_;
    uint64_t size_ = 0;
    FileIdentity identity_;
};

}  // namespace ov::imageio
