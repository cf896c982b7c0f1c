// The editor's binding to the engine library: loading it from the program's folder only, failures
// as texts, the callbacks the filter gets (progress into the window, release), the conversions.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include "core/ThrownText.h"
#include "core/Trace.h"
#include "engine/EngineCallbacks.h"
#include "engine/OvImProc.h"
#include "platform/DisplayProfile.h"
#include "support/FakeEngineBinding.h"
#include "support/FakeWindow.h"

namespace {

std::string bindingFailure(const QString& path)
{
    // The binding lives only inside the try block, so a successful load is also unloaded before
    // "bound" is returned.
    try {
        OvImProc binding(path);
    } catch (const ThrownText& failure) {
        return failure.what();
    }
    return "bound";
}

TEST(EngineBinding, FailuresThrowTheirTexts)
{
    ScopedTrace trace;
    // The order of checks shows in the texts: a missing library fails first, then a missing filter
    // export, then a missing conversion export.
    EXPECT_EQ(bindingFailure("/nonexistent/ovibrevinor30"), "cannot load image processing engine");
    EXPECT_EQ(bindingFailure(fakeEngineLibraryPath("fake_engine_no_filter")), "Failed to get ovBrevinorRGB2 function!");
    EXPECT_EQ(bindingFailure(fakeEngineLibraryPath("fake_engine_no_conversion")),
              "Failed to get PSImageICC2QImage function!");
    EXPECT_EQ(bindingFailure(fakeEngineLibraryPath()), "bound");

    const QByteArray begin = "OQ-OvImProc() - load library - " + QString::asprintf("%p", kBegin).toLatin1() + "\n";
    const QByteArray end = "OQ-OvImProc() - load library - " + QString::asprintf("%p", kEnd).toLatin1() + "\n";
    // All four constructions trace the begin marker, but only the one that binds reaches the end
    // marker, so each failure throws between the two.
    EXPECT_EQ(traceDevice->contents(), begin + begin + begin + begin + end);
}

// The program's folder, never the working directory and never the loader's search path.
TEST(EngineBinding, TheProductLoadsFromTheProgramsFolderOnly)
{
    // The library's path is built from the program's folder alone, under the engine's file name.
    EXPECT_EQ(OvImProc::programFolderLibraryPath(), QCoreApplication::applicationDirPath() + "/ovibrevinor30");
    const QString previous = QDir::currentPath();
    // The fake engine lies in the working directory, but not in the test program's folder.
    ASSERT_TRUE(QDir::setCurrent(QCoreApplication::applicationDirPath() + "/fake_engine"));
    // The failure is caught inside the lambda, so the working directory is restored before any
    // assertion can end the test.
    const std::string failure = [] {
        try {
            OvImProc binding;
        } catch (const ThrownText& text) {
            return std::string(text.what());
        }
        return std::string("bound");
    }();
    QDir::setCurrent(previous);
    EXPECT_EQ(failure, "cannot load image processing engine");
}

TEST(EngineCallbacks, ReleaseTracesTheBlockAndFreesIt)
{
    ScopedTrace trace;
    // Releasing null must not crash; it still traces a line with 0x0.
    memFreeProc(nullptr, nullptr);
    void* block = memAllocProc(64, nullptr);
    ASSERT_NE(block, nullptr);
    memFreeProc(block, nullptr);  // a leak would show under AddressSanitizer
    // A negative size yields null and traces nothing, so only the two release lines appear.
    EXPECT_EQ(memAllocProc(-1, nullptr), nullptr);
    EXPECT_EQ(traceDevice->contents(), "OQ-memFreeProc, free buffer_p - 0x0\nOQ-memFreeProc, free buffer_p - " +
                                           QString::asprintf("%p", block).toLatin1() + "\n");
}

TEST(EngineCallbacks, ProgressShowsInTheWindowAndNeverCancels)
{
    FakeWindow window;
    // Every call returns 1, which never asks the engine to cancel.
    EXPECT_EQ(progressProc(0, 10000, &window), 1);
    EXPECT_EQ(progressProc(10000, 10000, &window), 1);
    // A null window is passed over without a log entry and still returns 1.
    EXPECT_EQ(progressProc(5, 5, nullptr), 1);
    EXPECT_EQ(window.log, (std::vector<std::string>{"progress 0/10000", "progress 10000/10000"}));
}

TEST(EngineBinding, ConversionsCarryTheImageProfileAndOffscreenHasNoDisplayProfile)
{
    FakeEngineBinding engine;
    EXPECT_TRUE(readDisplayProfile(nullptr).isEmpty());
    // Screen 0 uses the bare atom name, while any other screen appends "_" and its number.
    EXPECT_EQ(displayProfileAtomName(0), "_ICC_PROFILE");
    EXPECT_EQ(displayProfileAtomName(2), "_ICC_PROFILE_2");

    const uchar profile[40] = {};
    uchar source[6] = {10, 20, 30, 40, 50, 60};
    // Two pixels of three 8-bit samples, in one row of 6 bytes.
    const PSImage image{PS_RGB8, source, 6, 2, 1, 1};
    uchar dst[8] = {};

    engine.binding().setSourceProfile(profile, 40);
    // The fake conversion writes B, G, R, 255 per pixel, so dst[0] is the first pixel's third
    // sample (30) and dst[6] is the second pixel's first sample (40).
    EXPECT_EQ(engine.binding().PS2QImage(nullptr, image, dst, 8, 2, 1, 1.0f), 1);
    // With a size of 0, the recorded call shows no source pointer at all, not a pointer to zero
    // bytes.
    engine.binding().setSourceProfile(profile, 0);  // an empty profile stands for sRGB
    engine.binding().PS2QImage(nullptr, image, dst, 8, 2, 1, 1.0f);

    const auto& calls = engine.state().conversionCalls;
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0].hasSourceProfile);
    EXPECT_EQ(calls[0].sourceProfileSize, 40);
    EXPECT_FALSE(calls[1].hasSourceProfile);
    EXPECT_EQ(calls[1].sourceProfileSize, 0);
    for (const FakeConversionCall& call : calls) {
        // Offscreen there is no display profile, so neither conversion receives one.
        EXPECT_FALSE(call.hasDisplayProfile);
        EXPECT_EQ(call.displayProfileSize, 0);
    }
    EXPECT_EQ(dst[0], 30);
    EXPECT_EQ(dst[6], 40);
}

TEST(EngineBinding, TheFilterGetsTheEditorsCallbacks)
{
    ScopedTrace trace;
    FakeEngineBinding engine;
    FakeWindow window;
    uchar source[3] = {1, 2, 3};
    uchar result[3] = {};
    // The job carries the editor's allocator, release and progress callbacks, with the window as
    // their user pointer.
    PSFilterJob job{PS_RGB8, source, 16, result, 16, 1, 1, 1, memAllocProc, memFreeProc, progressProc, &window};
    EXPECT_EQ(engine.binding().filter(job, OvFilterValues{}), 1);
    // The fake filter inverts 8-bit samples, so 1 becomes 255 - 1 = 254.
    EXPECT_EQ(result[0], 254);
    // With the default two progress reports, the fractions are 0 * 10000 / 2 = 0 and 1 * 10000 / 2
    // = 5000; the fake never reports 10000.
    EXPECT_EQ(window.log, (std::vector<std::string>{"progress 0/10000", "progress 5000/10000"}));
    // The engine's strip came from the editor's allocator and went back through its release.
    EXPECT_TRUE(traceDevice->contents().contains("\nOQ-memFreeProc, free buffer_p - 0x"));
    // The released strip was a real block, so no null release was traced.
    EXPECT_FALSE(traceDevice->contents().contains("OQ-memFreeProc, free buffer_p - 0x0\n"));
}

}  // namespace
