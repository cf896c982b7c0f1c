// The run of a widget test program: one application object of the given class for all tests (the
// platform comes from QT_QPA_PLATFORM in the test environment, offscreen when it names none).
// Listing the tests needs no application, so that the build can list them without a display; the
// X11 tests, asked to run without an X server, run without an application and skip.
#pragma once

#include <gtest/gtest.h>

#include <QtGlobal>

template <class Application>
int runWidgetTests(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == "xcb" && qEnvironmentVariableIsEmpty("DISPLAY"))
        return RUN_ALL_TESTS();
    Application app(argc, argv);
    return RUN_ALL_TESTS();
}
