#include "app/TerminationSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>

#include <cerrno>

namespace ov {
namespace {

constexpr std::array<int, 3> kSignals{SIGTERM, SIGHUP, SIGINT};

// What the handler touches: a flag and the pipe's write end.
volatile sig_atomic_t requested = 0;
volatile sig_atomic_t wakeFile = -1;
int readFile = -1;

void onTerminationSignal(int)
{
    const int savedErrno = errno;
    requested = 1;
    const int file = wakeFile;
    if (file >= 0) {
        const char byte = 1;
        // A full pipe wakes the loop all the same.
        [[maybe_unused]] const ssize_t written = ::write(file, &byte, 1);
    }
    errno = savedErrno;
}

bool ignored(const struct sigaction& action) { return !(action.sa_flags & SA_SIGINFO) && action.sa_handler == SIG_IGN; }

}  // namespace

TerminationSignals::TerminationSignals()
{
    requested = 0;
    int files[2];
    if (::pipe2(files, O_CLOEXEC | O_NONBLOCK) == 0) {
        readFile = files[0];
        wakeFile = files[1];
    }
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals)
        sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        if (::sigaction(kSignals[i], nullptr, &previous_[i]) != 0 || ignored(previous_[i]))
            continue;
        installed_[i] = ::sigaction(kSignals[i], &action, nullptr) == 0;
    }
}

TerminationSignals::~TerminationSignals()
{
    delete notifier_.data();
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        if (installed_[i])
            ::sigaction(kSignals[i], &previous_[i], nullptr);
    const int wake = wakeFile;
    wakeFile = -1;
    if (wake >= 0)
        ::close(wake);
    if (readFile >= 0)
        ::close(readFile);
    readFile = -1;
}

void TerminationSignals::watch(QCoreApplication& app)
{
    if (readFile < 0)
        return;
    notifier_ = new QSocketNotifier(readFile, QSocketNotifier::Read, &app);
    QObject::connect(notifier_.data(), &QSocketNotifier::activated, &app, [this] { leaveEventLoops(); });
}

void TerminationSignals::leaveEventLoops()
{
    char bytes[16];
    while (::read(readFile, bytes, sizeof bytes) > 0) {}
    // Every running loop returns, a dialog's as well as the main window's; the run asks
    // terminationRequested() before it starts the main window's loop.
    QCoreApplication::exit(0);
}

bool terminationRequested() { return requested != 0; }

}  // namespace ov
