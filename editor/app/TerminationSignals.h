// SIGTERM, SIGHUP and SIGINT end the run as a cancel: nothing is written (in host mode the run
// record answers "cancelled", in stand-alone mode the file stays as it is), the segments and the
// rest are released as after Cancel.
//
// The handler itself only notes the request and writes one byte into a pipe (both
// async-signal-safe); the pipe wakes the event loop, which is then left (the main window's loop
// and any dialog's), and the run's code asks terminationRequested() at the points where it would
// start something new. A computation or a save under way is finished first: a photo being saved
// is either left as it was or completely saved.
#pragma once

#include <signal.h>

#include <QPointer>
#include <QSocketNotifier>

#include <array>

class QCoreApplication;

namespace ov {

class TerminationSignals {
public:
    // Installs the handlers; a signal that the process ignores (started under nohup) stays
    // ignored. One object at a time.
    TerminationSignals();
    // Restores the earlier handlers.
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // From now on a signal leaves the application's event loops; a signal that came before the
    // application existed does so as soon as a loop runs.
    void watch(QCoreApplication& app);

private:
    void leaveEventLoops();

    std::array<struct sigaction, 3> previous_{};
    std::array<bool, 3> installed_{};
    QPointer<QSocketNotifier> notifier_;  // the application's child
};

// Whether one of the signals has come since the handlers were installed (or requestTermination
// was called).
bool terminationRequested();

// Ends the run as one of the signals does, from the program's own code (the run's host is gone):
// the same request, the same wake-up of the event loops.
void requestTermination();

}  // namespace ov
