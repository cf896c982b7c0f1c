/*
 * Reads and replaces whole text files and reports failures as errno values, with 0 for success.
 * readTextFile accepts only a regular file within a size limit. replaceTextFile writes a temporary
 * file beside the target with the old file's mode bits, syncs and closes it, then renames it over
 * the path, so the path holds either the old or the new content. UniqueFd owns each descriptor, so
 * every early return closes it.
 */
#include "ovbridge/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "hostrows/UniqueFd.h"

namespace ov {
namespace {

int writeAll(int fd, std::string_view text)
{
    // write may take fewer bytes than given, so the loop drops what was written and retries the
    // rest; an interrupted call is simply repeated.
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        text.remove_prefix(std::size_t(n));
    }
    return 0;
}

// Writes the temporary file and closes it: 0 or an errno value.
int fillTemporary(UniqueFd fd, mode_t mode, std::string_view text)
{
    // The mode is set before any text goes in; if fchmod fails its errno is kept and nothing is
    // written.
    int err = ::fchmod(fd.get(), mode) == 0 ? writeAll(fd.get(), text) : errno;
    if (err == 0 && ::fsync(fd.get()) != 0)
        err = errno;
    // The descriptor is always closed; its error counts only when every earlier step succeeded.
    const int closed = fd.close();
    return err != 0 ? err : closed;
}

}  // namespace

int readTextFile(const std::string& path, std::string& text, std::size_t maxBytes)
{
    text.clear();
    // Non-blocking, so that a FIFO in the file's place cannot hang the caller.
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0)
        return errno;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    // The size is checked before any reading, so an oversized file is refused without being read.
    if (std::uintmax_t(st.st_size) > maxBytes)
        return EFBIG;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return 0;
        // Comparing with the room left cannot overflow, because text.size() never exceeds
        // maxBytes.
        if (std::size_t(n) > maxBytes - text.size()) {  // the file grew while it was read
            text.clear();
            return EFBIG;
        }
        text.append(buffer, std::size_t(n));
    }
}

int replaceTextFile(const std::string& path, std::string_view text)
{
    // mkostemp fills in the X characters in place; the temporary lies in the target's folder so
    // that the rename stays within one file system.
    std::string temp = path + ".XXXXXX";
    UniqueFd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (!fd)
        return errno;
    struct stat old {};
    // A new file gets 0644; an existing one keeps its permission and special bits, read through
    // any symbolic link.
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    int err = fillTemporary(std::move(fd), mode, text);
    if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0)
        err = errno;
    // After a successful rename the temporary name no longer exists, so only failures leave one to
    // remove.
    if (err != 0)
        ::unlink(temp.c_str());
    return err;
}

}  // namespace ov
