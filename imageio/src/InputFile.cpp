#include "InputFile.h"

#include "ImageIOError.h"
#include "ovImageIO.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ov::imageio {

InputFile::InputFile(const char* path) : path_(path)
{
    // Non-blocking, so that a named pipe given as the path cannot hang the open.
    fd_ = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0) {
        const int error = errno;
        throw ImageIOError(OV_IMAGEIO_ERR_OPEN, path_ + ": " + std::strerror(error), error);
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        throw ImageIOError(OV_IMAGEIO_ERR_OPEN, path_ + ": not a regular file");
    }
    size_ = uint64_t(st.st_size);
    identity_ = FileIdentity::of(st);
}

InputFile::~InputFile() { ::close(fd_); }

}  // namespace ov::imageio
