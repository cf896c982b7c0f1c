// Host mode: the run that the plug-in module started. Reads the image, its profile and the
// parameters from the module's three shared-memory segments, runs the main window on them (or
// applies the host's parameters at once when the host replays an action without dialogs) and
// answers in the run record.
#pragma once

#include "app/EditorMain.h"

class OVApp;

namespace ov {

// 0 when answered in the run record after a completed run, -1 after a failure (answered too,
// unless there was no run record: started without a host).
int runHostMode(OVApp& app, const EditorRunHooks& hooks);

}  // namespace ov
