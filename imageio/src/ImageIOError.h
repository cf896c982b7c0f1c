// The one exception type inside the library; the exported functions turn it into their result.
#pragma once

#include <stdexcept>
#include <string>

namespace ov::imageio {

class ImageIOError : public std::runtime_error {
public:
    // systemError: the errno value behind the failure, 0 when the system reported none.
    ImageIOError(int code, const std::string& what, int systemError = 0)
        : std::runtime_error(what), code_(code), systemError_(systemError)
    {}
    int code() const noexcept { return code_; }
    int systemError() const noexcept { return systemError_; }

private:
    int code_;
    int systemError_;
};

}  // namespace ov::imageio
