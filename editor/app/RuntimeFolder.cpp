/*
 * Gives the process a private runtime folder when XDG_RUNTIME_DIR is unset or empty. The
 * constructor tries the user's folder, then the numbered fallbacks in order, reports a refusal on
 * standard error and names the accepted folder in the variable. restoreEnvironment puts the
 * variable back as empty or unset, once.
 */
#include "app/RuntimeFolder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "hostrows/UniqueFd.h"

namespace ov {
namespace {

constexpr mode_t kFolderMode = 0700;

std::string temporaryBase()
{
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    return tmp && *tmp ? tmp : "/tmp";
}

std::string octal(mode_t mode)
{
    char text[16];
    // Four octal digits with a leading zero, so mode 0755 prints as "0755".
    std::snprintf(text, sizeof text, "%04o", unsigned(mode));
    return text;
}

}  // namespace

std::string userRuntimeFolder(const std::string& base)
{
    return base + "/ovbrevinor3-runtime-" + std::to_string(::geteuid());
}

std::string fallbackRuntimeFolder(const std::string& base, int number)
{
    return userRuntimeFolder(base) + "." + std::to_string(number);
}

std::optional<std::string> prepareUserRuntimeFolder(const std::string& path)
{
    const bool made = ::mkdir(path.c_str(), kFolderMode) == 0;
    // A folder that already exists is not an error here; it is checked below like a new one.
    if (!made && errno != EEXIST)
        return std::string(std::strerror(errno));
    // Opened without following a link, and checked through the open folder, so that what is
    // checked is what was opened.
    const UniqueFd folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder) {
        const int err = errno;
        // O_NOFOLLOW gives ELOOP for a symbolic link, and O_DIRECTORY gives ENOTDIR for anything
        // else that is no folder; other errors keep the system's text.
        if (err != ELOOP && err != ENOTDIR)
            return std::string(std::strerror(err));
        struct stat link {};
        // lstat tells a link apart from another kind of file, since the failed open does not say
        // which it was.
        return std::string(::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) ? "a symbolic link"
                                                                                      : "not a folder");
    }
    // A folder made here may have lost bits to the umask.
    if (made)
        ::fchmod(folder.get(), kFolderMode);
    struct stat status {};
    if (::fstat(folder.get(), &status) != 0)
        return std::string(std::strerror(errno));
    if (!S_ISDIR(status.st_mode))
        return std::string("not a folder");
    if (status.st_uid != ::geteuid())
        return std::string("owned by another user");
    // Keeps the setuid, setgid and sticky bits along with the permissions, so a folder with any of
    // them set is refused as well.
    const mode_t mode = status.st_mode & 07777;
    if (mode != kFolderMode)
        return "mode " + octal(mode) + " instead of " + octal(kFolderMode);
    return std::nullopt;
}

RuntimeFolder::RuntimeFolder()
{
    const char* named = std::getenv("XDG_RUNTIME_DIR");
    // A folder the environment names is left alone, and named_ stays false, so restoreEnvironment
    // changes nothing.
    if (named && *named)
        return;
    // Remembers set-but-empty apart from unset, so the variable can be put back exactly as it was.
    wasEmpty_ = named != nullptr;
    const std::string base = temporaryBase();
    const std::string user = userRuntimeFolder(base);
    const std::optional<std::string> problem = prepareUserRuntimeFolder(user);
    if (!problem) {
        folder_ = user;
    } else {
        // Stops at the first fallback that passes; the fallbacks' own problems are not reported.
        for (int number = 1; number <= kRuntimeFolderFallbacks && folder_.empty(); ++number) {
            const std::string fallback = fallbackRuntimeFolder(base, number);
            if (!prepareUserRuntimeFolder(fallback))
                folder_ = fallback;
        }
        std::fprintf(stderr, "ovbrevinor3_x64: runtime folder %s not used: %s; %s\n", user.c_str(), problem->c_str(),
                     folder_.empty() ? "none of the others could be used either" : ("using " + folder_).c_str());
        // With no usable folder the variable is left untouched.
        if (folder_.empty())
            return;
    }
    ::setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    named_ = true;
}

RuntimeFolder::~RuntimeFolder() { restoreEnvironment(); }

void RuntimeFolder::restoreEnvironment()
{
    if (!named_)
        return;
    // Cleared first, so a second call (the destructor after an explicit call) does nothing.
    named_ = false;
    if (wasEmpty_)
        ::setenv("XDG_RUNTIME_DIR", "", 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace ov
