/*
 * Launches the editor as a child process with posix_spawn and tracks whether it still runs.
 * IPCProc keeps the child's pid and a gone flag. alive() polls waitpid without blocking and
 * latches gone once the child is reaped or unknown. end() escalates from SIGTERM to SIGKILL. A
 * child still running when its IPCProc is destroyed goes to a file-level list; later
 * reapAbandonedEditors calls and the list's own destructor poll that list, so ended editors are
 * reaped.
 */
#include "EditorProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <thread>

// The host process's environment array, copied entry by entry by environmentWith.
extern char** environ;

namespace ov::plugin {
namespace {

// Pids of editors that outlived their run; reaped by later calls and at unload.
class AbandonedEditors {
public:
    ~AbandonedEditors() { reap(); }
    void add(pid_t pid) { pids_.push_back(pid); }
    void reap()
    {
        // Keeps only pids that stillRunning reports as running; each ended pid was reaped by that
        // same poll, so dropping it leaves no zombie behind.
        std::erase_if(pids_, [](pid_t pid) { return !stillRunning(pid); });
    }

    // waitpid(WNOHANG): 0 is a running child; the pid itself (reaped) or ECHILD is gone.
    static bool stillRunning(pid_t pid)
    {
        // Loops only when waitpid was interrupted by a signal (EINTR); any other failure, such as
        // ECHILD for a pid reaped elsewhere, counts as gone.
        for (;;) {
            int status = 0;
            const pid_t r = ::waitpid(pid, &status, WNOHANG);
            if (r == 0)
                return true;
            if (r == pid)
                return false;
            if (errno != EINTR)
                return false;
        }
    }

private:
    std::vector<pid_t> pids_;
};

// File-level object: its destructor makes one last non-blocking pass at unload, and editors still
// running then are not waited for.
AbandonedEditors abandoned;

// A posix_spawn record, initialised for the object's life.
template <class T, int (*Init)(T*), int (*Destroy)(T*)>
class SpawnRecord {
public:
    // ok_ records whether Init returned 0, so Destroy runs only on an initialised record; callers
    // check ok() before using get().
    SpawnRecord() { ok_ = Init(&record_) == 0; }
    ~SpawnRecord()
    {
        if (ok_)
            Destroy(&record_);
    }
    SpawnRecord(const SpawnRecord&) = delete;
    SpawnRecord& operator=(const SpawnRecord&) = delete;
    bool ok() const { return ok_; }
    T* get() { return &record_; }

private:
    T record_;
    bool ok_;
};

using SpawnFileActions =
    SpawnRecord<posix_spawn_file_actions_t, ::posix_spawn_file_actions_init, ::posix_spawn_file_actions_destroy>;
using SpawnAttributes = SpawnRecord<posix_spawnattr_t, ::posix_spawnattr_init, ::posix_spawnattr_destroy>;

}  // namespace

std::unique_ptr<IPCProc> gIPCProc;

IPCProc::~IPCProc()
{
    // Polls once more: an ended child is reaped by this poll, and only one still running is handed
    // to the list.
    if (pid_ > 0 && !gone_ && AbandonedEditors::stillRunning(pid_))
        abandoned.add(pid_);
}

bool IPCProc::alive()
{
    // A record that never started (pid -1) is never alive.
    if (pid_ <= 0)
        return false;
    // Once a poll finds the child gone, gone_ stays true and the pid is never polled again.
    if (!gone_ && !AbandonedEditors::stillRunning(pid_))
        gone_ = true;
    return !gone_;
}

void IPCProc::end(std::chrono::milliseconds grace)
{
    if (!alive())
        return;
    ::kill(pid_, SIGTERM);
    // Polls every 10 ms until the child ends or grace passes; with grace 2000 ms that is about 200
    // polls before SIGKILL.
    const auto limit = std::chrono::steady_clock::now() + grace;
    while (alive()) {
        if (std::chrono::steady_clock::now() >= limit) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            // Blocking wait that retries on EINTR, so end returns only once the child is reaped or
            // waitpid reports it unknown.
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
            gone_ = true;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool IsEditorAlive() { return gIPCProc && gIPCProc->alive(); }

std::vector<std::string> environmentWith(const std::string& entry)
{
    // prefix is the name up to and including '='. For example, entry "A=1" gives "A=", and any
    // host entry starting with it is dropped before entry is appended. With no '=', find gives
    // npos and npos + 1 wraps to 0. The prefix is then empty, it matches every host entry, and the
    // result holds entry alone.
    const std::string prefix = entry.substr(0, entry.find('=') + 1);
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e)
        if (std::string_view(*e).substr(0, prefix.size()) != prefix)
            env.emplace_back(*e);
    env.push_back(entry);
    return env;
}

int IPCProc::start(const std::string& program, const std::string& folder, const std::vector<std::string>& environment)
{
    SpawnFileActions actions;
    SpawnAttributes attr;
    if (!actions.ok() || !attr.ok())
        return ENOMEM;

    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    // Each setup step runs only if the previous one returned 0; the first nonzero errno value is
    // returned and no process starts. addclosefrom_np leaves the child only descriptors 0 to 2.
    int err = ::posix_spawn_file_actions_addchdir_np(actions.get(), folder.c_str());
    if (!err)
        err = ::posix_spawn_file_actions_addclosefrom_np(actions.get(), 3);
    if (!err)
        err = ::posix_spawnattr_setsigmask(attr.get(), &none);
    if (!err)
        err = ::posix_spawnattr_setsigdefault(attr.get(), &all);
    if (!err)
        err = ::posix_spawnattr_setflags(attr.get(), POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    if (err)
        return err;

    // envp points into environment's strings, which outlive the posix_spawn call; the array ends
    // in the null that exec requires.
    std::vector<char*> envp;
    envp.reserve(environment.size() + 1);
    for (const std::string& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = -1;
    err = ::posix_spawn(&pid, program.c_str(), actions.get(), attr.get(), argv, envp.data());
    // pid_ is set only on success, so after a failed start alive() is false and the destructor has
    // nothing to hand on.
    if (err == 0)
        pid_ = pid;
    return err;
}

void reapAbandonedEditors() { abandoned.reap(); }

}  // namespace ov::plugin
