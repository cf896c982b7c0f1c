#include "AtomicFile.h"

#include "ImageIOError.h"
#include "InPlaceCopy.h"
#include "ovImageIO.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace ov::imageio {
namespace {

std::atomic<testing::CommitFault> gCommitFault{testing::CommitFault::None};
std::atomic<bool> gForceNamed{false};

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
    throw ImageIOError(OV_IMAGEIO_ERR_WRITE, what + ": " + std::strerror(error), error);
}

[[noreturn]] void failChanged(const std::string& what)
{
    throw ImageIOError(OV_IMAGEIO_ERR_CHANGED, what + ": no longer the file that was loaded");
}

// A save through a symbolic link replaces the file it points to, not the link.
std::string resolveTarget(const std::string& target)
{
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return target;
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(target.c_str(), nullptr), &std::free);
    if (!real)
        failWrite(target, errno);
    return std::string(real.get());
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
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

// The errors by which a file system or an older kernel refuses O_TMPFILE.
bool refusesUnnamed(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

}  // namespace

void testing::injectCommitFault(CommitFault fault) { gCommitFault = fault; }
void testing::forceNamedTemporary(bool named) { gForceNamed = named; }

AtomicFile::AtomicFile(const std::string& target, std::optional<FileIdentity> expected)
    : target_(resolveTarget(target)), name_(nameOf(target_)), expected_(expected)
{
    if (name_.empty())
        throw ImageIOError(OV_IMAGEIO_ERR_WRITE, target_ + ": not a file name");
    folder_.reset(::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder_)
        failWrite(target_, errno);
    checkTarget();
    if (gForceNamed)
        createNamed();
    else
        createUnnamed();
    if (existing_) {
        // A user who is not root may give a file only his own uid and one of his groups: where
        // the new file cannot be the target's, its bytes go into the target instead.
        inPlace_ = ::fchown(fd_.get(), existing_->st_uid, existing_->st_gid) != 0;
        ::fchmod(fd_.get(), existing_->st_mode & 07777);
    }
}

AtomicFile::~AtomicFile()
{
    if (!committed_ && !keepNew_ && !tempName_.empty())
        ::unlinkat(folder_.get(), tempName_.c_str(), 0);
}

// The target must be a regular file the process may write, and the file it was at the start
// (and the expected file, when one is given); a target that does not exist is created.
void AtomicFile::checkTarget()
{
    struct stat st {};
    if (::fstatat(folder_.get(), name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            failWrite(target_, errno);
        if (expected_ || existing_)
            failChanged(target_);
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        if (expected_ || existing_)
            failChanged(target_);
        throw ImageIOError(OV_IMAGEIO_ERR_WRITE, target_ + ": not a regular file");
    }
    const FileIdentity found = FileIdentity::of(st);
    if ((expected_ && found != *expected_) || (existing_ && found != FileIdentity::of(*existing_)) ||
        (!existing_ && fd_))
        failChanged(target_);
    // A file whose owner may not write it is write-protected for everyone: root may write any
    // file, but a protected photo is not replaced behind its owner's back.
    if (!(st.st_mode & S_IWUSR))
        throw ImageIOError(OV_IMAGEIO_ERR_PROTECTED, target_ + ": the file is write-protected");
    // Refused as an in-place write would be: read-only file systems, another user's file, ACLs.
    if (::faccessat(folder_.get(), name_.c_str(), W_OK, AT_EACCESS) != 0)
        failWrite(target_, errno);
    existing_ = st;
}

void AtomicFile::createUnnamed()
{
    // Mode 0666 lets the umask decide for a new file; an existing target's bits follow.
    fd_.reset(::openat(folder_.get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666));
    if (fd_) {
        unnamed_ = true;
        return;
    }
    if (!refusesUnnamed(errno))
        failWrite(target_, errno);
    createNamed();
}

void AtomicFile::createNamed()
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = name_ + ".ovtmp-" + uniqueSuffix();
        fd_.reset(::openat(folder_.get(), name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
        if (fd_) {
            tempName_ = name;
            return;
        }
        if (errno != EEXIST)
            failWrite(target_, errno);
    }
    failWrite(target_, EEXIST);
}

// Gives the complete unnamed file a temporary name, from which it is renamed over the target.
void AtomicFile::linkIn()
{
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd_.get());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = name_ + ".ovtmp-" + uniqueSuffix();
        if (::linkat(AT_FDCWD, self, folder_.get(), name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
            // Without /proc; needs the right to search by descriptor on older kernels.
            (errno != EEXIST && ::linkat(fd_.get(), "", folder_.get(), name.c_str(), AT_EMPTY_PATH) == 0)) {
            tempName_ = name;
            return;
        }
        if (errno != EEXIST)
            failWrite(target_, errno);
    }
    failWrite(target_, EEXIST);
}

void AtomicFile::commit()
{
    if (faultAt(testing::CommitFault::Sync) || ::fsync(fd_.get()) != 0)
        failWrite(target_, errno);
    // Whatever happened to the name while the file was written, it must still be the target.
    checkTarget();
    if (unnamed_)
        linkIn();
    if (inPlace_) {
        writeInPlace();
        return;
    }
    if (faultAt(testing::CommitFault::Rename) ||
        ::renameat(folder_.get(), tempName_.c_str(), folder_.get(), name_.c_str()) != 0)
        failWrite(target_, errno);
    committed_ = true;
    fd_.reset();
    // Make the rename itself durable; the new file is in place whatever this gives.
    ::fsync(folder_.get());
}

// The complete new file, named beside the target and on disk, is copied over the target's own
// bytes; the name goes once the copy is on disk too.
void AtomicFile::writeInPlace()
{
    if (::fsync(folder_.get()) != 0)
        failWrite(target_, errno);
    // Non-blocking: whatever took the name meanwhile (a FIFO) cannot hang the open.
    UniqueFd target(::openat(folder_.get(), name_.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!target) {
        if (errno == ELOOP || errno == ENOENT || errno == ENXIO)
            failChanged(target_);
        failWrite(target_, errno);
    }
    struct stat st {};
    if (::fstat(target.get(), &st) != 0)
        failWrite(target_, errno);
    if (!S_ISREG(st.st_mode) || FileIdentity::of(st) != FileIdentity::of(*existing_))
        failChanged(target_);
    const InPlaceCopyResult copied = copyOver(fd_.get(), target.get());
    if (copied.error != 0 && !copied.touched)
        failWrite(target_, copied.error);
    if (copied.error != 0) {
        keepNew_ = true;
        const std::string kept = folderOf(target_) + "/" + tempName_;
        throw ImageIOError(OV_IMAGEIO_ERR_PARTIAL, kept, copied.error);
    }
    committed_ = true;
    ::unlinkat(folder_.get(), tempName_.c_str(), 0);
    fd_.reset();
    ::fsync(folder_.get());
}

}  // namespace ov::imageio
