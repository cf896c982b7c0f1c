/*
 * Answers the wait dialog's messages: once ended, every message is left unhandled; a tick of the
 * wait timer ends it when the editor has answered or is gone, and Enter or Escape end it with
 * their own command ids.
 */
#include "DissolveDialog.h"

namespace ov::plugin {

DialogAnswer DissolveDialog::end(int code)
{
    timerRunning_ = false;
    ended_ = true;
    return {true, code};
}

DialogAnswer DissolveDialog::DissolveProc(const DialogMessage& message)
{
    if (ended_)
        return {};
    switch (message.event) {
    case DialogEvent::Init:
        timerRunning_ = true;
        return {false, std::nullopt};  // no default focus
    case DialogEvent::Timer:
        // A tick before Init is ignored, since timerRunning_ turns true only there.
        if (message.id == kWaitTimerId && timerRunning_ && (probe_.editorAnswered() || !probe_.editorAlive()))
            return end(kEndEditorDone);
        return {true, std::nullopt};
    case DialogEvent::Command:
        if ((message.id == kCommandOk || message.id == kCommandCancel) && message.notification == 0)
            return end(message.id);
        return {true, std::nullopt};
    case DialogEvent::Other:
        break;
    }
    return {};
}

}  // namespace ov::plugin
