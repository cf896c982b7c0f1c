#include "InputFile.h"

#include "ImageIOError.h"
#include "ovImageIO.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ov::imageio {
namespace {

[[noreturn]] void failOpen(const std::string& path, int error)
{
    throw ImageIOError(OV_IMAGEIO_ERR_OPEN, path + ": " + std::strerror(error), error);
}

}  // namespace

InputFile::InputFile(const char* path) : path_(path)
{
    // Non-blocking, so that a named pipe given as the path cannot hang the open.
    fd_.reset(::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd_)
        failOpen(path_, errno);
    struct stat st {};
    if (::fstat(fd_.get(), &st) != 0)
        failOpen(path_, errno);
    // With the errno value that reading such a file would give.
    if (!S_ISREG(st.st_mode))
        throw ImageIOError(OV_IMAGEIO_ERR_OPEN, path_ + ": not a regular file", S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    size_ = uint64_t(st.st_size);
    identity_ = FileIdentity::of(st);
}

}  // namespace ov::imageio
