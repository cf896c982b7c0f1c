// The wait dialog "DISSOLVEDIALOG" as a state machine: DissolveProc answers the
// dialog's messages (initialisation, the 150 ms timer, the Enter and Escape commands)
// and says when the dialog ends and with which code. The driver (WaitDialog.h)
// feeds it; a future window-system dialog can feed it the same way.
// DissolveProc follows the host's names.
#pragma once

#include <chrono>
#include <optional>

namespace ov::plugin {

inline constexpr const char* kWaitDialogTitle = "Orvel Works Plug-in";
inline constexpr const char* kWaitDialogText = "You are using a Orvel Works plug-in.";
inline constexpr const char* kWaitDialogHint =
    "To return back to Photoshop, go to the plug-in and click \"O.K.\" or \"Cancel\"";
inline constexpr int kWaitDialogBitmap = 103;

inline constexpr int kWaitTimerId = 1;
inline constexpr std::chrono::milliseconds kWaitTimerPeriod{150};

// Command ids of the keys; also the dialog's end codes for them.
inline constexpr int kCommandOk = 1;      // Enter
inline constexpr int kCommandCancel = 2;  // Escape
// The end code when the editor has answered or is gone.
inline constexpr int kEndEditorDone = 1;

enum class DialogEvent { Init, Timer, Command, Other };

struct DialogMessage {
    DialogEvent event;
    int id = 0;            // timer id or command id
    int notification = 0;  // command notification
};

struct DialogAnswer {
    bool handled = false;        // false leaves the message to the dialog manager
    std::optional<int> endCode;  // set when the dialog ends
};

class DissolveDialog {
public:
    // What the timer looks at.
    class Probe {
    public:
        virtual ~Probe() = default;
        virtual bool editorAnswered() = 0;  // OutStatus is no longer pending
        virtual bool editorAlive() = 0;
    };

    explicit DissolveDialog(Probe& probe) : probe_(probe) {}

    DialogAnswer DissolveProc(const DialogMessage& message);

    bool timerRunning() const { return timerRunning_; }
    bool ended() const { return ended_; }

private:
    DialogAnswer end(int code);

    Probe& probe_;
    bool timerRunning_ = false;
    bool ended_ = false;
};

}  // namespace ov::plugin
