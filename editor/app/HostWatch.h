// The host of a host run, watched while the run lasts. The host is the process that created the
// run's segments (its pid is in their names, ShmRunQualifier::hostPid) and started the editor. A
// host that ends without waiting for the answer (killed, crashed) can neither take a result nor
// remove the segments: the run then ends as a termination signal ends it (TerminationSignals: a
// cancel, nothing saved), an engine computation under way stops at its next tile
// (ComputationStop), and the segments go with the run's end as always (HostLink), the editor
// being the last process that holds them.
//
// Only the editor's parent is watched: an editor started otherwise (by hand or by another program,
// with OV_SHM_NS set) is left alone. A host that has ended before the watch starts ends the run at
// once. The host's end is seen on the event loop (a pidfd; where the system has none, a look at
// the parent every half second), and so also while a computation shows its progress.
#pragma once

#include <sys/types.h>

#include <QPointer>

#include "hostrows/UniqueFd.h"
#include "ovbridge/ShmRunQualifier.h"

class QCoreApplication;
class QObject;

namespace ov {

class HostWatch {
public:
    HostWatch(const ShmRunQualifier& run, QCoreApplication& app);
    ~HostWatch();
    HostWatch(const HostWatch&) = delete;
    HostWatch& operator=(const HostWatch&) = delete;

private:
    void watchProcess(QCoreApplication& app);
    void watchParent(QCoreApplication& app);
    void hostEnded();

    pid_t host_ = 0;
    bool gone_ = false;        // seen gone: one notice is all
    UniqueFd process_;         // the host's pidfd
    QPointer<QObject> probe_;  // the notifier or the timer, the application's child
};

}  // namespace ov
