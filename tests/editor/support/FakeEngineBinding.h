// Binds the fake engine library as imProc for a test's lifetime and clears its record.
#pragma once

#include <QString>

#include <memory>

#include "engine/OvImProc.h"
#include "fake_engine/FakeEngine.h"

// The folder of a fake engine build under the test programs' folder: "fake_engine",
// "fake_engine_no_filter", "fake_engine_no_conversion".
QString fakeEngineLibraryPath(const char* folder = "fake_engine");

class FakeEngineBinding {
public:
    FakeEngineBinding();

    FakeEngineState& state() const { return *engine; }
    OvImProc& binding() const { return *imProc; }

private:
    ScopedImProc installed;
    FakeEngineState* engine;
};
