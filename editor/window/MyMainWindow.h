// The editor's only top-level window: the preview with its navigator and zoom row, the presets
// panel, the parameter panel, the history row, the options menu, the OK and Cancel buttons.
//
// main constructs it once per run with the host image and parameters, shows it (or not, when the
// host replays an action), calls doPreProcessing and then runs the event loop or okClicked. The
// presets panel, the update manager, the image data and the engine's progress callback call it
// directly, through the interfaces their folders declare (PresetHost, UpdateHost, OvWindowApi with
// ProgressHost).
//
// Ownership: the window deletes the image data, the resize timer, the update manager, the image
// view, the navigator and the presets panel, in that order. The view image that the views and the
// presets panel paint is shared with the image data and released last, so that nothing that runs
// while the update manager goes away can reach a freed image.
#pragma once

#include <QDialog>
#include <QMap>
#include <QRect>
#include <QString>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "image/EditorModes.h"
#include "image/OvWindowApi.h"
#include "image/PageBytes.h"
#include "ovbridge/PiParam.h"
#include "ovibrevinor30.h"
#include "presets/PresetHost.h"
#include "update/UpdateHost.h"
#include "window/OvImage.h"

class ImageView;
class MyImageData;
class NavView;
class OvHeaderButton;
class OvPresets;
class OvSlider;
class OvUpdateManager;
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QImage;
class QLabel;
class QListWidgetItem;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSplitter;
class QTimer;
class QToolButton;
class QVBoxLayout;
enum class ParamGroup;

class MyMainWindow : public QDialog, public OvWindowApi, public UpdateHost, public PresetHost {
    Q_OBJECT

public:
    // width x height image; displayBits: its 32-bit displayable copy (kept alive by the caller);
    // hostRows: the host-format rows (PS_RGB8 or PS_RGB16) that OK writes the result into.
    MyMainWindow(int width, int height, uchar* displayBits, int displayBytesPerLine, uchar* hostRows, int hostRowBytes,
                 int pixelType, piParam* params);
    ~MyMainWindow() override;

    // Run start: update check, readiness, thumbnails, first preview. False when the run must end.
    bool doPreProcessing(bool shown);
    // True when the editor may end now (asks while an update download runs).
    bool checkDownloadOnExit();
    // Keeps the geometry, the open parameter groups and the hidden panels for the next run (OK
    // and Cancel call it). A window that was never shown (a replay) keeps nothing: its geometry
    // and panels are not the user's.
    void saveWindowSettings();

    // OvWindowApi, UpdateHost and PresetHost
    const piParam& currentParameters() const override { return currentParams; }
    void setParams(const piParam& params) override;
    void setProgressText(const QString& text) override { progressText = text; }
    void showProgress(int done, int total) override;
    void failRun(const std::optional<QString>& thrownText) override;
    const QWidget* displayWidget() const override { return this; }
    bool progressActive() const override { return progressActive_; }
    bool closingStarted() const override { return closingStarted_; }
    QWidget* dialogParent() override { return this; }
    void setSpaceKeyShowsOriginal(bool on) override { spaceKeyShowsOriginal = on; }

    // The failure that ended the run through failRun, when one did (its thrown text, or none).
    const std::optional<std::optional<QString>>& runFailure() const { return runFailure_; }

    // The application's Space key, while spaceKeyShowsOriginal: its press shows the original and
    // sets spaceHeld, its release shows the processed view again and clears it.
    void holdSpaceForOriginal();
    void releaseSpaceForPreview();

    // State others read. The window writes it, itself or through the operations above; only tests
    // put stand-ins into presets and updateManager.
    int errorCode = -1;                 // 0 done, 1 cancelled, other values failure
    bool spaceKeyShowsOriginal = true;  // the application turns Space into view-button clicks
    bool spaceHeld = false;             // Space currently shows the original
    piParam currentParams{};
    QMap<QString, double> paramMap;
    MyImageData* imageData = nullptr;
    QString progressText;
    OvPresets* presets = nullptr;
    OvUpdateManager* updateManager = nullptr;
    QToolButton* originalButton = nullptr;
    QToolButton* previewButton = nullptr;

    // Read by tests and by the window's own behaviour.
    int histStatus() const { return histStatus_; }
    bool viewReady() const { return viewReady_; }
    bool leftPanelHidden() const { return leftPanelHidden_; }
    bool rightPanelHidden() const { return rightPanelHidden_; }
    int toolMode() const { return toolMode_; }
    int viewMode() const { return viewMode_; }
    OvImage* previewImage() const { return previewImage_; }
    int snapIndex() const { return snapIndex_; }
    int snapshotCount() const { return int(snapshots_.size()); }
    bool closeAllowed() const { return closeAllowed_; }
    // OK's engine call is running: view refreshes, preview requests and view switches wait.
    bool finalRunning() const { return finalRunning_; }

    // Overwrites the 19 parameters other than OMD with random values drawn from a generator
    // seeded with seed (the same seed gives the same values).
    static void genRandParams(piParam& params, unsigned seed);

signals:
    void modeChange(const QRect& rect, int mode);
    void requestUpdate(const QRect& rect);
    void requestUndoRedo(int cmd);
    void paramsChanged(piParam* param);

public slots:
    // Takes the history's status (bit 0 undo, bit 1 redo possible) and enables the buttons.
    void setEnableUndoReDo(int histStatus);
    void applyPreset(QListWidgetItem* item) override;
    // Refreshes the visible region: the preview computed again, or the original redrawn.
    void doViewChanged();
    void okClicked();
    // Ends the run as cancelled; also called by the update manager after it started an installer.
    void cancelClicked() override;
    void doPreferences();
    void checkForUpdate();
    void getUserGuide();
    void goToSupportUrl();
    void goToProductUrl();
    void goToGalleryUrl();
    void goToForumUrl();
    void goToTutorialUrl();
    void doAbout();
    // The region and hand tools of the preview. No control of the window calls them.
    void selectToolButtonClicked();
    void handToolButtonClicked();
    void undoToolButtonClicked();
    void redoToolButtonClicked();
    void captureSnapshot();
    void gotoPrevSnap();
    void gotoNextSnap();
    // Either view button, by its id (0 Original, 1 Preview): switches the view shown.
    void previewButtonClicked(int id);
    void zoomIn();
    void zoomOut();
    void zoom100();
    void zoomFit();
    // Also the end of every zoom step: enables the zoom buttons for the zoom, shows it in the
    // label, refreshes the view.
    void handleResizeTimerEvent();
    void doSliderChange(OvSlider* slider);
    void doResetAll();
    void doRandParams();
    void doDINVchkChange(bool checked);
    void doDMDChange(int idx);
    void doSCSChange(int idx);
    void doModeChange(int id);
    // Hide the side panel when it is shown, show it when it is hidden.
    void moveLeftSplitter();
    void moveRightSplitter();
    // A press on the preview shows the original; the release shows the preview again.
    void doDisplayOriginal(bool mousePressed);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The widget's own handling, nothing more (not the dialog's).
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The window closes only through OK and Cancel: Escape and the window manager do nothing.
    void reject() override {}

    // The installer download of the update manager (none without one). Tests replace them.
    virtual bool updateDownloadRunning() const;
    virtual void stopUpdateDownload();
    // The copy of the source rows that OK filters, all zero; null when it cannot be had.
    virtual PageBytes allocateSourceCopy(std::size_t bytes);

private:
    // Widget set-up (MyMainWindow.cpp), except the rows and the menu built beside their
    // behaviour: the history row (MyMainWindowHistory.cpp), the zoom row (MyMainWindowView.cpp),
    // the parameter panel (MyMainWindowParamPanel.cpp), the options menu (MyMainWindowMenus.cpp).
    void setupUI(QImage* viewImage, QImage* srcImage);
    QWidget* setupBottomBar();
    void setupHistoryBox();
    void setupZoomRow();
    QWidget* setupCentrePanel();
    QWidget* setupLeftPanel();
    QWidget* setupRightPanel();
    void setupParamPanel();
    QFrame* newParamGroup(const char* name);
    void addSliders(ParamGroup group, QVBoxLayout* column);
    void setupOptionsMenu();
    // The wiring, in the order the window makes it; each row connects its own buttons.
    void setupConnections();
    void connectHistoryRow();
    void connectZoomRow();
    // The zoom buttons enabled for the view's zoom and fit factor, the zoom in the label.
    void updateZoomControls();
    void loadPresetFolder();

    // Parameters (map and record kept equal).
    // setParams with the parameters as given, then the first history entry.
    void initParams(const piParam& params);
    void updateParamsFromMap();
    void updateWidgetsFromMap();
    // The defaults into the map and currentParams (not the widgets), then a history entry.
    void resetParamMap();
    // genRandParams seeded with the millisecond of the current time.
    void genRandParams(piParam& params);
    // What every parameter slot ends with: preview, history entry, switch to the preview.
    void finishParamChange();
    // Asks the image data for the preview of currentParams (not while OK computes).
    void emitParamsChanged();

    // History, settings.
    void updateUndoRedoState();
    // Takes the snapshot at snapIndex_ as the current parameters: preview, then history entry.
    void recallSnapshot();
    void updateSnapButtonText(int number);
    void restoreWindowSettings();
    // The size of a first run (no geometry kept): the whole parameter panel as it opens, within
    // the screen.
    void resizeForFirstRun();

    // State.
    bool progressActive_ = false;
    bool viewReady_ = false;
    bool mouseShowsOriginal_ = false;
    bool previewActive_ = true;
    int histStatus_ = 0;
    int toolMode_ = OvImage::HandTool;
    int viewMode_ = modeValue(ViewMode::Preview);
    bool closeAllowed_ = false;
    bool wasShown_ = false;        // the window has been shown at least once
    bool closingStarted_ = false;  // OK (past the download question) or Cancel has begun: both return at once
    bool finalRunning_ = false;    // OK's engine call is running
    const QObject* presetListFiltered_ = nullptr;  // the preset list whose letter keys are the window's
    uchar* hostRows_ = nullptr;
    int hostRowBytes_ = 0;
    int hostPixelType_ = PS_RGB8;
    std::vector<piParam> snapshots_;
    int snapIndex_ = 0;
    bool sliderTracking_ = false;
    bool leftPanelHidden_ = false;
    bool rightPanelHidden_ = false;
    std::optional<std::optional<QString>> runFailure_;
    // Shared with the image data; released after every widget that paints it.
    std::shared_ptr<QImage> viewImage_;

    // Widgets.
    ImageView* imageView_ = nullptr;
    OvImage* previewImage_ = nullptr;
    NavView* navView_ = nullptr;
    QTimer* resizeTimer_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QToolButton* menuButton_ = nullptr;
    QMenu* optionsMenu_ = nullptr;
    QAction* preferencesAction_ = nullptr;
    QAction* checkUpdateAction_ = nullptr;
    QAction* userGuideAction_ = nullptr;
    QAction* supportAction_ = nullptr;
    QAction* productAction_ = nullptr;
    QAction* galleryAction_ = nullptr;
    QAction* forumAction_ = nullptr;
    QAction* tutorialAction_ = nullptr;
    QAction* aboutAction_ = nullptr;
    QLabel* logoLabel_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QLabel* progressLabel_ = nullptr;
    QFrame* bottomBar_ = nullptr;
    QGroupBox* historyBox_ = nullptr;
    QToolButton* undoButton_ = nullptr;
    QToolButton* redoButton_ = nullptr;
    QToolButton* snapButton_ = nullptr;
    QToolButton* prevSnapButton_ = nullptr;
    QToolButton* nextSnapButton_ = nullptr;
    QFrame* zoomRow_ = nullptr;
    QPushButton* zoomOutButton_ = nullptr;
    QPushButton* zoomInButton_ = nullptr;
    QPushButton* zoomFitButton_ = nullptr;
    QPushButton* zoom100Button_ = nullptr;
    QLabel* zoomLabel_ = nullptr;
    QButtonGroup* viewButtons_ = nullptr;
    QFrame* previewFrame_ = nullptr;
    QScrollArea* paramScrollArea_ = nullptr;
    QWidget* paramPanel_ = nullptr;
    QPushButton* resetAllButton_ = nullptr;
    QPushButton* luckyButton_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QToolButton* leftPanelButton_ = nullptr;
    QToolButton* rightPanelButton_ = nullptr;

    // The parameter panel.
    QGroupBox* modeBox_ = nullptr;
    QRadioButton* modeCombinedRadio_ = nullptr;
    QRadioButton* modeBaseRadio_ = nullptr;
    QRadioButton* modeEdgesRadio_ = nullptr;
    QButtonGroup* modeButtons_ = nullptr;
    QFrame* brevinorGroup_ = nullptr;
    QFrame* adjustGroup_ = nullptr;
    QFrame* edgesGroup_ = nullptr;
    OvHeaderButton* brevinorHeader_ = nullptr;
    OvHeaderButton* adjustHeader_ = nullptr;
    OvHeaderButton* edgesHeader_ = nullptr;
    QComboBox* colorspaceCombo_ = nullptr;
    QComboBox* edgeTypeCombo_ = nullptr;
    QCheckBox* inverseColorCheck_ = nullptr;
    std::vector<OvSlider*> sliders_;  // in the order of the slider table
};
