// The fake engine library of the editor's tests: the engine's exports under the engine's file
// name, recording every call. The filter writes the inverted source, the display conversion the
// plain B, G, R, 255 pixels enlarged by nearest neighbour; both return a chosen result.
//
// Tests reach the record through the extra export fakeEngineState (FakeEngineStateFunc). Programs
// that load it are steered by the environment: OV_FAKE_ENGINE_RESULT sets the filter's result,
// OV_FAKE_ENGINE_OVERRUN=1 makes the filter write one byte past the 64 bytes behind its output.
#pragma once

#include <cstdint>
#include <thread>
#include <vector>

#include "ovibrevinor30.h"
#include "parammap/EngineValues.h"

struct FakeFilterCall {
    PSFilterJob job;
    std::int32_t reserved;
    OvFilterValues values;
    std::int32_t result;
    int depth = 0;             // filter calls running when this one started, itself included
    std::thread::id thread{};  // the calling thread
};

struct FakeConversionCall {
    PSImage image;
    bool hasSourceProfile;  // pointer set
    std::int32_t sourceProfileSize;
    bool hasDisplayProfile;  // pointer set
    std::int32_t displayProfileSize;
    std::vector<std::uint8_t> displayProfile;  // the bytes, when set
    std::int32_t dstRowBytes;
    std::int32_t dstWidth;
    std::int32_t dstHeight;
    float scale;
};

struct FakeEngineState {
    std::int32_t filterResult = OV_RESULT_DONE;  // returned by ovBrevinorRGB2
    std::int32_t conversionResult = 1;           // returned by PSImageICC2QImage
    int progressReports = 2;                     // progress calls per filter run
    int callDurationMs = 0;                      // a filter run lasts this long, spread over its reports
    int runningCalls = 0;                        // filter calls running now
    std::vector<FakeFilterCall> filterCalls;
    std::vector<FakeConversionCall> conversionCalls;

    void reset() { *this = FakeEngineState(); }
};

using FakeEngineStateFunc = FakeEngineState* (*)();
