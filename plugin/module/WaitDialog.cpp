/*
 * Runs the modal wait on a monotonic ticker. Each period, the DissolveDialog gets a timer event
 * and, through RunProbe, checks whether the editor has answered in the shared record or has died.
 * The host's optional wait tick is polled after each timer event. Enter and Escape become OK and
 * Cancel commands for the dialog. Quit asks the editor's process to end and returns Cancel
 * straight away.
 */
#include "WaitDialog.h"

#include <time.h>

#include <cerrno>

#include "DissolveDialog.h"
#include "EditorProcess.h"

namespace ov::plugin {
namespace {

// Holds a reference to the record, so the record must outlive the dialog that polls it.
class RunProbe : public DissolveDialog::Probe {
public:
    explicit RunProbe(const ShMemParams& record) : record_(record) {}
    bool editorAnswered() override { return readOutStatus(record_) != STATUS_PENDING; }
    bool editorAlive() override { return IsEditorAlive(); }

private:
    const ShMemParams& record_;
};

// The monotonic clock's next tick, one period after the last.
class Ticker {
public:
    Ticker() { ::clock_gettime(CLOCK_MONOTONIC, &next_); }
    // Each deadline is the previous deadline plus one period rather than now plus one period, so
    // time spent handling a tick does not make the ticks drift. For a 1.5 s period, 500000000 ns
    // and 1 s are added, and a tv_nsec that reaches 1e9 carries into tv_sec. The absolute sleep is
    // restarted after a signal interrupts it.
    void sleepUntilNext()
    {
        const auto period = std::chrono::nanoseconds(kWaitTimerPeriod).count();
        next_.tv_nsec += long(period % 1000000000);
        next_.tv_sec += time_t(period / 1000000000);
        if (next_.tv_nsec >= 1000000000) {
            next_.tv_nsec -= 1000000000;
            ++next_.tv_sec;
        }
        while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next_, nullptr) == EINTR) {}
    }

private:
    timespec next_{};
};

// How long an editor asked to end may take to answer and close before it is killed: a
// computation or a save under way is finished first.
constexpr std::chrono::seconds kEditorEndGrace{30};

// Only Enter and Escape reach here, so every key other than Enter becomes Cancel.
DialogMessage keyCommand(int key)
{
    return {DialogEvent::Command, key == kWaitTickEnter ? kCommandOk : kCommandCancel, 0};
}

}  // namespace

int ShowWaitDialog(const ShMemParams& record, const OvHostUi* ui)
{
    RunProbe probe(record);
    DissolveDialog dialog(probe);
    dialog.DissolveProc({DialogEvent::Init});
    Ticker ticker;
    for (;;) {
        ticker.sleepUntilNext();
        if (const DialogAnswer a = dialog.DissolveProc({DialogEvent::Timer, kWaitTimerId}); a.endCode)
            return *a.endCode;
        // Without a host UI or its waitTick callback, only the timer events can end the wait.
        if (!ui || !ui->waitTick)
            continue;
        const int key = ui->waitTick(ui->ctx);
        if (key == kWaitTickQuit) {
            if (gIPCProc)
                gIPCProc->end(kEditorEndGrace);
            return kCommandCancel;
        }
        // Key codes other than Enter and Escape are ignored.
        if (key != kWaitTickEnter && key != kWaitTickEscape)
            continue;
        if (const DialogAnswer a = dialog.DissolveProc(keyCommand(key)); a.endCode)
            return *a.endCode;
    }
}

}  // namespace ov::plugin
