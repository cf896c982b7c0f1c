// The one exception type inside the library; the exported functions turn it into their result.
#pragma once

#include <stdexcept>
#include <string>

namespace ov::imageio {

class ImageIOError : public std::runtime_error {
public:
    ImageIOError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
    int code() const noexcept { return code_; }

private:
    int code_;
};

}  // namespace ov::imageio
