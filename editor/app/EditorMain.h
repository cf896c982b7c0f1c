// The editor program's main: start-up (application, settings names, style, trace, translation,
// engine binding), then host mode when the process got no arguments and stand-alone mode
// otherwise. A run that shows no window needs no display (DisplayPlatform); SIGTERM, SIGHUP and
// SIGINT end a run as a cancel (TerminationSignals). Exit codes: 0 after a completed run (in host mode the run status tells the
// outcome), -1 after a failure it handled, -2 when the engine library cannot be bound.
#pragma once

#include <functional>

class MyMainWindow;
class OVApp;

struct EditorRunHooks {
    // Runs the event loop of the shown window until it closes (default: the application's exec).
    std::function<void(OVApp& app, MyMainWindow& window)> runWindowLoop;
};

int runEditor(int argc, char** argv, const EditorRunHooks& hooks = {});
