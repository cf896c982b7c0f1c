#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

#include "ovibrevinor30.h"

namespace {

// Loads the engine the way the editor does: QLibrary on an absolute path without the "lib"
// prefix and the suffix, exports resolved by name and called through typed pointers.
TEST(QtLoad, QLibraryLoadsTheEngineByAbsolutePathAndCallsTypedExports)
{
    int argc = 1;
    char name[] = "engine_qt_load_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    const QString folder = qEnvironmentVariable("OV_BIN_DIR");
    ASSERT_FALSE(folder.isEmpty());
    QLibrary library(folder + "/ovibrevinor30");
    ASSERT_TRUE(library.load()) << library.errorString().toStdString();
    EXPECT_EQ(QFileInfo(library.fileName()).canonicalFilePath(),
              QFileInfo(QString::fromUtf8(OV_ENGINE_LIBRARY)).canonicalFilePath());

    auto setup = reinterpret_cast<OvSetupLibFunc>(library.resolve("ovSetupLib"));
    auto toU15 = reinterpret_cast<PsC1U8toU15Func>(library.resolve("psC1U8toU15"));
    ASSERT_NE(setup, nullptr);
    ASSERT_NE(toU15, nullptr);
    EXPECT_EQ(setup(7), 0);
    const uint8_t src[3] = {0, 1, 255};
    uint16_t dst[3] = {};
    EXPECT_EQ(toU15(src, 3, 3, 1, dst, 6), 1);
    EXPECT_EQ(dst[1], 128);
    EXPECT_EQ(dst[2], 32640);
}

}  // namespace
