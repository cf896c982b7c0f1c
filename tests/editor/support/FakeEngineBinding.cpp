// Binds the fake engine library as imProc for a test's lifetime.
#include "support/FakeEngineBinding.h"

#include <QLibrary>

#include <stdexcept>

QString fakeEngineLibraryPath(const char* folder)
{
    return qEnvironmentVariable("OV_TEST_BIN_DIR") + "/" + folder + "/ovibrevinor30";
}

namespace {

FakeEngineState* loadedFakeState()
{
    // The binding has loaded the library already: this finds the same instance.
    QLibrary library(fakeEngineLibraryPath());
    auto stateOf = reinterpret_cast<FakeEngineStateFunc>(library.resolve("fakeEngineState"));
    if (!stateOf)
        throw std::runtime_error("the fake engine has no fakeEngineState");
    return stateOf();
}

}  // namespace

FakeEngineBinding::FakeEngineBinding()
    : installed(std::make_unique<OvImProc>(fakeEngineLibraryPath())), engine(loadedFakeState())
{
    engine->reset();
}
