// A folder of this process's own for the files a harness writes. It lies in /dev/shm where that
// exists, so that the libraries' flushes to disk cost nothing ($OV_FUZZ_TEMP_BASE, when set, names
// another place).
//
// The folder goes with the process however the process ends. A normal end removes it; for every
// other end (a finding's abort, a sanitizer's report, libFuzzer's out-of-memory or timeout exit,
// a signal, the kernel's out-of-memory kill) a watcher removes it. The watcher is a shell started
// before the folder exists: it makes the folder, tells its name and then waits on a pipe whose
// only writing end this process holds. The kernel closes that end however the process ends, and
// the watcher then removes the folder.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

extern char** environ;

namespace ov {

class FuzzTempFolder {
public:
    explicit FuzzTempFolder(const char* prefix)
    {
        path_ = watchedFolder(baseFolder(), prefix);
        if (path_.empty())
            std::abort();
    }
    ~FuzzTempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    FuzzTempFolder(const FuzzTempFolder&) = delete;
    FuzzTempFolder& operator=(const FuzzTempFolder&) = delete;

    std::filesystem::path file(const char* name) const { return path_ / name; }

private:
    static std::string baseFolder()
    {
        std::error_code ec;
        const char* chosen = std::getenv("OV_FUZZ_TEMP_BASE");
        if (chosen && *chosen)
            return chosen;
        if (std::filesystem::is_directory("/dev/shm", ec))
            return "/dev/shm";
        const char* tmp = std::getenv("TMPDIR");
        return tmp && *tmp ? tmp : "/tmp";
    }

    // Starts the watcher, which makes the folder base/prefix-XXXXXX; the folder's name, or empty.
    static std::string watchedFolder(const std::string& base, const char* prefix)
    {
        static const char kScript[] = "trap '' INT TERM HUP QUIT\n"
                                      "dir=$(mktemp -d \"$1/$2-XXXXXX\") || exit 1\n"
                                      "echo \"$dir\"\n"
                                      "exec >/dev/null\n"
                                      "cat >/dev/null\n"
                                      "rm -rf \"$dir\"\n";
        int alive[2];  // this process holds the writing end for as long as it lives
        int report[2];
        if (::pipe2(alive, O_CLOEXEC) != 0 || ::pipe2(report, O_CLOEXEC) != 0)
            return {};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, alive[0], 0);
        posix_spawn_file_actions_adddup2(&actions, report[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);  // apart from the terminal's Ctrl-C
        std::string name = prefix;
        char* argv[] = {const_cast<char*>("sh"),
                        const_cast<char*>("-c"),
                        const_cast<char*>(kScript),
                        const_cast<char*>("ov-fuzz-folder"),
                        const_cast<char*>(base.c_str()),
                        name.data(),
                        nullptr};
        pid_t pid = -1;
        const int spawned = ::posix_spawn(&pid, "/bin/sh", &actions, &attributes, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        ::close(alive[0]);
        ::close(report[1]);
        std::string folder;
        char c;
        while (spawned == 0) {
            const ssize_t n = ::read(report[0], &c, 1);
            if (n < 0 && errno == EINTR)
                continue;
            if (n != 1 || c == '\n')
                break;
            folder += c;
        }
        ::close(report[0]);
        // alive[1] stays open, unused, until this process ends.
        return folder;
    }

    std::filesystem::path path_;
};

}  // namespace ov
