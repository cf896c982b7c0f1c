// The options menu's user guide against an installation: with the registry file and the guides
// that `cmake --install` writes into a fresh prefix, the menu opens the installed English guide,
// and the installed Japanese one in the Japanese locale.
#include <QAction>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "support/MainWindowFixture.h"
#include "support/ScopedEnv.h"
#include "support/UrlCapture.h"

namespace {

// Installs one component of the build into the prefix; the output of a failed install.
QString installComponent(const QString& prefix, const QString& component)
{
    QProcess install;
    install.start(qEnvironmentVariable("OV_CMAKE_COMMAND"),
                  {"--install", qEnvironmentVariable("OV_BUILD_TREE"), "--prefix", prefix, "--component", component});
    if (!install.waitForFinished(120000) || install.exitStatus() != QProcess::NormalExit || install.exitCode() != 0)
        return QString::fromLocal8Bit(install.readAllStandardOutput() + install.readAllStandardError());
    return QString();
}

class GuideMenu : public MainWindowFixture {};

TEST_F(GuideMenu, OpensTheInstalledGuideOfTheLocale)
{
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    for (const char* component : {"docs", "registry"}) {
        const QString failure = installComponent(prefix.path(), component);
        ASSERT_TRUE(failure.isEmpty()) << component << ": " << failure.toStdString();
    }
    ScopedEnv env;
    env.set("OV_REGISTRY_FILE", prefix.filePath("etc/orvelworks/registry.reg").toLocal8Bit());

    TestImage image(40, 30);
    auto window = makeWindow(image);
    UrlCapture opened;
    window->findChild<QAction*>("userGuideAction")->trigger();

    ASSERT_EQ(opened.urls().size(), 1);
    const QFileInfo guide(opened.urls()[0].toLocalFile());
    EXPECT_TRUE(guide.isFile()) << guide.filePath().toStdString();
    EXPECT_EQ(guide.fileName(), isJapaneseLocale() ? "UsersGuide_jp.pdf" : "UsersGuide.pdf");
    EXPECT_TRUE(guide.filePath().startsWith(QFileInfo(prefix.path()).canonicalFilePath()) ||
                guide.filePath().startsWith(prefix.path()));
}

}  // namespace
