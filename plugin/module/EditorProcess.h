// The editor's process: its start, its liveness, and the reaping of editors that a
// run left running (after Escape in the wait dialog, or still closing when it ended).
// IPCProc, gIPCProc and IsEditorAlive follow the host's names.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace ov::plugin {

// The launch record of a running editor (gIPCProc while it runs).
class IPCProc {
public:
    IPCProc() = default;
    // An editor not yet reaped is remembered and reaped by a later call.
    ~IPCProc();
    IPCProc(const IPCProc&) = delete;
    IPCProc& operator=(const IPCProc&) = delete;

    // Starts program with no arguments in folder as working directory, with environment
    // (entries "NAME=value"), no inherited descriptors, an empty signal mask and default
    // dispositions. 0, or an errno value.
    int start(const std::string& program, const std::string& folder, const std::vector<std::string>& environment);

    // waitpid without waiting: true while the child runs. A child that ended is reaped
    // here; a child the host reaped itself (or SIGCHLD ignored) counts as gone.
    bool alive();

    // Ends the editor's run as a termination signal does (SIGTERM: the editor answers
    // "cancelled" and releases its segments) and waits until it has ended and is reaped; an
    // editor still running after grace is killed.
    void end(std::chrono::milliseconds grace);

private:
    pid_t pid_ = -1;
    bool gone_ = false;
};

extern std::unique_ptr<IPCProc> gIPCProc;

// Whether gIPCProc's editor still runs.
bool IsEditorAlive();

// The host's environment with entry ("NAME=value") in place of any entry of that name.
std::vector<std::string> environmentWith(const std::string& entry);

// Reaps, without waiting, the editors of earlier runs that have ended since.
void reapAbandonedEditors();

}  // namespace ov::plugin
