/*
 * Runs a test step in a forked child and, when the parent is root, switches that child to the
 * given user, group and supplementary groups first. The child sends the step's outcome back over a
 * pipe: two ints (result, then systemError), followed by the text. The parent reads until end of
 * file, waits for the child, then decodes. Child exit code 3 means the user switch failed, and 4
 * means the pipe write failed. openToOtherUser widens permissions so such a user can reach a path.
 */
#include "AsOtherUser.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ovtest {
namespace {

// Loops because write may accept fewer bytes than asked; a zero or negative return, an interrupted
// call included, gives false.
bool writeAll(int fd, const void* data, size_t size)
{
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n <= 0)
            return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

std::string readAll(int fd)
{
    std::string s;
    char buffer[4096];
    // Stops only at end of file or error, so it returns once every write end is closed, that is,
    // when the child has exited.
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        s.append(buffer, size_t(n));
    return s;
}

}  // namespace

std::optional<StepOutcome> runAsOtherUser(const std::function<StepOutcome()>& step, std::string& skipReason)
{
    if (::geteuid() != 0)
        return runAsUser(UserIds{unsigned(::geteuid()), unsigned(::getegid()), {}}, step, skipReason);
    // Root gets the default UserIds: kOtherUser as user and group, with no supplementary groups.
    return runAsUser(UserIds{}, step, skipReason);
}

std::optional<StepOutcome> runAsUser(const UserIds& user, const std::function<StepOutcome()>& step,
                                     std::string& skipReason)
{
    const bool root = ::geteuid() == 0;
    if (!root && user.uid != ::geteuid()) {
        skipReason = "only root can run a step as user " + std::to_string(user.uid);
        return std::nullopt;
    }
    // Copied to gid_t before the fork, because setgroups takes that element type.
    const std::vector<gid_t> groups(user.groups.begin(), user.groups.end());
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        skipReason = std::string("pipe: ") + std::strerror(errno);
        return std::nullopt;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        // If the target uid is 0, the child still runs as root and exits with 3 as well.
        if (root && (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(user.gid) != 0 ||
                     ::setuid(user.uid) != 0 || ::geteuid() == 0))
            ::_exit(3);
        const StepOutcome outcome = step();
        const int head[2] = {outcome.result, outcome.systemError};
        const bool sent =
            writeAll(pipeFds[1], head, sizeof head) && writeAll(pipeFds[1], outcome.text.data(), outcome.text.size());
        ::_exit(sent ? 0 : 4);
    }
    ::close(pipeFds[1]);
    if (child < 0) {
        ::close(pipeFds[0]);
        skipReason = std::string("fork: ") + std::strerror(errno);
        return std::nullopt;
    }
    // Read before waitpid, so a child whose output exceeds the pipe's buffer is not left blocked
    // while the parent waits.
    const std::string message = readAll(pipeFds[0]);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3) {
        skipReason = "cannot change to user " + std::to_string(user.uid) + " (no CAP_SETUID)";
        return std::nullopt;
    }
    // With 4-byte ints, a message under 8 bytes lacks the head; the outcome keeps result -1.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || message.size() < 2 * sizeof(int)) {
        StepOutcome crashed;
        crashed.text = "the step's process ended abnormally";
        return crashed;
    }
    StepOutcome outcome;
    std::memcpy(&outcome.result, message.data(), sizeof(int));
    std::memcpy(&outcome.systemError, message.data() + sizeof(int), sizeof(int));
    outcome.text = message.substr(2 * sizeof(int));
    return outcome;
}

void openToOtherUser(const std::string& path)
{
    namespace fs = std::filesystem;
    // For /tmp/a/b/file this touches /tmp/a/b, /tmp/a and /tmp, but never / itself; a relative
    // "a/b" touches only "a".
    for (fs::path p = fs::path(path).parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path()) {
        struct stat st {};
        if (::stat(p.c_str(), &st) == 0 && (st.st_mode & S_IXOTH) == 0)
            ::chmod(p.c_str(), (st.st_mode & 07777) | S_IXOTH);
    }
    const auto open = [](const fs::path& p) {
        struct stat st {};
        // lstat and the symlink check skip links, since chmod would follow them to their targets;
        // & 07777 keeps the setuid, setgid and sticky bits.
        if (::lstat(p.c_str(), &st) == 0 && !S_ISLNK(st.st_mode))
            ::chmod(p.c_str(), (st.st_mode & 07777) | (S_ISDIR(st.st_mode) ? 0777 : 0666));
    };
    open(path);
    if (fs::is_directory(path))
        for (const auto& entry : fs::recursive_directory_iterator(path))
            open(entry.path());
}

}  // namespace ovtest
