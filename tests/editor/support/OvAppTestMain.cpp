// main of the tests that need the editor's own application object: as QtTestMain, with an OVApp.
#include <gtest/gtest.h>

#include "app/OVApp.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == "xcb" && qEnvironmentVariableIsEmpty("DISPLAY"))
        return RUN_ALL_TESTS();
    OVApp app(argc, argv);
    return RUN_ALL_TESTS();
}
