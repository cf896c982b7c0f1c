#include "ovbridge/RegFileStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "ovbridge/RegTextFormat.h"

#ifndef OV_REGISTRY_DEFAULT_FILE
#define OV_REGISTRY_DEFAULT_FILE "/etc/orvelworks/registry.reg"
#endif

namespace ov {
namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

bool writeAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        text.remove_prefix(std::size_t(n));
    }
    return true;
}

}  // namespace

RegLoad RegFileStore::load(RegDocument& document) const
{
    document = {};
    // Non-blocking, so that a FIFO in the file's place cannot hang the caller.
    FileDescriptor fd(::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0)
        return errno == ENOENT ? RegLoad::Missing : RegLoad::Failed;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return RegLoad::Failed;
    std::string text;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return RegLoad::Failed;
        }
        if (n == 0)
            break;
        text.append(buffer, std::size_t(n));
    }
    document = parseRegText(text);
    return RegLoad::Loaded;
}

bool RegFileStore::save(const RegDocument& document)
{
    std::string temp = path_ + ".XXXXXX";
    FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.get() < 0)
        return false;

    struct stat old {};
    const mode_t mode = ::stat(path_.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    const bool written = ::fchmod(fd.get(), mode) == 0 && writeAll(fd.get(), formatRegText(document)) &&
                         ::fsync(fd.get()) == 0 && ::close(fd.release()) == 0;
    if (!written || ::rename(temp.c_str(), path_.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

std::string registryFilePath()
{
    const char* fromEnv = std::getenv("OV_REGISTRY_FILE");
    if (fromEnv && *fromEnv)
        return fromEnv;
    return OV_REGISTRY_DEFAULT_FILE;
}

std::shared_ptr<RegStore> systemRegistryStore() { return std::make_shared<RegFileStore>(registryFilePath()); }

}  // namespace ov
