// An open file descriptor with one owner, closed when the owner goes: the one owner of the system's
// descriptors for the plug-in, the image-file library, the test host and the editor. Header only,
// below all of them.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace ov {

class UniqueFd {
public:
    UniqueFd() = default;
    // Takes over fd; a negative value (a failed open) holds nothing.
    explicit UniqueFd(int fd) noexcept : fd_(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const noexcept { return fd_; }
    explicit operator bool() const noexcept { return fd_ >= 0; }

    // Gives the descriptor up without closing it.
    int release() noexcept { return std::exchange(fd_, -1); }
    // Closes the descriptor held, if any, and takes over fd.
    void reset(int fd = -1) noexcept
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    // Closes the descriptor now, for a caller that must know whether the close succeeded (a file
    // system may report a failed write only then): 0 or the errno value.
    int close() noexcept
    {
        const int fd = release();
        return fd < 0 || ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_ = -1;
};

}  // namespace ov
