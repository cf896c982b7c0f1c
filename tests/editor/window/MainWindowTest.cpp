// The main window as built: its widgets, sizes, menu, state after construction, the preset folder
// from the registry, destruction; and its first preview with the real engine. Runs once under the
// C locale and once under ja_JP.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <cstring>

#include "core/ThrownText.h"
#include "engine/OvImProc.h"
#include "image/HostRowConversion.h"
#include "image/MyImageData.h"
#include "ovbridge/RunRecord.h"
#include "presets/OvPresets.h"
#include "support/Artifacts.h"
#include "support/MainWindowFixture.h"
#include "support/RealEngineBinding.h"
#include "support/ScopedTranslation.h"
#include "update/OvUpdateManager.h"
#include "window/NavView.h"
#include "window/OvImage.h"
#include "window/OvSlider.h"
#include "window/OvStyle.h"

namespace {

using MainWindow = MainWindowFixture;

// Looks up a descendant of type W by object name. A missing one is recorded as a non-fatal failure
// that carries the name, and the null pointer is still returned to the caller.
template <typename W = QWidget>
W* child(const QWidget& window, const char* name)
{
    W* found = window.findChild<W*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// The Japanese locale builds no update manager, so its options menu lacks the update entry, and it
// widens the two view buttons. Every other locale keeps the update manager, pointed back at this
// window, and gives both view buttons the same 72-pixel width.
TEST_F(MainWindow, DependsOnTheLocaleForUpdatesAndViewButtons)
{
    TestImage image(200, 150);
    auto window = makeWindow(image);

    QStringList texts;
    // Separators are recorded as "-" so that the menu's layout can be compared as one list of
    // strings.
    for (QAction* action : child<QMenu>(*window, "optionsMenu")->actions())
        texts << (action->isSeparator() ? QString("-") : action->text());
    // The what's-this entry's text is read from the action itself, so the expected list does not
    // depend on its wording.
    const QString whatsThis = window->findChild<QAction*>("whatsThisAction")->text();
    QStringList expected = {"Preferences...",  "Check for Update...", "-",           whatsThis,     "Users Guide...",
                            "Tech Support...", "Product Info...",     "Gallery ...", "MyOrvel ...", "Tutorials ...",
                            "About..."};
    if (isJapaneseLocale()) {
        EXPECT_EQ(window->updateManager, nullptr);
        // Index 1 is "Check for Update...". Removing it leaves the list the Japanese menu should
        // have, separator included.
        expected.removeAt(1);
        EXPECT_EQ(window->originalButton->size(), QSize(110, 24));
        EXPECT_EQ(window->previewButton->size(), QSize(92, 24));
    } else {
        ASSERT_NE(window->updateManager, nullptr);
        EXPECT_EQ(window->updateManager->mainWindow, window.get());
        EXPECT_EQ(window->originalButton->size(), QSize(72, 24));
        EXPECT_EQ(window->previewButton->size(), QSize(72, 24));
    }
    // Only English and the C locale show these untranslated texts. Any other language compares
    // just the number of entries.
    if (QLocale::system().language() == QLocale::English || QLocale::system().language() == QLocale::C)
        EXPECT_EQ(texts, expected);
    else
        EXPECT_EQ(texts.size(), expected.size());
}

// The widths a text needs in the widget's own font.
int textWidth(const QWidget& widget, const QString& text) { return widget.fontMetrics().horizontalAdvance(text); }

// The widget keeps its size whatever the window's size.
void expectFixed(const QWidget& widget)
{
    // Equal minimum and maximum mean the layout cannot stretch the widget. The current size equal
    // to the maximum means the widget really took that size.
    EXPECT_EQ(widget.minimumSize(), widget.maximumSize()) << widget.objectName().toStdString();
    EXPECT_EQ(widget.size(), widget.maximumSize()) << widget.objectName().toStdString();
}

TEST_F(MainWindow, HasATitleBarWithoutCloseButtonAndFixedControlsTheirTextsFit)
{
    TestImage image(200, 150);
    auto window = makeWindow(image);
    showLaidOut(*window);

    // Qt adds the window type and the system menu that the minimise and maximise buttons need.
    const Qt::WindowFlags flags = window->windowFlags();
    // Every bit of the mask must be set. After removing the window type and the system-menu hint,
    // no other flag may remain.
    EXPECT_EQ(int(flags & 0x200D000), 0x200D000);
    EXPECT_EQ(int(flags & ~(Qt::Window | Qt::WindowSystemMenuHint)), 0x200D000);
    // Without a close button, the title bar offers no way to close the window; the close refusal
    // is tested below.
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));

    // The bottom row's buttons show their icon and whole text, in either language.
    for (const char* name : {"okButton", "cancelButton", "menuButton"}) {
        SCOPED_TRACE(name);
        auto* button = child<QAbstractButton>(*window, name);
        expectFixed(*button);
        // Icon width plus text width must fit inside the button, so neither is clipped, whichever
        // language set the text.
        EXPECT_LE(button->iconSize().width() + textWidth(*button, button->text()), button->width());
        EXPECT_LE(button->fontMetrics().height(), button->height());
    }

    // The right panel's column: the navigator, the zoom row, the history row and the parameter
    // panel line up at one width.
    auto* zoomRow = child(*window, "zoomRow");
    auto* historyBox = child(*window, "historyBox");
    expectFixed(*zoomRow);
    expectFixed(*historyBox);
    // The navigator has no lookup by name here and is found by its type.
    EXPECT_EQ(zoomRow->width(), window->findChild<NavView*>()->width());
    EXPECT_EQ(historyBox->width(), zoomRow->width());
    EXPECT_EQ(child(*window, "paramScrollArea")->width(), zoomRow->width());

    // The zoom buttons are squares that hold their icons; the label after them has room for the
    // largest zoom.
    for (const char* name : {"zoomOutButton", "zoomInButton", "zoomFitButton", "zoom100Button"}) {
        SCOPED_TRACE(name);
        auto* button = child<QAbstractButton>(*window, name);
        expectFixed(*button);
        EXPECT_EQ(button->width(), button->height());
        EXPECT_LE(button->iconSize().width(), button->width());
        EXPECT_TRUE(zoomRow->rect().contains(button->geometry()));
    }
    auto* zoomLabel = child<QLabel>(*window, "zoomLabel");
    EXPECT_TRUE(zoomRow->rect().contains(zoomLabel->geometry()));
    // "400.0%" is taken as the widest text the zoom label has to hold.
    EXPECT_GE(zoomLabel->width(), textWidth(*zoomLabel, "400.0%"));

    // The history row's five buttons lie inside it, each with room for its whole text, also when
    // the Snap button counts 99 snapshots.
    auto* snap = child<QAbstractButton>(*window, "snapButton");
    // The translated prefix plus two digits gives the longest snap label checked here.
    snap->setText(QCoreApplication::translate("MyMainWindow", "Snap-") + "99");
    // Activating the layout re-sizes the row for the new text before the geometries below are
    // read.
    historyBox->layout()->activate();
    for (const char* name : {"undoButton", "redoButton", "snapButton", "prevSnapButton", "nextSnapButton"}) {
        SCOPED_TRACE(name);
        auto* button = child<QAbstractButton>(*window, name);
        EXPECT_TRUE(historyBox->rect().contains(button->geometry()));
        EXPECT_GE(button->width(), textWidth(*button, button->text()));
    }

    // Each group header spans its group.
    const std::pair<const char*, const char*> headers[] = {
        {"brevinorHeader", "brevinorGroup"}, {"adjustHeader", "adjustGroup"}, {"edgesHeader", "edgesGroup"}};
    // Each header must be fixed in size and exactly as wide as the group it heads.
    for (const auto& [header, group] : headers) {
        SCOPED_TRACE(header);
        expectFixed(*child(*window, header));
        EXPECT_EQ(child(*window, header)->width(), child(*window, group)->width());
    }

    // These fixed caps keep the side panels and their toggle buttons at set widths. The progress
    // bar and its label stay hidden until a run.
    EXPECT_EQ(child(*window, "leftPanel")->maximumWidth(), 264);
    EXPECT_EQ(child(*window, "rightPanel")->maximumWidth(), 262);
    EXPECT_EQ(child(*window, "leftPanelButton")->maximumWidth(), 12);
    EXPECT_EQ(child(*window, "rightPanelButton")->maximumWidth(), 12);
    EXPECT_EQ(child(*window, "progressBar")->minimumWidth(), 200);
    EXPECT_TRUE(child(*window, "progressBar")->isHidden());
    EXPECT_TRUE(child(*window, "progressLabel")->isHidden());
}

// fitsAtFullSize marks an image small enough that its fit zoom is 100%, which leaves the 100%
// button disabled.
struct FitCase {
    QSize image;
    bool fitsAtFullSize;
};

TEST_F(MainWindow, ZoomControlsFollowTheFitFactorRightAfterConstruction)
{
    // 2000 x 1000 exceeds the view, so its fit zoom is below 1. 64 x 48 fits, so its fit zoom is 1
    // and the label reads "100.0%".
    for (const FitCase& entry : {FitCase{{2000, 1000}, false}, FitCase{{64, 48}, true}}) {
        SCOPED_TRACE(entry.image.width());
        TestImage image(entry.image.width(), entry.image.height());
        auto window = makeWindow(image);
        showLaidOut(*window);

        EXPECT_FALSE(child(*window, "undoButton")->isEnabled());
        EXPECT_FALSE(child(*window, "redoButton")->isEnabled());
        EXPECT_EQ(window->histStatus(), 0);
        // One undo entry, the starting state, with undo and redo both disabled and a history
        // status of 0.
        EXPECT_EQ(window->imageData->history().undoCount(), 1u);
        OvImage* view = window->previewImage();
        ASSERT_NE(view, nullptr);
        EXPECT_DOUBLE_EQ(view->zoom, view->fitZoom());
        // The label formats the zoom with field width 5 and one decimal. A fit of 0.5 gives "
        // 50.0%", and a fit of 1 gives "100.0%".
        EXPECT_EQ(child<QLabel>(*window, "zoomLabel")->text(), QString("%1%").arg(view->fitZoom() * 100, 5, 'f', 1));
        // At the fit zoom, zooming out and fitting are disabled, while zooming in stays enabled.
        EXPECT_FALSE(child(*window, "zoomOutButton")->isEnabled());
        EXPECT_FALSE(child(*window, "zoomFitButton")->isEnabled());
        EXPECT_TRUE(child(*window, "zoomInButton")->isEnabled());
        EXPECT_EQ(child(*window, "zoom100Button")->isEnabled(), !entry.fitsAtFullSize);
        if (entry.fitsAtFullSize) {
            EXPECT_EQ(child<QLabel>(*window, "zoomLabel")->text(), "100.0%");
        }
        // Tool mode 4 is the starting tool of both the window and the view, shown with the
        // open-hand cursor.
        EXPECT_EQ(window->toolMode(), 4);
        EXPECT_EQ(view->toolMode, 4);
        EXPECT_EQ(view->cursor().shape(), Qt::OpenHandCursor);
        EXPECT_EQ(window->viewMode(), 1);
        EXPECT_TRUE(window->previewButton->isChecked());
        // The window starts in view mode 1 with the preview button checked, and its error code is
        // -1 after construction.
        EXPECT_EQ(window->errorCode, -1);
    }
}

// The fake engine records each filter and conversion call. Building and showing the window must
// add none, and the view is not yet ready.
TEST_F(MainWindow, ConstructionCallsNoEngine)
{
    TestImage image(300, 200);
    auto window = makeWindow(image);
    showLaidOut(*window);
    EXPECT_TRUE(engine.state().filterCalls.empty());
    EXPECT_TRUE(engine.state().conversionCalls.empty());
    EXPECT_FALSE(window->viewReady());
}

TEST_F(MainWindow, TakesTheParametersItIsGiven)
{
    TestImage image(100, 80);
    piParam params = ov::defaultParams();
    params.OMD = 2;
    params.SCS = 1;
    params.DTBT = 2.5;
    params.DMD = 6;
    params.DINV = 1;
    params.DT = 42;
    auto window = makeWindow(image, params);
    // A byte comparison: the window must hold exactly the parameter block it was handed.
    EXPECT_EQ(std::memcmp(&window->currentParams, &params, sizeof params), 0);
    // The parameter map has 20 named entries that mirror the struct.
    EXPECT_EQ(window->paramMap.size(), 20);
    EXPECT_EQ(window->paramMap["DT"], 42.0);
    EXPECT_EQ(window->paramMap["DMD"], 6.0);
    // Traced from the values set above: OMD 2 checks the edges mode, SCS 1 selects colour space
    // index 1, DMD 6 selects edge type index 6, DINV 1 checks inverse colour, and DTBT 2.5 sets
    // that slider's value.
    EXPECT_TRUE(window->findChild<QAbstractButton*>("modeEdgesRadio")->isChecked());
    EXPECT_EQ(window->findChild<QComboBox*>("colorspaceCombo")->currentIndex(), 1);
    EXPECT_EQ(window->findChild<QComboBox*>("edgeTypeCombo")->currentIndex(), 6);
    EXPECT_TRUE(window->findChild<QAbstractButton*>("inverseColorCheck")->isChecked());
    EXPECT_EQ(window->findChild<OvSlider*>("DTBT")->value, 2.5);
    // The first history entry holds them.
    EXPECT_EQ(window->imageData->history().undoCount(), 1u);
}

TEST_F(MainWindow, TracesItsConstructionSteps)
{
    TestImage image(64, 48);
    auto window = makeWindow(image);
    // The trace device's contents hold everything logged while the window was built.
    const QByteArray trace = traceDevice->contents();
    const QString endLine =
        QString("OQ-MainWindow::mainWindow()  - end - %1").arg(QString::asprintf("%p", window.get()));
    // kBegin and kEnd are printed with %p as step markers. The two wiring lines are matched only
    // up to the "0x" that starts a pointer.
    const QList<QByteArray> steps = {
        "OQ-MainWindow::MainWindow() - " + QString::asprintf("%p", kBegin).toLatin1(),
        "OQ-MainWindow::setupUI() - " + QString::asprintf("%p", kBegin).toLatin1(),
        "OQ-MainWindow::setupUI() - " + QString::asprintf("%p", kEnd).toLatin1(),
        "OQ-MainWindow::MainWindow() - 0x",  // wiring begins
        "OQ-MainWindow::MainWindow() - 0x",  // wiring ends
        "OQ-MainWindow::doViewChanged() - end - false",
        endLine.toLatin1(),
    };
    // Each search starts just past the previous match, so the steps must appear in this order. A
    // step that is logged only earlier than its predecessor fails.
    qsizetype at = 0;
    for (const QByteArray& step : steps) {
        const qsizetype found = trace.indexOf(step, at);
        ASSERT_GE(found, 0) << step.toStdString() << "\n" << trace.toStdString();
        at = found + step.size();
    }
}

// A null installPath means the registry holds no install path. boxShown tells whether an
// information box is expected.
struct PresetFolderCase {
    std::optional<QString> installPath;
    QString folder;
    bool boxShown;
};

TEST_F(MainWindow, FindsThePresetFolderThroughTheRegistry)
{
    // The install folder always ends in a separator (asInstallFolder), so a value without one
    // still gives the Presets folder inside it.
    const PresetFolderCase cases[] = {
        {std::nullopt, "Presets", true},
        {"/x/y/", "/x/y/Presets", false},
        {"/x/y", "/x/y/Presets", false},
        {"C:\\a\\", "C:/a/Presets", false},
    };
    // Each case sets the registry before building a window. Per the cases, a path without a
    // trailing separator gains one, and a backslashed path comes out with forward slashes.
    for (const PresetFolderCase& entry : cases) {
        SCOPED_TRACE(entry.folder.toStdString());
        registry.setInstallPath(entry.installPath);
        const std::size_t boxesBefore = boxes.seen().size();
        TestImage image(40, 30);
        auto window = makeWindow(image);
        EXPECT_EQ(window->presets->presetFolder, entry.folder);
        EXPECT_EQ(window->presets->mainWindow, window.get());
        EXPECT_EQ(window->presets->imageData, window->imageData);
        // Exactly one box is expected, and only when the registry has no install path. The folder
        // then falls back to the relative "Presets".
        ASSERT_EQ(boxes.seen().size() - boxesBefore, entry.boxShown ? 1u : 0u);
        if (entry.boxShown) {
            const SeenBox& box = boxes.seen().back();
            EXPECT_EQ(box.title, "OrvelBrevinor");
            EXPECT_FALSE(box.hasParent);
            EXPECT_EQ(box.icon, QMessageBox::Information);
            // The message text is compared only outside the Japanese locale, where it is not
            // translated.
            if (!isJapaneseLocale()) {
                EXPECT_EQ(box.text, "Cannot find preset folder.  Please re-install.");
            }
        }
    }
}

// A plain close() is refused and the window stays visible. failRun hides it and keeps the message
// for runFailure().
TEST_F(MainWindow, RefusesEveryCloseButItsOwn)
{
    TestImage image(40, 30);
    auto window = makeWindow(image);
    window->show();
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    window->failRun(QString("broken"));
    EXPECT_FALSE(window->isVisible());
    ASSERT_TRUE(window->runFailure().has_value());
    EXPECT_EQ(*window->runFailure(), QString("broken"));
}

// The bar and label show up only once showProgress is called during a run.
TEST_F(MainWindow, ShowsProgressOnlyDuringARun)
{
    TestImage image(40, 30);
    auto window = makeWindow(image);
    window->show();
    auto* bar = child<QProgressBar>(*window, "progressBar");
    auto* label = child<QLabel>(*window, "progressLabel");
    window->setProgressText("processing...");
    window->showProgress(10, 100);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(bar->value(), 10);
    EXPECT_EQ(label->text(), "processing...");
    window->setProgressText("other");
    // While the bar is showing, a second call keeps its first range and label. The maximum stays
    // 100 though 7 is passed, and "other" does not replace "processing...".
    window->showProgress(50, 7);  // the range stays, the label too
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(label->text(), "processing...");
    // Reaching the maximum hides both the bar and its label.
    window->showProgress(100, 100);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(label->isVisible());
}

// Twenty windows, every other one shown, built and destroyed in turn: under the sanitizers a leak
// or a use after free shows here; in every build no widget of a window is left behind (counted
// after the first shown window, which may leave the application's own shared widgets).
TEST_F(MainWindow, ConstructsAndDestroysRepeatedly)
{
    TestImage image(320, 240);
    // The baseline is taken at i == 1, the first shown window, because odd i are the shown ones.
    int widgetsAfterFirst = -1;
    for (int i = 0; i < 20; ++i) {
        {
            auto window = makeWindow(image);
            if (i % 2)
                showLaidOut(*window);
            // Lets show, layout and paint events run while the window is still alive.
            QApplication::processEvents();
        }
        // Deletes objects queued with deleteLater, so the widget count reflects real destruction.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (i == 1)
            widgetsAfterFirst = int(QApplication::allWidgets().size());
    }
    EXPECT_EQ(int(QApplication::allWidgets().size()), widgetsAfterFirst);
}

TEST_F(MainWindow, DeletesInItsOrderAndFreesTheViewImageLast)
{
    TestImage image(64, 48);
    auto window = makeWindow(image);
    // The weak pointer watches the view image's lifetime without keeping it alive.
    std::weak_ptr<QImage> viewImage = window->imageData->sharedViewImage();
    QStringList gone;
    const auto watch = [&](QObject* object, const QString& name) {
        ASSERT_NE(object, nullptr) << name.toStdString();
        // Each destroyed signal records the name, with a suffix if the view image was already
        // freed. The expected list carries no suffix, so the image must outlive every watched
        // object and expire only after the reset.
        QObject::connect(object, &QObject::destroyed, [&gone, &viewImage, name] {
            gone << name + (viewImage.expired() ? " (view image freed)" : "");
        });
    };
    watch(window->imageData, "imageData");
    watch(window->findChild<QTimer*>("resizeTimer"), "resizeTimer");
    if (window->updateManager)
        watch(window->updateManager, "updateManager");
    watch(window->findChild<QWidget*>("ImageView"), "imageView");
    watch(window->findChild<QWidget*>("NavView"), "navView");
    watch(window->presets, "presets");
    window.reset();
    // The order is image data, resize timer, update manager, the two views, then the presets
    // panel.
    QStringList expected = {"imageData", "resizeTimer", "updateManager", "imageView", "navView", "presets"};
    if (isJapaneseLocale())
        expected.removeAll("updateManager");
    EXPECT_EQ(gone, expected);
    EXPECT_TRUE(viewImage.expired());
}

TEST_F(MainWindow, ViewsStillPaintWhileTheUpdateManagerGoes)
{
    // Whatever runs between the image data's deletion and the views' (the update manager's
    // aborted replies serve events) may repaint the views and the presets panel, which read the
    // view image.
    TestImage image(64, 48);
    auto window = makeWindow(image);
    showLaidOut(*window);
    QPointer<QWidget> view = window->previewImage();
    QPointer<QWidget> presets = window->presets;
    // The update manager, or the resize timer under the Japanese locale where there is no manager,
    // is destroyed after the image data and before the views.
    QObject* between = window->updateManager ? static_cast<QObject*>(window->updateManager)
                                             : window->findChild<QTimer*>("resizeTimer");
    ASSERT_NE(between, nullptr);
    bool painted = false;
    // At that moment both views must still exist. grab() forces a paint, which must read the view
    // image and yield a non-null picture.
    QObject::connect(between, &QObject::destroyed, [&] {
        ASSERT_TRUE(view && presets);
        const QImage shot = view->grab().toImage();
        presets->grab();
        painted = !shot.isNull();
    });
    window.reset();
    EXPECT_TRUE(painted);
}

// ---- with the real engine -------------------------------------------------------------------

class MainWindowOnRealEngine : public OnRealEngine<> {};

// A real engine, with its own settings home, a registry file giving an install path, a watcher for
// modal boxes, and a scoped trace.
TEST_F(MainWindowOnRealEngine, ShowsTheFirstPreviewOfTheBundledPhoto)
{
    TestSettingsHome settingsHome;
    TestRegistryFile registry(QString("/opt/orvelworks/brevinor3/"));
    ModalWatcher boxes;
    ScopedTrace trace;

    TestImage photo = TestImage::samplePhoto();
    ASSERT_GT(photo.width(), 0);
    const int w = photo.width(), h = photo.height();

    piParam params = ov::defaultParams();
    // Two parameters are changed from their defaults before the window takes them.
    params.BVSZ = 0.4;
    params.DK = 1.0;
    // As the editor's main sets up the application: its style and its translation.
    QApplication::setStyle(new OvStyle);
    const ScopedTranslation translation;
    // The arguments are width, height, display bits and row bytes, source rows and row bytes,
    // pixel format, and the parameters.
    MyMainWindow window(w, h, photo.displayBits(), photo.displayRowBytes(), photo.rows(), photo.rowBytes(), PS_RGB8,
                        &params);
    window.resize(1280, 860);
    window.show();
    QApplication::processEvents();
    // Calls the resize handler directly instead of waiting for the timer to fire.
    window.handleResizeTimerEvent();
    // Runs the first preview. The following event processing delivers its results to the views.
    ASSERT_TRUE(window.doPreProcessing(true));
    QApplication::processEvents();

    ASSERT_FALSE(window.runFailure().has_value());
    ASSERT_NE(window.imageData->resultImage(), nullptr);
    const QRect shown = window.imageData->inRect();
    EXPECT_FALSE(shown.isEmpty());
    int changed = 0;
    // Samples every 7th pixel in both directions of the shown rectangle and counts where the view
    // differs from the source. At least one difference shows that the engine altered the image.
    for (int y = shown.top(); y <= shown.bottom(); y += 7)
        for (int x = shown.left(); x <= shown.right(); x += 7)
            changed += window.imageData->viewImage()->pixel(x, y) != window.imageData->srcImage()->pixel(x, y);
    EXPECT_GT(changed, 0);
    // After the run, the progress bar is hidden again.
    EXPECT_FALSE(window.findChild<QProgressBar*>("progressBar")->isVisible());

    // A screenshot is saved only when an artifacts directory is configured.
    if (!qEnvironmentVariableIsEmpty("OV_ARTIFACTS_DIR")) {
        EXPECT_FALSE(saveScreenshot(window, "mainwindow").isEmpty());
    }
    // No modal box may appear anywhere in the run.
    EXPECT_TRUE(boxes.seen().empty());
}

}  // namespace
