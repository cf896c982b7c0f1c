// The modal wait while the editor runs: DissolveProc driven every 150 ms, with the
// host's wait tick standing in for the Enter and Escape keys.
// ShowWaitDialog follows the host's names.
#pragma once

#include "hostapi/HostApi.h"
#include "ovbridge/RunRecord.h"

namespace ov::plugin {

// Waits until the editor has answered in record or is gone (1), or a key ended the
// wait (kCommandOk, kCommandCancel). Reads only the status byte of the record. When the
// host is ending (kWaitTickQuit) the editor's run is ended first and the wait ends as
// with kCommandCancel once the editor is gone.
int ShowWaitDialog(const ShMemParams& record, const OvHostUi* ui);

}  // namespace ov::plugin
