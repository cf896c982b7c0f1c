// Which of the two runs of a window test program this is: ov_add_window_test registers every test
// once under LANG=C.UTF-8 and once under LANG=ja_JP.UTF-8, and tells the run in OV_TEST_LOCALE
// ("C" or "ja"). Cases that belong to one locale skip in the other:
//
//     TEST(MainWindow, JapaneseButtonWidths)
//     {
//         OV_ONLY_IN_JAPANESE_LOCALE();
//         ...
//     }
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>

#include "core/SystemLocale.h"

// The run's locale as the test registration set it: "C", "ja", or empty outside ov_add_window_test.
inline QString testLocaleRun() { return qEnvironmentVariable("OV_TEST_LOCALE"); }

#define OV_ONLY_IN_JAPANESE_LOCALE()                                                                                   \
    do {                                                                                                               \
        if (!isJapaneseLocale())                                                                                       \
            GTEST_SKIP() << "runs in the ja_JP locale only";                                                           \
    } while (false)

#define OV_NOT_IN_JAPANESE_LOCALE()                                                                                    \
    do {                                                                                                               \
        if (isJapaneseLocale())                                                                                        \
            GTEST_SKIP() << "runs outside the ja_JP locale only";                                                      \
    } while (false)
