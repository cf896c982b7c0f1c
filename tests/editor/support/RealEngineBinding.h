// Binds the build's engine library (OV_BIN_DIR/ovibrevinor30) as imProc for a test's lifetime.
#pragma once

#include <QString>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/ThrownText.h"
#include "engine/OvImProc.h"

// The binding, or null with the reason in failure when the library cannot be bound (the test then
// skips).
inline std::unique_ptr<ScopedImProc> bindRealEngine(std::string& failure)
{
    try {
        return std::make_unique<ScopedImProc>(
            std::make_unique<OvImProc>(qEnvironmentVariable("OV_BIN_DIR") + "/ovibrevinor30"));
    } catch (const ThrownText& thrown) {
        failure = thrown.what();
        return nullptr;
    }
}

// A fixture whose tests run on the real engine: bound before each test, which skips when the
// library cannot be bound.
template <class Base = testing::Test>
class OnRealEngine : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        std::string failure;
        binding_ = bindRealEngine(failure);
        if (!binding_)
            GTEST_SKIP() << "the engine library cannot be bound (" << failure << ")";
    }

private:
    std::unique_ptr<ScopedImProc> binding_;
};
