/*
 * Builds and tears down the editor's main dialog. The constructor turns the host's pixel buffers
 * into the image data, builds the widgets in setupUI, wires them in setupConnections, then
 * restores the saved window settings, applies the parameters, loads the presets and, outside the
 * Japanese locale, creates the update manager. Preview, navigator and image data signal each other
 * directly, while the window relays its own signals (requestUpdate, modeChange, paramsChanged,
 * requestUndoRedo) to the image data. The destructor cuts every child's connections to the window
 * before deleting the parts it made, in a set order.
 */
#include "window/MyMainWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/InstallFolder.h"
#include "core/SystemLocale.h"
#include "core/Trace.h"
#include "core/UnattendedBoxes.h"
#include "image/MyImageData.h"
#include "presets/OvPresets.h"
#include "update/OvUpdateManager.h"
#include "window/ImageView.h"
#include "window/NavView.h"
#include "window/OvHeaderButton.h"
#include "window/OvImage.h"
#include "window/OvSlider.h"
#include "window/WheelScrollsPanel.h"
#include "window/WindowWidgets.h"

using windowwidgets::named;
using windowwidgets::pointFont;

namespace {

// Marker texts of the trace lines around the wiring.
constexpr char kConnectionsBegin[] = "Setup Connections begin";
constexpr char kConnectionsEnd[] = "Setup Connections end";

}  // namespace

MyMainWindow::MyMainWindow(int width, int height, uchar* displayBits, int displayBytesPerLine, uchar* hostRows,
                           int hostRowBytes, int pixelType, piParam* params)
    : QDialog(nullptr)
{
    traceAddr("OQ-MainWindow::MainWindow()", kBegin);

    // Held by unique_ptr until init returns, so an init that throws frees it; after release the
    // window deletes it itself in the destructor.
    auto data = std::make_unique<MyImageData>(this);
    data->init(width, height, displayBits, displayBytesPerLine, hostRows, hostRowBytes, pixelType);
    imageData = data.release();
    // A shared reference to the view image, which keeps it alive until the destructor's last step,
    // after the image data and the views are gone.
    viewImage_ = imageData->sharedViewImage();
    hostRows_ = hostRows;
    hostRowBytes_ = hostRowBytes;
    hostPixelType_ = pixelType;

    // Single-shot: each start yields one timeout, handled by handleResizeTimerEvent.
    resizeTimer_ = named(new QTimer(this), "resizeTimer");
    resizeTimer_->setSingleShot(true);

    // Needs the images of the initialised image data, so it follows init.
    setupUI(imageData->viewImage(), imageData->srcImage());
    setupOptionsMenu();

    traceAddr("OQ-MainWindow::MainWindow()", kConnectionsBegin);
    // Runs after setupUI and setupOptionsMenu, because it connects the widgets those create.
    setupConnections();
    traceAddr("OQ-MainWindow::MainWindow()", kConnectionsEnd);

    // CustomizeWindowHint without WindowCloseButtonHint leaves the title bar without a close
    // button, so the dialog is ended through OK or Cancel.
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint);
    setWindowTitle(tr("Orvel Brevinor 3"));

    // Runs once the widgets exist, since the restored settings apply to them.
    restoreWindowSettings();

    // Both stay off until the image data's historyStatusChange reaches setEnableUndoReDo.
    undoButton_->setEnabled(false);
    redoButton_->setEnabled(false);
    // The window's tool, the preview's tool and the cursor start together on the hand tool;
    // viewMode_ matches the Preview button that setupCentrePanel checks.
    toolMode_ = OvImage::HandTool;
    previewImage_->toolMode = OvImage::HandTool;
    previewImage_->setCursor(Qt::OpenHandCursor);
    viewMode_ = modeValue(ViewMode::Preview);

    // params must not be null, as it is dereferenced here; this runs after setupConnections, so
    // the wiring is already in place.
    initParams(*params);

    // Applies the first layout pass at once rather than waiting for the timer.
    previewImage_->setZoom(0);
    handleResizeTimerEvent();

    // The presets get the window and the image data before their folder is loaded.
    presets->mainWindow = this;
    presets->imageData = imageData;
    loadPresetFolder();

    // In the Japanese locale no update manager is made.
    if (!isJapaneseLocale())
        updateManager = new OvUpdateManager(this);

    // The window's keys work from the first moment: the focus starts on the preview, which takes
    // none of them (a click gives it the focus back later).
    previewImage_->setFocusPolicy(Qt::ClickFocus);
    previewImage_->setFocus();

    traceAddr("OQ-MainWindow::mainWindow()  - end", this);
}

MyMainWindow::~MyMainWindow()
{
    // The children outlive this part of the window: none of their signals may reach it any more.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);

    // Deleted here, as ownership passed to the window when the unique_ptr released it; each
    // pointer is nulled once its object is gone.
    delete imageData;
    imageData = nullptr;
    delete resizeTimer_;
    resizeTimer_ = nullptr;
    // May run slots (aborted replies); the views and the view image are still there.
    delete updateManager;
    updateManager = nullptr;
    // previewImage_ is a child of imageView_ and goes with it, so only its pointer is cleared.
    delete imageView_;
    imageView_ = nullptr;
    previewImage_ = nullptr;
    delete navView_;
    navView_ = nullptr;
    delete presets;
    presets = nullptr;
    // Nothing paints the view image any more.
    viewImage_.reset();
}

void MyMainWindow::setupUI(QImage* viewImage, QImage* srcImage)
{
    traceAddr("OQ-MainWindow::setupUI()", kBegin);

    // Built first: setupCentrePanel frames it, and previewImage_, taken from it, is the widget
    // most connections use.
    imageView_ = new ImageView(viewImage, this);
    imageView_->setWhatsThis(tr("The Preview area displays the original and processed preview of the image. The view "
                                "tabs offer multiple ways to view your image in the Preview area."));
    previewImage_ = imageView_->previewImage();

    navView_ = new NavView(srcImage, this);
    // The window sees the navigator's events through its own eventFilter.
    navView_->installEventFilter(this);
    navView_->setToolTip(tr("Preview Navigator"));
    navView_->setWhatsThis(tr("The Preview Navigator displays the region of the preview currently being focused on, "
                              "and it is used to pan the preview image by moving the red navigation rectangle."));

    presets = named(new OvPresets(viewImage, this), "presets");
    presets->setWhatsThis(tr("The Presets displays a list of pre-defined parameter settings that can be easily "
                             "recalled and applied."));
    presets->setBackgroundRole(QPalette::Window);
    // The list keeps Up, Down and Return; its letter search gives way to the window's keys.
    presets->presetList->installEventFilter(this);
    presetListFiltered_ = presets->presetList;

    // The order of these calls must hold: setupBottomBar makes logoLabel_, which setupCentrePanel
    // places in its top row, and setupHistoryBox, setupZoomRow and setupParamPanel make the boxes
    // that setupRightPanel stacks.
    QWidget* bottom = setupBottomBar();
    setupHistoryBox();
    setupZoomRow();
    QWidget* centre = setupCentrePanel();
    QWidget* left = setupLeftPanel();
    setupParamPanel();
    QWidget* right = setupRightPanel();

    // With stretch factors 0, 1 and 0, only the centre panel changes width when the window is
    // resized.
    splitter_ = named(new QSplitter(Qt::Horizontal, this), "splitter");
    splitter_->addWidget(left);
    splitter_->addWidget(centre);
    splitter_->addWidget(right);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setStretchFactor(2, 0);

    // Narrow arrow buttons on each side of the splitter; their clicks reach moveLeftSplitter and
    // moveRightSplitter.
    leftPanelButton_ = named(new QToolButton(this), "leftPanelButton");
    leftPanelButton_->setArrowType(Qt::LeftArrow);
    leftPanelButton_->setMaximumWidth(12);
    leftPanelButton_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    rightPanelButton_ = named(new QToolButton(this), "rightPanelButton");
    rightPanelButton_->setArrowType(Qt::RightArrow);
    rightPanelButton_->setMaximumWidth(12);
    rightPanelButton_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

    auto* panels = new QHBoxLayout;
    panels->setSpacing(2);
    panels->addWidget(leftPanelButton_);
    panels->addWidget(splitter_);
    panels->addWidget(rightPanelButton_);
    // Given this as parent, it becomes the dialog's layout, with the panel row above the bottom
    // bar and no margins.
    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(0, 0, 0, 0);
    window->setSpacing(2);
    window->addLayout(panels);
    window->addWidget(bottom);

    traceAddr("OQ-MainWindow::setupUI()", kEnd);
}

QWidget* MyMainWindow::setupBottomBar()
{
    // OK, Cancel and Menu each get a fixed size, the window as event filter and a shortcut:
    // Ctrl+Return, Esc and the single key O.
    okButton_ = named(new QPushButton(tr("OK"), this), "okButton");
    okButton_->installEventFilter(this);
    okButton_->setFixedSize(92, 27);
    okButton_->setIcon(QIcon(":/resources/ok.png"));
    okButton_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    okButton_->setToolTip(tr("(Ctrl-Enter) Close Orvel plug-in and apply the result."));
    okButton_->setShortcut(QKeySequence("Ctrl+Return"));

    cancelButton_ = named(new QPushButton(tr("Cancel"), this), "cancelButton");
    cancelButton_->installEventFilter(this);
    cancelButton_->setFixedSize(92, 27);
    cancelButton_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    cancelButton_->setToolTip(tr("(Esc) Cancel Orvel plug-in and do not save changes."));
    cancelButton_->setShortcut(QKeySequence("Esc"));
    cancelButton_->setIcon(QIcon(":/resources/cancel.png"));

    menuButton_ = named(new QToolButton(this), "menuButton");
    menuButton_->setText(tr("Menu..."));
    menuButton_->installEventFilter(this);
    menuButton_->setFixedSize(92, 25);
    menuButton_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    menuButton_->setToolTip(tr("More options"));
    menuButton_->setShortcut(QKeySequence("O"));
    menuButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    menuButton_->setIcon(QIcon(":/resources/menu.png"));
    optionsMenu_ = named(new QMenu(this), "optionsMenu");
    menuButton_->setMenu(optionsMenu_);
    // InstantPopup opens the menu on press, with no separate button action.
    menuButton_->setPopupMode(QToolButton::InstantPopup);

    logoLabel_ = named(new QLabel(this), "logoLabel");
    logoLabel_->setMaximumSize(60, 24);
    logoLabel_->setPixmap(QPixmap(":/resources/ovlogo.png"));

    // The progress bar and its label start hidden.
    progressBar_ = named(new QProgressBar(this), "progressBar");
    progressBar_->setMinimumWidth(200);
    progressBar_->hide();
    progressLabel_ = named(new QLabel(this), "progressLabel");
    progressLabel_->hide();

    bottomBar_ = named(new QFrame(this), "bottomBar");
    bottomBar_->setFrameStyle(QFrame::StyledPanel);
    bottomBar_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Menu at the left, the progress widgets centred between two stretches, Cancel and OK at the
    // right.
    auto* row = new QHBoxLayout(bottomBar_);
    row->setContentsMargins(12, 3, 12, 3);
    row->addWidget(menuButton_);
    row->addStretch();
    row->addWidget(progressBar_);
    row->addWidget(progressLabel_);
    row->addStretch();
    row->addWidget(cancelButton_);
    row->addWidget(okButton_);
    return bottomBar_;
}

QWidget* MyMainWindow::setupCentrePanel()
{
    const bool japanese = isJapaneseLocale();

    originalButton = named(new QToolButton(this), "originalButton");
    originalButton->setText(tr("Original"));
    originalButton->installEventFilter(this);
    originalButton->setToolTip(tr("(1) Original image view."));
    originalButton->setWhatsThis(tr("Displays the original image"));
    originalButton->setShortcut(QKeySequence("Ctrl+1"));
    originalButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    originalButton->setIcon(QIcon(":resources/Original.png"));
    originalButton->setCheckable(true);
    // The Japanese locale widens the view buttons to 110 and 92 pixels; otherwise both are 72.
    originalButton->setFixedSize(japanese ? QSize(110, 24) : QSize(72, 24));
    originalButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    previewButton = named(new QToolButton(this), "previewButton");
    previewButton->setText(tr("Preview"));
    previewButton->installEventFilter(this);
    previewButton->setToolTip(tr("(2) Preview of the processed result."));
    previewButton->setWhatsThis(tr("Displays the preview of the processed images"));
    previewButton->setShortcut(QKeySequence("Ctrl+2"));
    previewButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    previewButton->setIcon(QIcon(":resources/Preview.png"));
    previewButton->setCheckable(true);
    previewButton->setFixedSize(japanese ? QSize(92, 24) : QSize(72, 24));
    previewButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    previewButton->setChecked(true);

    // Exclusive, with id 0 for Original and 1 for Preview; idClicked hands that id to
    // previewButtonClicked.
    viewButtons_ = named(new QButtonGroup(this), "viewButtons");
    viewButtons_->setExclusive(true);
    viewButtons_->addButton(originalButton, 0);
    viewButtons_->addButton(previewButton, 1);

    auto* logoRow = new QHBoxLayout;
    logoRow->setContentsMargins(0, 0, 1, 2);
    logoRow->setAlignment(Qt::AlignRight);
    logoRow->addWidget(logoLabel_);

    auto* top = new QHBoxLayout;
    top->setSpacing(0);
    top->addWidget(originalButton, 0, Qt::AlignLeft);
    top->addWidget(previewButton, 0, Qt::AlignLeft);
    top->addStretch();
    top->addLayout(logoRow);

    previewFrame_ = named(new QFrame(this), "previewFrame");
    previewFrame_->setFrameStyle(QFrame::StyledPanel);
    auto* frameColumn = new QVBoxLayout(previewFrame_);
    frameColumn->setContentsMargins(0, 0, 0, 0);
    // The layout moves imageView_ into previewFrame_ as its child.
    frameColumn->addWidget(imageView_);

    auto* centre = named(new QFrame(this), "centrePanel");
    auto* column = new QVBoxLayout(centre);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(top);
    column->addWidget(previewFrame_);
    return centre;
}

QWidget* MyMainWindow::setupLeftPanel()
{
    auto* left = named(new QFrame(this), "leftPanel");
    left->setFrameStyle(QFrame::StyledPanel);
    left->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // Fixed horizontal policy, capped at 264 pixels, so the splitter gives extra width to the
    // centre instead.
    left->setMaximumWidth(264);
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(9, 7, 9, 0);
    column->addWidget(presets);
    return left;
}

QWidget* MyMainWindow::setupRightPanel()
{
    paramScrollArea_ = named(new QScrollArea(this), "paramScrollArea");
    paramScrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    paramScrollArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    paramScrollArea_->setFixedWidth(240);
    paramScrollArea_->setWhatsThis(tr("Displays the parameter controls that users can use to adjust the various "
                                      "effects."));
    // Created without a parent; setWidget below hands it to the scroll area, which then owns it.
    paramPanel_ = named(new QWidget, "paramPanel");
    paramPanel_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto* params = new QVBoxLayout(paramPanel_);
    params->setSizeConstraint(QLayout::SetMinAndMaxSize);
    // modeBox_ and the header and group pairs come from setupParamPanel, which must run first.
    params->addWidget(modeBox_);
    params->addWidget(brevinorHeader_);
    params->addWidget(brevinorGroup_);
    params->addWidget(adjustHeader_);
    params->addWidget(adjustGroup_);
    params->addWidget(edgesHeader_);
    params->addWidget(edgesGroup_);
    params->addStretch();
    paramScrollArea_->setWidget(paramPanel_);
    WheelScrollsPanel::install(paramPanel_);

    // A 9-point copy of the window font, shared by the two buttons below.
    const QFont small = pointFont(font(), 9);
    resetAllButton_ = named(new QPushButton(tr("Reset All"), this), "resetAllButton");
    resetAllButton_->setFont(small);
    resetAllButton_->installEventFilter(this);
    resetAllButton_->setFixedHeight(25);
    resetAllButton_->setToolTip(tr("(Ctrl-Alt-R) Reset all parameters to their default values."));
    resetAllButton_->setShortcut(QKeySequence("Ctrl+Alt+R"));
    resetAllButton_->setIcon(QIcon(":/resources/resetall.png"));
    luckyButton_ = named(new QPushButton(tr("I Feel Lucky!"), this), "luckyButton");
    luckyButton_->setFont(small);
    luckyButton_->installEventFilter(this);
    luckyButton_->setFixedHeight(25);
    luckyButton_->setToolTip(tr("Apply randomly generated parameters to the image."));
    luckyButton_->setIcon(QIcon(":/resources/tumbling_dice.png"));
    auto* resetRow = new QHBoxLayout;
    resetRow->setContentsMargins(0, 3, 0, 3);
    resetRow->addWidget(resetAllButton_);
    resetRow->addWidget(luckyButton_);

    auto* right = named(new QFrame(this), "rightPanel");
    right->setFrameStyle(QFrame::StyledPanel);
    right->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    right->setMaximumWidth(262);
    auto* column = new QVBoxLayout(right);
    column->setContentsMargins(9, 7, 9, 0);
    column->setSpacing(1);
    // The navigator with the zoom row right below it, without spacing.
    auto* navigation = new QVBoxLayout;
    navigation->setSpacing(0);
    navigation->addWidget(navView_);
    navigation->addWidget(zoomRow_);
    column->addLayout(navigation);
    column->addSpacing(5);
    column->addWidget(historyBox_);
    column->addSpacing(7);
    column->addWidget(paramScrollArea_);
    column->addLayout(resetRow);
    return right;
}

void MyMainWindow::setupConnections()
{
    connect(okButton_, &QPushButton::clicked, this, &MyMainWindow::okClicked);
    connect(cancelButton_, &QPushButton::clicked, this, &MyMainWindow::cancelClicked);
    connect(viewButtons_, &QButtonGroup::idClicked, this, &MyMainWindow::previewButtonClicked);
    connectHistoryRow();

    connect(imageView_, &ImageView::requestUpdate, imageData, &MyImageData::requestUpdate);
    // setRoi reaches both the image data and the navigator, so both follow the same region.
    connect(previewImage_, &OvImage::setRoi, imageData, &MyImageData::setRoi);
    connect(previewImage_, &OvImage::setRoi, navView_, &NavView::setRoi);
    // Likewise, a changed view rectangle updates the navigator's display and the image data's
    // rectangle.
    connect(previewImage_, &OvImage::viewRectChanged, navView_, &NavView::displayImageRect);
    connect(previewImage_, &OvImage::viewRectChanged, imageData, &MyImageData::setInRectDec);
    connect(imageData, &MyImageData::updateView, previewImage_, &OvImage::updateView);
    connect(this, &MyMainWindow::requestUpdate, imageData, &MyImageData::requestUpdate);
    connect(this, &MyMainWindow::modeChange, imageData, &MyImageData::modeChange);
    // Dragging in the navigator pans the preview through moveOrig.
    connect(navView_, &NavView::moveOrig, previewImage_, &OvImage::updateOrigPositionWithOffset);
    connectZoomRow();

    connect(imageData, &MyImageData::historyStatusChange, this, &MyMainWindow::setEnableUndoReDo);
    connect(this, &MyMainWindow::requestUndoRedo, imageData, &MyImageData::historyRequest);

    connect(modeButtons_, &QButtonGroup::idClicked, this, &MyMainWindow::doModeChange);
    // Every slider shares doSliderChange.
    for (OvSlider* slider : sliders_)
        connect(slider, &OvSlider::sliderChanged, this, &MyMainWindow::doSliderChange);
    // clicked fires on user clicks, not when setChecked changes the box in code.
    connect(inverseColorCheck_, &QCheckBox::clicked, this, &MyMainWindow::doDINVchkChange);
    // activated fires on a user's choice only, not when the current index is set in code.
    connect(edgeTypeCombo_, &QComboBox::activated, this, &MyMainWindow::doDMDChange);
    connect(colorspaceCombo_, &QComboBox::activated, this, &MyMainWindow::doSCSChange);
    connect(this, &MyMainWindow::paramsChanged, imageData, &MyImageData::doParamChanged);

    // A finished navigator pan and a change in the preview both end in doViewChanged.
    connect(navView_, &NavView::panningCompleted, this, &MyMainWindow::doViewChanged);
    connect(previewImage_, &OvImage::viewChanged, this, &MyMainWindow::doViewChanged);
    connect(resetAllButton_, &QPushButton::clicked, this, &MyMainWindow::doResetAll);
    connect(luckyButton_, &QPushButton::clicked, this, &MyMainWindow::doRandParams);
    connect(leftPanelButton_, &QToolButton::clicked, this, &MyMainWindow::moveLeftSplitter);
    connect(rightPanelButton_, &QToolButton::clicked, this, &MyMainWindow::moveRightSplitter);
    connect(resizeTimer_, &QTimer::timeout, this, &MyMainWindow::handleResizeTimerEvent);
    connect(previewImage_, &OvImage::mousePressedOnImage, this, &MyMainWindow::doDisplayOriginal);
    // Small mouse movements on the preview mark the image data through setNeedsUpd.
    connect(previewImage_, &OvImage::smallMouseMovement, imageData, &MyImageData::setNeedsUpd);
}

void MyMainWindow::loadPresetFolder()
{
    bool found = false;
    // installFolder reports through found whether the folder was located.
    const QString folder = installFolder(&found);
    if (!found)
        showInformation("OrvelBrevinor", tr("Cannot find preset folder.  Please re-install."));
    // Runs even when the folder was not found, after the message; the folder text is joined
    // directly with "Presets", so it must end with a separator.
    presets->loadPresets(folder + "Presets", "OrvelBrevinor");
}
