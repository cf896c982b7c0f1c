#include "ovbridge/StaleSegments.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <string_view>

#include "ovbridge/RunRecord.h"
#include "ovbridge/ShmRunQualifier.h"
#include "ovbridge/TraceFile.h"

namespace ov {
namespace {

struct FolderCloser {
    void operator()(DIR* folder) const { ::closedir(folder); }
};
using FolderListing = std::unique_ptr<DIR, FolderCloser>;

// The host pid of a run object's name; nothing for any other name.
std::optional<pid_t> runObjectHost(std::string_view name)
{
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    std::string_view object = name.substr(0, dot);
    if (object.size() > 4 && object.substr(object.size() - 4) == "Info")
        object.remove_suffix(4);
    if (object != kParamSegmentName && object != kImageSegmentName && object != kProfileSegmentName)
        return std::nullopt;
    return ShmRunQualifier::hostPid(name.substr(dot + 1));
}

// A process of that pid exists (one of another user's too: the signal is refused, not unknown).
bool processRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

}  // namespace

int removeStaleSegments(const char* folder)
{
    const FolderListing listing(::opendir(folder));
    if (!listing)
        return 0;
    const int fd = ::dirfd(listing.get());
    int removed = 0;
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::optional<pid_t> host = runObjectHost(entry->d_name);
        if (!host)
            continue;
        struct stat st {};
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::getuid() || processRuns(*host))
            continue;
        // unlinkat removes the name itself, whatever it has become meanwhile; it follows nothing.
        if (::unlinkat(fd, entry->d_name, 0) == 0) {
            ++removed;
            TraceStr("OA-removeStaleSegments(), removed", entry->d_name);
        }
    }
    return removed;
}

}  // namespace ov
