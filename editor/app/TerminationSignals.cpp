#include "app/TerminationSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>

#include <atomic>
#include <cerrno>
#include <thread>

namespace ov {
namespace {

constexpr std::array<int, 3> kSignals{SIGTERM, SIGHUP, SIGINT};

// What the handler touches: a flag and the pipe's write end. The handler may run on any thread
// (the engine's, the class library's), so they are lock-free atomics, which a handler may use.
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<int> requested{0};
std::atomic<int> wakeFile{-1};
// Handlers between reading wakeFile and their write: the pipe is closed only when none is.
std::atomic<int> handlersWriting{0};
int readFile = -1;

void onTerminationSignal(int)
{
    const int savedErrno = errno;
    requested.store(1);
    handlersWriting.fetch_add(1);
    const int file = wakeFile.load();
    if (file >= 0) {
        const char byte = 1;
        // A full pipe wakes the loop all the same.
        [[maybe_unused]] const ssize_t written = ::write(file, &byte, 1);
    }
    handlersWriting.fetch_sub(1);
    errno = savedErrno;
}

bool ignored(const struct sigaction& action) { return !(action.sa_flags & SA_SIGINFO) && action.sa_handler == SIG_IGN; }

}  // namespace

TerminationSignals::TerminationSignals()
{
    requested.store(0);
    int files[2];
    if (::pipe2(files, O_CLOEXEC | O_NONBLOCK) == 0) {
        readFile = files[0];
        wakeFile.store(files[1]);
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
    // No handler starts after this; one that started before, on another thread, may still be
    // about to write. It finds no descriptor once it is taken away, and the descriptor is closed
    // only when no handler still holds it: a number that the system hands out again never
    // receives the byte.
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        if (installed_[i])
            ::sigaction(kSignals[i], &previous_[i], nullptr);
    const int wake = wakeFile.exchange(-1);
    while (handlersWriting.load() != 0)
        std::this_thread::yield();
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

bool terminationRequested() { return requested.load() != 0; }

void requestTermination() { onTerminationSignal(0); }

}  // namespace ov
