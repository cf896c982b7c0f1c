#include "app/EditorMain.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QIcon>
#include <QLocale>

#include <memory>
#include <optional>
#include <string>

#include "app/DisplayPlatform.h"
#include "app/EditorRun.h"
#include "app/HostMode.h"
#include "app/OVApp.h"
#include "app/RunRecordPeek.h"
#include "app/RuntimeFolder.h"
#include "app/StandaloneMode.h"
#include "app/TerminationSignals.h"
#include "core/EditorSettings.h"
#include "core/EditorVersion.h"
#include "core/FatalErrorBox.h"
#include "core/ThrownText.h"
#include "core/Trace.h"
#include "core/Translation.h"
#include "core/UnattendedBoxes.h"
#include "engine/OvImProc.h"
#include "ovbridge/StaleSegments.h"
#include "window/OvStyle.h"

namespace {

constexpr char kOrganizationDomain[] = "orvelworks.com";

// The settings store's names, the icon and the style of every window.
void setUpApplication()
{
    QCoreApplication::setOrganizationDomain(kOrganizationDomain);
    QCoreApplication::setOrganizationName(kSettingsOrganization);
    QCoreApplication::setApplicationName(kSettingsApplication);
    QCoreApplication::setApplicationVersion(ov::kEditorVersion);
    QApplication::setWindowIcon(QIcon(":/resources/myApp_icon.png"));
    QApplication::setStyle(new OvStyle);
}

// The engine library in the program's folder; null after its fatal-error box has been shown.
std::unique_ptr<OvImProc> bindEngine()
{
    try {
        return std::make_unique<OvImProc>();
    } catch (const ThrownText& text) {
        // The binding's texts are English; the box shows them in the user's language.
        showFatalError(ov::fatal::kEngineNotFound, QCoreApplication::translate("OvMain", text.what()));
    } catch (...) {
        showFatalError(ov::fatal::kEngineNotFound, QString());
    }
    return nullptr;
}

}  // namespace

int runEditor(int argc, char** argv, const EditorRunHooks& hooks)
{
    // The mode and the file come from the arguments as the process received them: the
    // application object takes its own options out of argv.
    const int rawArgc = argc;
    const std::optional<std::string> file = argc > 2 ? std::optional<std::string>(argv[2]) : std::nullopt;

    ov::TerminationSignals terminationSignals;
    // What runs of killed hosts left in the shared memory; in host mode the own run's objects too
    // when its host is gone already.
    ov::removeStaleSegments();
    ov::RuntimeFolder runtimeFolder;
    // Host mode shows a window only when the run record asks for one; without a host it shows
    // nothing at all.
    const bool showsWindow = rawArgc > 1 || ov::peekShowUI(ov::ShmRunQualifier::fromEnvironment()) == 1;
    ov::chooseOffscreenPlatformWithoutWindow(showsWindow);
    OVApp app(argc, argv);
    // Only the platform's start reads the runtime folder; the programs the editor starts get the
    // environment it was started with.
    runtimeFolder.restoreEnvironment();
    terminationSignals.watch(app);
    // Nobody answers a box of a run without a window, nor one on a platform without a screen.
    setUnattendedRun(!showsWindow || QGuiApplication::platformName() == QLatin1String("offscreen"));
    setUpApplication();
    ScopedTrace trace;
    traceValue("OQ-Main() Brevinor 3 - begin", QDateTime::currentDateTime());
    traceAddr("OQ-Main() - load Translator", kBegin);
    installTranslation(app);
    traceValue("OQ-Main() - load Translator, end", QLocale::system().name());

    std::unique_ptr<OvImProc> binding = bindEngine();
    if (!binding)
        return -2;
    ScopedImProc engine(std::move(binding));

    if (rawArgc <= 1)
        return ov::runHostMode(app, hooks);
    return ov::runStandaloneMode(app, file ? &*file : nullptr, argv, hooks);
}
