#include "AtomicFile.h"

#include "ImageIOError.h"
#include "ovImageIO.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace ov::imageio {
namespace {

std::atomic<testing::CommitFault> gCommitFault{testing::CommitFault::None};

bool faultAt(testing::CommitFault step)
{
    testing::CommitFault expected = step;
    if (!gCommitFault.compare_exchange_strong(expected, testing::CommitFault::None))
        return false;
    errno = EIO;
    return true;
}

[[noreturn]] void failWrite(const std::string& what, int error)
{
    throw ImageIOError(OV_IMAGEIO_ERR_WRITE, what + ": " + std::strerror(error));
}

// A save through a symbolic link replaces the file it points to, not the link.
std::string resolveTarget(const std::string& target)
{
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return target;
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(target.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : target;
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string uniqueSuffix()
{
    static std::atomic<unsigned> counter{0};
    const auto ticks = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    uint64_t x = ticks ^ (uint64_t(::getpid()) << 32) ^ (uint64_t(counter++) * 0x9E3779B97F4A7C15ull);
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string s;
    for (int i = 0; i < 8; ++i, x /= 36)
        s += digits[x % 36];
    return s;
}

}  // namespace

void testing::injectCommitFault(CommitFault fault) { gCommitFault = fault; }

AtomicFile::AtomicFile(const std::string& target) : target_(resolveTarget(target))
{
    struct stat st {};
    const bool exists = ::stat(target_.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode))
        throw ImageIOError(OV_IMAGEIO_ERR_WRITE, target_ + ": not a regular file");
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        tempPath_ = target_ + ".ovtmp-" + uniqueSuffix();
        // Mode 0666 lets the umask decide for a new file; an existing target's bits follow below.
        fd_ = ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd_ < 0 && errno != EEXIST)
            failWrite(tempPath_, errno);
    }
    if (fd_ < 0)
        failWrite(tempPath_, EEXIST);
    if (exists) {
        // Ownership can only be kept by a privileged process; a failure there is no error.
        if (::fchown(fd_, st.st_uid, st.st_gid) != 0) {}
        ::fchmod(fd_, st.st_mode & 07777);
    }
}

AtomicFile::~AtomicFile()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!committed_)
        ::unlink(tempPath_.c_str());
}

void AtomicFile::commit()
{
    if (faultAt(testing::CommitFault::Sync) || ::fsync(fd_) != 0)
        failWrite(tempPath_, errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        failWrite(tempPath_, errno);
    if (faultAt(testing::CommitFault::Rename) || ::rename(tempPath_.c_str(), target_.c_str()) != 0)
        failWrite(target_, errno);
    committed_ = true;
    // Make the rename itself durable; the new file is in place whatever this gives.
    const int folder = ::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

}  // namespace ov::imageio
