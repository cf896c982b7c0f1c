// The main window's options menu (links, user guide, about box, preferences, update check), the
// settings it keeps between runs and the two arrow buttons that hide and show its side panels.
// Runs once under the C locale and once under ja_JP.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHelpEvent>
#include <QMessageBox>
#include <QNetworkProxy>
#include <QProgressBar>
#include <QResizeEvent>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <functional>
#include <vector>

#include "core/EditorSettings.h"
#include "core/MakerSite.h"
#include "core/WebLinks.h"
#include "image/MyImageData.h"
#include "presets/OvPresets.h"
#include "support/Artifacts.h"
#include "support/LoopbackHttpServer.h"
#include "support/MainWindowFixture.h"
#include "support/ScopedTranslation.h"
#include "support/TestLocale.h"
#include "support/UrlCapture.h"
#include "update/OvUpdateManager.h"
#include "window/OvImage.h"
#include "window/OvPreferencesDialog.h"

namespace {

using MainWindowMenus = MainWindowFixture;

// Returns null when no action has that object name.
QAction* menuAction(const MyMainWindow& window, const char* name) { return window.findChild<QAction*>(name); }

// Finds the action by name and fires it, failing the test when the action is missing.
void trigger(const MyMainWindow& window, const char* name)
{
    QAction* action = menuAction(window, name);
    ASSERT_NE(action, nullptr) << name;
    action->trigger();
}

// The buttons that hide and show the side panels, found by object name.
QToolButton* panelButton(const MyMainWindow& window, const char* name) { return window.findChild<QToolButton*>(name); }

// In the tests below, index 0 is the left panel's pane and index 2 the right panel's.
QWidget* splitterWidget(const MyMainWindow& window, int index)
{
    return window.findChild<QSplitter*>("splitter")->widget(index);
}

// A checked header means its slider group is open, as the header clicks and the stored sliders
// settings below show.
bool headerChecked(const MyMainWindow& window, const char* name)
{
    return window.findChild<QAbstractButton*>(name)->isChecked();
}

// A presets panel that only counts the thumbnail runs it is asked for. It stands in for the
// window's own panel for the test's lifetime; the window's panel comes back before the window
// goes.
class CountingPresets : public OvPresets {
public:
    // Built on the window's view image and parented to the window. It swaps itself into
    // window.presets and keeps the previous panel so it can put it back.
    CountingPresets(MyMainWindow& window)
        : OvPresets(window.imageData->viewImage(), &window), window_(window), original_(window.presets)
    {
        window.presets = this;
    }
    // Declared after the window in each test, so it is destroyed first and the window gets its own
    // panel back before the window goes.
    ~CountingPresets() override { window_.presets = original_; }

    // Records each request's progress flag instead of making any thumbnails.
    void generateThumbnails(bool withProgress) override { runs.push_back(withProgress); }

    std::vector<bool> runs;

private:
    MyMainWindow& window_;
    OvPresets* original_;
};

// Records the sizes a widget is resized to.
class ResizeLog : public QObject {
public:
    // Installs itself on the widget and removes itself again on destruction.
    explicit ResizeLog(QWidget& widget) : widget_(widget) { widget.installEventFilter(this); }
    ~ResizeLog() override { widget_.removeEventFilter(this); }

    std::vector<QSize> sizes;

protected:
    // Logs each resize's new size and returns false, so the widget still receives the event.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            sizes.push_back(static_cast<QResizeEvent*>(event)->size());
        return false;
    }

private:
    QWidget& widget_;
};

// ---- links --------------------------------------------------------------------------------------

struct LinkCase {
    // The object name of the menu action to trigger.
    const char* action;
    const char* host;
    const char* path;
    // Under ja_JP, this host and the path below replace the default ones.
    const char* japaneseHost;
    const char* japanesePath;
};

// Each link action opens exactly one http address with no query and shows no box. The host and
// path depend on the locale the test runs under.
TEST_F(MainWindowMenus, LinksOpenTheMakersPagesOrTheJapaneseOnes)
{
    const LinkCase cases[] = {
        {"supportAction", kMakerWebHost, "/support", kJapaneseCommunityHost, "/"},
        {"productAction", kMakerWebHost, "/brevinor", kJapaneseDistributorHost, "/products/jisya/orvel/index.htm"},
        {"galleryAction", kMakerGalleryHost, "/keyword/brevinor", kMakerGalleryHost, "/keyword/brevinor"},
        {"forumAction", kMakerWebHost, "/forum/", kMakerWebHost, "/forum/"},
        {"tutorialAction", kMakerWebHost, "/tutorials/brevinor/", kJapaneseCommunityHost, "/orvel/tutorial.html"},
    };
    TestImage image(40, 30);
    auto window = makeWindow(image);
    UrlCapture opened;
    const bool japanese = isJapaneseLocale();
    for (const LinkCase& entry : cases) {
        SCOPED_TRACE(entry.action);
        // Clearing before each action makes the count of one belong to that action alone.
        opened.clear();
        trigger(*window, entry.action);
        ASSERT_EQ(opened.urls().size(), 1);
        const QUrl& url = opened.urls()[0];
        EXPECT_EQ(url.scheme(), "http");
        EXPECT_EQ(url.host(), japanese ? entry.japaneseHost : entry.host);
        EXPECT_EQ(url.path(), japanese ? entry.japanesePath : entry.path);
        EXPECT_TRUE(url.query().isEmpty());
    }
    // Opening a link shows no message box.
    EXPECT_TRUE(boxes.seen().empty());
}

// ---- user guide ---------------------------------------------------------------------------------

struct GuideCase {
    // An empty optional means the registry holds no install-path key at all.
    std::optional<QString> installPath;
    QString folder;  // the folder the guide is expected in; the address is built from it
    // Whether the missing-guide box is expected.
    bool boxShown;
};

// The guide is opened from the install folder plus Docs/UsersGuide.pdf, or UsersGuide_jp.pdf under
// ja_JP. In the cases, backslashes become slashes and a missing trailing slash is added. With no
// install path, the root folder is used and an information box with no parent is shown, but the
// address is still opened.
TEST_F(MainWindowMenus, UserGuideLiesInTheInstallFolder)
{
    const QString guide = isJapaneseLocale() ? "Docs/UsersGuide_jp.pdf" : "Docs/UsersGuide.pdf";
    const GuideCase cases[] = {
        {QString("/opt/ov/"), "/opt/ov/", false},
        {QString("\\opt\\ov\\"), "/opt/ov/", false},
        {QString("/opt/orvel works/brevinor#3"), "/opt/orvel works/brevinor#3/", false},
        {std::nullopt, "/", true},
    };
    TestImage image(40, 30);
    auto window = makeWindow(image);
    UrlCapture opened;
    for (const GuideCase& entry : cases) {
        SCOPED_TRACE(entry.installPath.value_or("(no key)").toStdString());
        // The fixture's registry changes the install path before each trigger.
        registry.setInstallPath(entry.installPath);
        opened.clear();
        // Boxes are counted by difference, because earlier cases may already have added some.
        const std::size_t boxesBefore = boxes.seen().size();
        trigger(*window, "userGuideAction");

        ASSERT_EQ(opened.urls().size(), 1);
        const QUrl& url = opened.urls()[0];
        // The address must be a proper local-file URL, so the space and '#' in the third case stay
        // part of the path and do not start a fragment.
        EXPECT_EQ(url, QUrl::fromLocalFile(entry.folder + guide));
        EXPECT_EQ(url.toLocalFile(), entry.folder + guide);
        EXPECT_FALSE(url.toString().contains('\\'));
        // A leading slash must not be doubled after the scheme.
        EXPECT_FALSE(url.toString().startsWith("file:////"));
        if (!entry.installPath) {
            EXPECT_EQ(url.toString(), "file:///" + guide);
        }
        ASSERT_EQ(boxes.seen().size() - boxesBefore, entry.boxShown ? 1u : 0u);
        if (entry.boxShown) {
            const SeenBox& box = boxes.seen().back();
            EXPECT_EQ(box.title, "OrvelBrevinor");
            EXPECT_FALSE(box.hasParent);
            EXPECT_EQ(box.icon, QMessageBox::Information);
            EXPECT_EQ(box.buttons.size(), 1);
            // The text is checked only in the default locale, because under ja_JP it is
            // translated.
            if (!isJapaneseLocale()) {
                EXPECT_EQ(box.text, "Cannot find User's Guide");
            }
        }
    }
}

// Where no program opens the guide or a web page (no launcher on the system: the test's PATH holds
// none), a box says so and names the file or the address, in the user's language.
TEST_F(MainWindowMenus, GuideOrPageThatNoProgramOpensIsNamedInABox)
{
    // Kept for the whole test so that, under ja_JP, the boxes carry the translated texts expected
    // below.
    const ScopedTranslation translation;
    QTemporaryDir emptyFolder;
    ASSERT_TRUE(emptyFolder.isValid());
    const QByteArray path = qgetenv("PATH");
    // With PATH set to an empty folder, no program can be found to open a file or a page. The
    // original value is restored at the end of the test.
    qputenv("PATH", emptyFolder.path().toLocal8Bit());
    TestImage image(40, 30);
    auto window = makeWindow(image);
    // A fixed install path makes the guide's path in the message known in advance.
    registry.setInstallPath(QString("/opt/ov/"));
    const bool japanese = isJapaneseLocale();
    const std::pair<const char*, QString> cases[] = {
        {"userGuideAction",
         japanese
             ? QString(
                   "/opt/ov/Docs/UsersGuide_jp.pdf を開けませんでした: 開くことのできるプログラムが見つかりません。")
             : QString("Could not open /opt/ov/Docs/UsersGuide.pdf: no program to open it was found.")},
        {"supportAction",
         japanese
             ? QString("http://users.orvelworks.jp/ を開けませんでした: 開くことのできるプログラムが見つかりません。")
             : QString("Could not open http://www.orvelworks.com/support: no program to open it was found.")},
    };
    for (const auto& [action, text] : cases) {
        SCOPED_TRACE(action);
        const std::size_t boxesBefore = boxes.seen().size();
        trigger(*window, action);
        // Each failed launch shows exactly one box.
        ASSERT_EQ(boxes.seen().size() - boxesBefore, 1u);
        const SeenBox& box = boxes.seen().back();
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.title, "OrvelBrevinor");
        EXPECT_EQ(box.buttons.size(), 1);
    }
    qputenv("PATH", path);
}

// ---- about box and preferences ------------------------------------------------------------------

TEST_F(MainWindowMenus, AboutBoxNamesTheVersion)
{
    // In the editor's translation, as the editor shows it: the heading stays as it is.
    const ScopedTranslation translation;
    // The About box is parented to the window. Its text starts with the heading that names the
    // version.
    TestImage image(40, 30);
    auto window = makeWindow(image);
    // Runs when the modal box appears. It sizes the box to its hint so the screenshot shows all of
    // it, then presses the default button so that trigger can return.
    boxes.expect([](QWidget* box) {
        box->resize(box->sizeHint());
        saveScreenshot(*box, "about_box");
        ModalWatcher::pressDefault()(box);
    });
    trigger(*window, "aboutAction");
    ASSERT_EQ(boxes.seen().size(), 1u);
    const SeenBox& box = boxes.seen()[0];
    EXPECT_TRUE(box.hasParent);
    // The full text is printed when the heading does not match.
    EXPECT_TRUE(box.text.startsWith("<h3>Orvel Brevinor V3.0.2</h3><p>")) << box.text.toStdString();
    EXPECT_EQ(box.title, isJapaneseLocale() ? QString("Orvel Brevinor について") : QString("About Orvel Brevinor"));
}

// Both preference boxes are written to the settings store on OK only. Cancel writes nothing.
TEST_F(MainWindowMenus, PreferencesFromTheMenuStoreTheirBoxesOnOkOnly)
{
    TestImage image(40, 30);
    auto window = makeWindow(image);
    // Reads straight from the fixture's settings store.
    const auto stored = [this](const char* key) { return settingsHome.settings()->value(key); };
    // The tooltip box must start checked. It is then unchecked, so any value stored afterwards
    // must be 0.
    const auto clearTooltips = [](QWidget* box) {
        auto* dialog = qobject_cast<OvPreferencesDialog*>(box);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->tooltipBox()->isChecked());
        dialog->tooltipBox()->setChecked(false);
    };

    // Cancel leaves the store as it was.
    boxes.expect([&](QWidget* box) {
        clearTooltips(box);
        ModalWatcher::press(QMessageBox::Cancel)(box);
    });
    trigger(*window, "preferencesAction");
    ASSERT_EQ(boxes.seen().size(), 1u);
    // An invalid value means the tooltip key was never written.
    EXPECT_FALSE(stored(kEnableTooltipKey).isValid());
    EXPECT_EQ(stored(kEnableAutoUpdateKey).toInt(), 0);

    // OK stores both boxes; the dialog has no parent and is gone afterwards.
    boxes.expect([&](QWidget* box) {
        clearTooltips(box);
        ModalWatcher::press(QMessageBox::Ok)(box);
    });
    trigger(*window, "preferencesAction");
    ASSERT_EQ(boxes.seen().size(), 2u);
    // The second box seen is the preferences dialog itself, and it has no parent window.
    EXPECT_EQ(boxes.seen()[1].className, "OvPreferencesDialog");
    EXPECT_FALSE(boxes.seen()[1].hasParent);
    // OK stored the unchecked tooltip box as 0.
    EXPECT_EQ(stored(kEnableTooltipKey).toInt(), 0);
    EXPECT_EQ(stored(kEnableAutoUpdateKey).toInt(), 0);
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<OvPreferencesDialog*>(widget), nullptr);
}

// Sends a tool-tip event to the widget as the pointer resting on it does; true when it shows.
bool toolTipShows(QWidget& widget)
{
    // Hides any earlier tip so that a stale one is not counted as shown.
    QToolTip::hideText();
    QHelpEvent event(QEvent::ToolTip, QPoint(4, 4), widget.mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(&widget, &event);
    // Only the widget's own tip counts, so a tip left over from another widget does not pass.
    const bool shown = QToolTip::isVisible() && QToolTip::text() == widget.toolTip();
    // Hidden again so the next call starts from nothing shown.
    QToolTip::hideText();
    return shown;
}

// Turning tool tips off takes effect at once: the next tool-tip event on the button shows nothing,
// and turning them back on shows it again.
TEST_F(MainWindowMenus, ToolTipsTurnedOffInThePreferencesAreSwallowed)
{
    TestImage image(40, 30);
    auto window = makeWindow(image);
    // Shown so the button has a real place on screen for the event's global position.
    showLaidOut(*window);
    auto* ok = window->findChild<QWidget*>("okButton");
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(toolTipShows(*ok));

    boxes.expect([](QWidget* box) {
        qobject_cast<OvPreferencesDialog*>(box)->tooltipBox()->setChecked(false);
        ModalWatcher::press(QMessageBox::Ok)(box);
    });
    trigger(*window, "preferencesAction");
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_FALSE(toolTipShows(*ok));

    // Turned on again, the next one shows.
    boxes.expect([](QWidget* box) {
        qobject_cast<OvPreferencesDialog*>(box)->tooltipBox()->setChecked(true);
        ModalWatcher::press(QMessageBox::Ok)(box);
    });
    trigger(*window, "preferencesAction");
    EXPECT_TRUE(toolTipShows(*ok));
}

// ---- update check -------------------------------------------------------------------------------

TEST_F(MainWindowMenus, UpdateCheckOnlyOutsideTheJapaneseEdition)
{
    TestImage image(40, 30);
    auto window = makeWindow(image);
    if (isJapaneseLocale()) {
        EXPECT_EQ(window->updateManager, nullptr);
        EXPECT_EQ(menuAction(*window, "checkUpdateAction"), nullptr);
        // With no manager, calling this must return quietly.
        window->checkForUpdate();  // nothing to start
        return;
    }

    // The window's manager, pointed at a server of the test's own.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    LoopbackHttpServer server;
    server.setRoute("/updates/orvelbrevinor3_win.txt",
                    HttpRoute::ok("<OrvelBrevinor><version>3.0.2</version><notes>x</notes></OrvelBrevinor>"));
    QStringList shown;
    UpdateManagerOptions options;
    options.baseUrl = server.baseUrl();
    // Needed because the test server speaks plain http on 127.0.0.1.
    options.transport.allowHttpLoopback = true;
    // A short retry delay keeps the test fast.
    options.boxRetryMs = 10;
    // Records each box's text and answers OK instead of showing a modal box.
    options.prompter = {[&shown](QMessageBox& box) {
                            shown << box.text();
                            return UpdateButton::Ok;
                        },
                        [](QWidget*, const QString&) { return QString(); }};
    // The window's own manager is deleted before the test's manager takes its place.
    delete window->updateManager;
    window->updateManager = new OvUpdateManager(window.get(), options);
    // Shown so that the hidden progress bar checked at the end means something: a child of a
    // hidden window is never visible.
    window->show();

    trigger(*window, "checkUpdateAction");
    // The fetch is asynchronous, so the test waits up to 30 seconds for the first box.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 30000));
    // Exactly one request is made, for the description file; no installer is fetched.
    EXPECT_EQ(server.requests(), QStringList{"GET /updates/orvelbrevinor3_win.txt"});
    // 3.0.2 is compared with the running 3.0.2 shown in the About box, so it is not newer.
    EXPECT_EQ(shown, QStringList{"Updates Not Available"});
    // The check's progress ran in the window's bottom row and is over.
    EXPECT_EQ(window->progressText, "Checking for updates ...");
    EXPECT_FALSE(window->progressActive());
    EXPECT_FALSE(window->findChild<QProgressBar*>("progressBar")->isVisible());
    EXPECT_FALSE(window->closingStarted());
}

// ---- settings kept between runs -----------------------------------------------------------------

TEST_F(MainWindowMenus, FirstRunOpensBrevinorAndShowsBothPanels)
{
    TestImage image(40, 30);
    auto window = makeWindow(image);
    showLaidOut(*window);
    EXPECT_TRUE(headerChecked(*window, "brevinorHeader"));
    EXPECT_FALSE(headerChecked(*window, "adjustHeader"));
    EXPECT_FALSE(headerChecked(*window, "edgesHeader"));
    EXPECT_FALSE(window->leftPanelHidden());
    EXPECT_FALSE(window->rightPanelHidden());
    EXPECT_TRUE(splitterWidget(*window, 0)->isVisible());
    EXPECT_TRUE(splitterWidget(*window, 2)->isVisible());
    EXPECT_EQ(panelButton(*window, "leftPanelButton")->arrowType(), Qt::LeftArrow);
    EXPECT_EQ(panelButton(*window, "rightPanelButton")->arrowType(), Qt::RightArrow);
    EXPECT_EQ(window->size(), QSize(1280, 860));
}

TEST_F(MainWindowMenus, SettingsBringBackGroupsPanelsAndGeometry)
{
    // The first window lives in its own block, so it is destroyed before the second one reads the
    // store.
    TestImage image(60, 40);
    QRect geometry;
    {
        auto window = makeWindow(image);
        window->setGeometry(60, 50, 1100, 760);
        window->show();
        // Events are processed before the geometry is read, so the value recorded is the one the
        // shown window settled on.
        QApplication::processEvents();
        geometry = window->geometry();
        // Each header click flips its group, so brevinor closes and edges opens.
        window->findChild<QAbstractButton*>("brevinorHeader")->click();  // closes
        window->findChild<QAbstractButton*>("edgesHeader")->click();     // opens
        panelButton(*window, "rightPanelButton")->click();
        panelButton(*window, "leftPanelButton")->click();
        // Writes the groups, the panels and the geometry to the store.
        window->saveWindowSettings();
    }
    const auto settings = settingsHome.settings();
    EXPECT_FALSE(settings->value("geometry").toByteArray().isEmpty());
    EXPECT_EQ(settings->value("brevinorSliders").toBool(), false);
    EXPECT_EQ(settings->value("adjustSliders").toBool(), false);
    EXPECT_EQ(settings->value("edgesSliders").toBool(), true);
    EXPECT_EQ(settings->value("rightPanelHidden").toBool(), true);
    EXPECT_EQ(settings->value("leftPanelHidden").toBool(), true);

    auto window = makeWindow(image);
    EXPECT_FALSE(headerChecked(*window, "brevinorHeader"));
    EXPECT_FALSE(headerChecked(*window, "adjustHeader"));
    EXPECT_TRUE(headerChecked(*window, "edgesHeader"));
    EXPECT_TRUE(window->leftPanelHidden());
    EXPECT_TRUE(window->rightPanelHidden());
    // Each arrow is flipped while its panel is hidden.
    EXPECT_EQ(panelButton(*window, "leftPanelButton")->arrowType(), Qt::RightArrow);
    EXPECT_EQ(panelButton(*window, "rightPanelButton")->arrowType(), Qt::LeftArrow);
    // Restoring hid the panels before the window was ready: nothing was computed.
    EXPECT_TRUE(engine.state().filterCalls.empty());
    window->show();
    QApplication::processEvents();
    // The geometry is checked only after showing, and must equal the one recorded from the first
    // window.
    EXPECT_EQ(window->geometry(), geometry);
    EXPECT_FALSE(splitterWidget(*window, 0)->isVisible());
    EXPECT_FALSE(splitterWidget(*window, 2)->isVisible());
    saveScreenshot(*window, "main_window_panels_hidden");

    // Showing both again and saving gives the first run's panels back.
    panelButton(*window, "rightPanelButton")->click();
    panelButton(*window, "leftPanelButton")->click();
    window->saveWindowSettings();
    EXPECT_EQ(settingsHome.settings()->value("rightPanelHidden").toBool(), false);
    EXPECT_EQ(settingsHome.settings()->value("leftPanelHidden").toBool(), false);
}

// ---- side panels --------------------------------------------------------------------------------

TEST_F(MainWindowMenus, HidingAPanelWidensThePreviewAndComputesOnlyOnceReady)
{
    // Hiding a panel widens the preview at once by the panel's width plus 5, and computes the view
    // once. Before doPreProcessing, panel clicks compute nothing.
    TestImage image(320, 240);
    auto window = makeWindow(image);
    // Counts thumbnail runs in place of the window's presets panel for the whole test.
    CountingPresets presets(*window);
    showLaidOut(*window);
    QWidget* preview = window->previewImage();

    // Before the window is ready: no preview, no thumbnails.
    panelButton(*window, "rightPanelButton")->click();
    panelButton(*window, "leftPanelButton")->click();
    panelButton(*window, "leftPanelButton")->click();
    panelButton(*window, "rightPanelButton")->click();
    EXPECT_TRUE(engine.state().filterCalls.empty());
    EXPECT_TRUE(presets.runs.empty());

    // The window is made ready with the left panel hidden, as a run that starts hidden does.
    panelButton(*window, "leftPanelButton")->click();
    // The stored flag matches the hidden left panel.
    settingsHome.settings()->setValue("leftPanelHidden", true);
    // True means the window is now ready. It makes no thumbnails, because the left panel is
    // hidden.
    ASSERT_TRUE(window->doPreProcessing(true));
    EXPECT_TRUE(presets.runs.empty());

    // Showing the left panel now makes the missing thumbnails, with progress, once.
    panelButton(*window, "leftPanelButton")->click();
    EXPECT_FALSE(window->leftPanelHidden());
    // A single run, with progress.
    EXPECT_EQ(presets.runs, std::vector<bool>{true});

    // Hiding a panel gives the preview its width at once and computes the view.
    struct PanelCase {
        const char* button;
        int index;
        Qt::ArrowType hiddenArrow;
        // A callback, so the panel's state is read after each click rather than before it.
        std::function<bool()> hidden;
    };
    const PanelCase panels[] = {
        {"rightPanelButton", 2, Qt::LeftArrow, [&] { return window->rightPanelHidden(); }},
        {"leftPanelButton", 0, Qt::RightArrow, [&] { return window->leftPanelHidden(); }},
    };
    // The timer is found by name so each pass can stop it.
    auto* resizeTimer = window->findChild<QTimer*>("resizeTimer");
    ASSERT_NE(resizeTimer, nullptr);
    for (const PanelCase& panel : panels) {
        SCOPED_TRACE(panel.button);
        // Lets earlier layout work finish before the sizes are measured.
        QApplication::processEvents();
        // Only the click computes here: the resize timer's refresh is not due within it.
        resizeTimer->stop();
        const std::size_t callsBefore = engine.state().filterCalls.size();
        const int width = preview->width();
        const int height = preview->height();
        const int panelWidth = splitterWidget(*window, panel.index)->width();
        // Attached after the measurements, so it logs only the click's resizes. It is removed at
        // the end of each pass.
        ResizeLog resizes(*preview);
        panelButton(*window, panel.button)->click();
        EXPECT_TRUE(panel.hidden());
        EXPECT_EQ(panelButton(*window, panel.button)->arrowType(), panel.hiddenArrow);
        // The first resize comes before the view is computed; the layout settles it later.
        ASSERT_FALSE(resizes.sizes.empty());
        // For example, a preview 600 wide with a 250-wide panel is first resized to 855 wide at
        // the same height.
        EXPECT_EQ(resizes.sizes[0], QSize(width + panelWidth + 5, height));
        // The click itself computes exactly once.
        EXPECT_EQ(engine.state().filterCalls.size(), callsBefore + 1);

        // Showing it again computes nothing more (the resize timer does that later).
        panelButton(*window, panel.button)->click();
        EXPECT_FALSE(panel.hidden());
        EXPECT_EQ(engine.state().filterCalls.size(), callsBefore + 1);
    }
    EXPECT_EQ(presets.runs, (std::vector<bool>{true, true}));
}

}  // namespace
