#include "app/HostWatch.h"

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <optional>

#include "app/TerminationSignals.h"
#include "core/Trace.h"
#include "engine/ComputationStop.h"

namespace ov {
namespace {

constexpr int kParentCheckMs = 500;

// A pidfd turns readable when its process has ended.
bool ended(const UniqueFd& process)
{
    pollfd entry{process.get(), POLLIN, 0};
    return ::poll(&entry, 1, 0) > 0;
}

}  // namespace

HostWatch::HostWatch(const ShmRunQualifier& run, QCoreApplication& app)
{
    const std::optional<pid_t> host = run.hostPid();
    // The segments of a run inside this very process (a test's) have no other host.
    if (!host || *host == ::getpid())
        return;
    host_ = *host;
    // The parent first: a host that ends from now on is seen by its pidfd.
    const pid_t parent = ::getppid();
    process_.reset(int(::syscall(SYS_pidfd_open, host_, 0)));
    const int openError = process_ ? 0 : errno;
    if (openError == ESRCH || (process_ && ended(process_))) {
        hostEnded();
        return;
    }
    if (parent != host_) {
        // Not started by the run's host, or started by it and left behind since: the editor then
        // went to another parent, and the host is gone unless its pid has already been given
        // to another process.
        if (!process_ && ::kill(host_, 0) != 0 && errno == ESRCH)
            hostEnded();
        process_.reset();
        return;
    }
    if (process_)
        watchProcess(app);
    else
        watchParent(app);
}

HostWatch::~HostWatch() { delete probe_.data(); }

void HostWatch::watchProcess(QCoreApplication& app)
{
    auto* notifier = new QSocketNotifier(process_.get(), QSocketNotifier::Read, &app);
    probe_ = notifier;
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [this, notifier] {
        // The pidfd stays readable: one notice is all.
        notifier->setEnabled(false);
        hostEnded();
    });
}

void HostWatch::watchParent(QCoreApplication& app)
{
    auto* timer = new QTimer(&app);
    probe_ = timer;
    QObject::connect(timer, &QTimer::timeout, &app, [this, timer] {
        if (::getppid() == host_)
            return;
        timer->stop();
        hostEnded();
    });
    timer->start(kParentCheckMs);
}

void HostWatch::hostEnded()
{
    if (gone_)
        return;
    gone_ = true;
    traceValue("OQ-HostWatch, host gone", qlonglong(host_));
    stopComputations();
    requestTermination();
}

}  // namespace ov
