// OK pressed twice with real X input while the final computation runs: the second press waits
// until the computation is over and must not filter the result again. Runs on a private Xvfb and
// clicks with xdotool; skips without either.
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>

#include "support/WindowBehaviourFixture.h"

namespace {

using DoubleOk = WindowBehaviourFixture;

TEST_F(DoubleOk, TheSecondClickDuringTheComputationFiltersNothing)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs an X server";
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    if (xdotool.isEmpty())
        GTEST_SKIP() << "needs xdotool";

    TestImage image(64, 48);
    std::vector<std::uint8_t> before(image.rows(), image.rows() + std::size_t(image.rowBytes()) * image.height());
    auto window = makeStandIn(image);
    // Inside the private server's 1024 x 768 screen.
    window->move(0, 0);
    showLaidOut(*window, window->minimumSizeHint().expandedTo(QSize(900, 600)).boundedTo(QSize(1020, 760)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000));
    window->doPreProcessing(true);
    calls().clear();
    engine.state().callDurationMs = 1500;
    engine.state().progressReports = 30;

    auto* ok = window->findChild<QPushButton*>("okButton");
    const QPoint at = ok->mapToGlobal(ok->rect().center());
    ASSERT_TRUE(ok->screen()->geometry().contains(at)) << at.x() << ", " << at.y();
    QSignalSpy okClicks(ok, &QPushButton::clicked);
    QProcess clicks;
    clicks.start(xdotool, {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "1",
                           "sleep", "0.6", "click", "1"});
    ASSERT_TRUE(clicks.waitForStarted());

    // The first click starts the computation; the second comes while it runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 30000));
    if (clicks.state() != QProcess::NotRunning)
        clicks.waitForFinished(30000);
    ASSERT_EQ(clicks.state(), QProcess::NotRunning) << "xdotool did not end";
    EXPECT_EQ(clicks.exitCode(), 0);
    // xdotool has ended, so the server has both clicks; a round trip to it brings them into the
    // queue, and sync serves them (the one held back during the computation too), however busy
    // the machine.
    QGuiApplication::sync();
    // The first click reached the button; the second, held back during the computation, either
    // reaches it afterwards or goes to the closed window: neither computes again.
    EXPECT_GE(okClicks.count(), 1);

    // Only OK's computations write into the host's rows; a refresh of the preview that came due
    // before the first click (on a busy machine) writes into the view's own buffer.
    const auto intoTheRows = std::count_if(calls().begin(), calls().end(),
                                           [&](const FakeFilterCall& call) { return call.job.dst == image.rows(); });
    EXPECT_EQ(intoTheRows, 1);
    EXPECT_EQ(window->errorCode, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int s = 0; s < image.width() * 3; ++s) {
            const std::size_t at = std::size_t(y) * image.rowBytes() + s;
            ASSERT_EQ(image.rows()[at], 255 - before[at]) << y << " " << s;
        }
    }
}

}  // namespace
