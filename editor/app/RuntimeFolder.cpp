#include "app/RuntimeFolder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace ov {
namespace {

constexpr mode_t kFolderMode = 0700;

std::string temporaryBase()
{
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

std::string octal(mode_t mode)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04o", unsigned(mode));
    return text;
}

// An open file descriptor, closed when it goes.
class OpenFolder {
public:
    explicit OpenFolder(const std::string& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC))
    {}
    ~OpenFolder()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// A folder of this run's own beside the user's, or nothing when it cannot be made.
std::optional<std::string> makeOwnFolder(const std::string& base)
{
    std::string pattern = userRuntimeFolder(base) + ".XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return std::nullopt;
    // mkdtemp's mode is subject to the umask.
    ::chmod(pattern.c_str(), kFolderMode);
    return pattern;
}

}  // namespace

std::string userRuntimeFolder(const std::string& base)
{
    return base + "/ovbrevinor3-runtime-" + std::to_string(::geteuid());
}

std::optional<std::string> prepareUserRuntimeFolder(const std::string& path)
{
    const bool made = ::mkdir(path.c_str(), kFolderMode) == 0;
    if (!made && errno != EEXIST)
        return std::string(std::strerror(errno));
    // Opened without following a link, and checked through the open folder, so that what is
    // checked is what was opened.
    const OpenFolder folder(path);
    if (folder.fd() < 0) {
        const int err = errno;
        if (err != ELOOP && err != ENOTDIR)
            return std::string(std::strerror(err));
        struct stat link {};
        return std::string(::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) ? "a symbolic link"
                                                                                      : "not a folder");
    }
    // A folder made here may have lost bits to the umask.
    if (made)
        ::fchmod(folder.fd(), kFolderMode);
    struct stat status {};
    if (::fstat(folder.fd(), &status) != 0)
        return std::string(std::strerror(errno));
    if (!S_ISDIR(status.st_mode))
        return std::string("not a folder");
    if (status.st_uid != ::geteuid())
        return std::string("owned by another user");
    const mode_t mode = status.st_mode & 07777;
    if (mode != kFolderMode)
        return "mode " + octal(mode) + " instead of " + octal(kFolderMode);
    return std::nullopt;
}

RuntimeFolder::RuntimeFolder()
{
    const char* named = std::getenv("XDG_RUNTIME_DIR");
    if (named && *named)
        return;
    const std::string base = temporaryBase();
    const std::string user = userRuntimeFolder(base);
    if (const std::optional<std::string> problem = prepareUserRuntimeFolder(user)) {
        const std::optional<std::string> own = makeOwnFolder(base);
        std::fprintf(stderr, "ovbrevinor3_x64: runtime folder %s not used: %s\n", user.c_str(), problem->c_str());
        if (!own)
            return;
        created_ = *own;
        ownFolder_ = true;
    } else {
        created_ = user;
    }
    ::setenv("XDG_RUNTIME_DIR", created_.c_str(), 1);
}

RuntimeFolder::~RuntimeFolder()
{
    if (created_.empty())
        return;
    ::unsetenv("XDG_RUNTIME_DIR");
    if (ownFolder_) {
        std::error_code ec;
        std::filesystem::remove_all(created_, ec);
    } else {
        ::rmdir(created_.c_str());
    }
}

}  // namespace ov
