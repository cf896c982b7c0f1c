// The parameter panel of the main window: the output mode, and the three collapsible groups
// Brevinor, Adjust and Edges with their sliders, combo boxes and check box.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <initializer_list>

#include "window/MyMainWindow.h"
#include "window/OvHeaderButton.h"
#include "window/OvSlider.h"
#include "window/ParamSliders.h"

namespace {

// The one width shared by the mode box, each group frame and each header, so the panel forms a
// single column; the mode radios get 205 - 8 = 197 pixels of it.
constexpr int kPanelWidth = 205;

// Returns a copy of the widget's font at 9 points and leaves the widget itself unchanged; the
// panel's labels, combo boxes, check box and headers all take this copy.
QFont smallFont(const QWidget* widget)
{
    QFont font = widget->font();
    font.setPointSize(9);
    return font;
}

// The room the mode box's frame takes from its fixed width.
constexpr int kModeBoxFrame = 8;

// Makes the radios of one row, side by side with a spacing of 2, fit the width: their font shrinks
// a point at a time (to 7 points at the least) while their labels are wider than the room, so that no
// label is cut in a style or language with wider texts.
void fitRadiosToWidth(std::initializer_list<QRadioButton*> radios, int width)
{
    // Sums the radios' size hints plus 2 pixels per gap between them, recomputed on each pass
    // because a hint follows the font just set. For hints of 70, 60 and 65 the row is 4 + 195 =
    // 199, over a room of 197, so one shrink step runs.
    auto rowWidth = [&] {
        int sum = 2 * (int(radios.size()) - 1);
        for (const QRadioButton* radio : radios)
            sum += radio->sizeHint().width();
        return sum;
    };
    // The list must not be empty: the first radio's point size stands for the whole row.
    const int start = radios.begin()[0]->font().pointSize();  // -1 for a font set in pixels: left as it is
    // The width is tested before each step, so a row that already fits keeps its font. From 9
    // points the loop tries 8 and then 7 and stops; a start of 7 or less changes nothing, since
    // its first step would fall below 7.
    for (int points = start - 1; start > 0 && points >= 7 && rowWidth() > width; --points)
        for (QRadioButton* radio : radios) {
            QFont font = radio->font();
            font.setPointSize(points);
            radio->setFont(font);
        }
}

// Table texts are plain char arrays with no class to call tr() from, so they are looked up here
// under the MyMainWindow context.
QString translated(const char* text) { return QCoreApplication::translate("MyMainWindow", text); }

}  // namespace

// Makes an empty parameter group parented to the window, with a filled light background and a
// fixed size policy at the panel width; the caller installs its layout, and a header shows or
// hides it.
QFrame* MyMainWindow::newParamGroup(const char* name)
{
    auto* group = new QFrame(this);
    group->setObjectName(name);
    group->setBackgroundRole(QPalette::Light);
    group->setAutoFillBackground(true);
    group->setFixedWidth(kPanelWidth);
    group->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return group;
}

// Adds, in table order, the sliders of kParamSliders whose group matches. The column must already
// be set on its widget, which becomes each slider's parent. Each slider also goes into sliders_,
// where updateWidgetsFromMap finds it and sets it by its name.
void MyMainWindow::addSliders(ParamGroup group, QVBoxLayout* column)
{
    QWidget* parent = column->parentWidget();
    for (const ParamSliderRow& desc : kParamSliders) {
        if (desc.group != group)
            continue;
        auto* slider = new OvSlider(parent, translated(desc.label), desc.name, desc.minimum, desc.maximum,
                                    desc.defaultValue(), desc.format, sliderTracking_);
        slider->setObjectName(desc.name);
        slider->setToolTip(translated(desc.toolTip));
        column->addWidget(slider);
        sliders_.push_back(slider);
    }
}

void MyMainWindow::setupParamPanel()
{
    const QFont small = smallFont(this);

    modeBox_ = new QGroupBox(tr("Mode"), this);
    modeBox_->setObjectName("modeBox");
    modeBox_->setFixedWidth(kPanelWidth);
    modeBox_->setToolTip(tr("Result only has base layer, edge layer, or combining both base and edge layer."));
    // Events of the mode box, the combo boxes and the headers go through this window's
    // eventFilter.
    modeBox_->installEventFilter(this);
    modeCombinedRadio_ = new QRadioButton(tr("Combined"), modeBox_);
    modeCombinedRadio_->setObjectName("modeCombinedRadio");
    modeBaseRadio_ = new QRadioButton(tr("Base"), modeBox_);
    modeBaseRadio_->setObjectName("modeBaseRadio");
    modeEdgesRadio_ = new QRadioButton(tr("Edges"), modeBox_);
    modeEdgesRadio_->setObjectName("modeEdgesRadio");
    fitRadiosToWidth({modeCombinedRadio_, modeBaseRadio_, modeEdgesRadio_}, kPanelWidth - kModeBoxFrame);
    // Narrow margins, so that the three radios fit the box's fixed width in every style.
    auto* modeRow = new QHBoxLayout(modeBox_);
    modeRow->setContentsMargins(0, 2, 0, 2);
    modeRow->setSpacing(2);
    modeRow->addWidget(modeCombinedRadio_);
    modeRow->addWidget(modeBaseRadio_);
    modeRow->addWidget(modeEdgesRadio_);
    // The button ids 0, 1 and 2 are the OMD values: updateWidgetsFromMap checks the button it
    // finds by that id.
    modeCombinedRadio_->setChecked(true);
    modeButtons_ = new QButtonGroup(this);
    modeButtons_->setObjectName("modeButtons");
    modeButtons_->setExclusive(true);
    modeButtons_->addButton(modeCombinedRadio_, 0);
    modeButtons_->addButton(modeBaseRadio_, 1);
    modeButtons_->addButton(modeEdgesRadio_, 2);

    brevinorGroup_ = newParamGroup("brevinorGroup");
    auto* colorspaceLabel = new QLabel(tr("Colorspace:"), brevinorGroup_);
    colorspaceLabel->setObjectName("colorspaceLabel");
    colorspaceLabel->setFont(small);
    colorspaceCombo_ = new QComboBox(brevinorGroup_);
    colorspaceCombo_->setObjectName("colorspaceCombo");
    colorspaceCombo_->setFont(small);
    colorspaceCombo_->setEditable(false);
    // The item data equals the index, and updateWidgetsFromMap selects an entry by index from SCS,
    // so the entry order is the parameter's value.
    colorspaceCombo_->addItem(tr("RGB"), 0);
    colorspaceCombo_->addItem(tr("YCbCr"), 1);
    colorspaceCombo_->setToolTip(tr("The color space in which Brevinor operates. \nRGB tends to produce more dramatic "
                                    "result while \nYCbCr keeps original color better."));
    colorspaceCombo_->installEventFilter(this);
    colorspaceLabel->setBuddy(colorspaceCombo_);
    auto* colorspaceRow = new QHBoxLayout;
    colorspaceRow->addWidget(colorspaceLabel);
    colorspaceRow->addSpacing(2);
    colorspaceRow->addWidget(colorspaceCombo_);
    auto* brevinorColumn = new QVBoxLayout(brevinorGroup_);
    brevinorColumn->setContentsMargins(7, 14, 7, 14);
    brevinorColumn->setSpacing(2);
    brevinorColumn->addLayout(colorspaceRow);
    brevinorColumn->addSpacing(7);
    addSliders(ParamGroup::Brevinor, brevinorColumn);

    adjustGroup_ = newParamGroup("adjustGroup");
    auto* adjustColumn = new QVBoxLayout(adjustGroup_);
    adjustColumn->setContentsMargins(7, 14, 7, 14);
    adjustColumn->setSpacing(2);
    addSliders(ParamGroup::Adjust, adjustColumn);

    edgesGroup_ = newParamGroup("edgesGroup");
    auto* edgeTypeLabel = new QLabel(tr("Edge Type:"), edgesGroup_);
    edgeTypeLabel->setObjectName("edgeTypeLabel");
    edgeTypeLabel->setFont(small);
    edgeTypeCombo_ = new QComboBox(edgesGroup_);
    edgeTypeCombo_->setObjectName("edgeTypeCombo");
    edgeTypeCombo_->setFont(small);
    edgeTypeCombo_->setFixedWidth(197);
    edgeTypeCombo_->setEditable(false);
    // Each edge type's index and data are its position in kEdgeTypes, which is the value DMD
    // selects by index.
    for (int type = 0; type < int(kEdgeTypes.size()); ++type)
        edgeTypeCombo_->addItem(translated(kEdgeTypes[type]), type);
    edgeTypeCombo_->setToolTip(tr("Select the type of edges you want to produce. \nType Normal is gradient edge, type "
                                  "Line is edges of 1-pixel wide."));
    edgeTypeCombo_->installEventFilter(this);
    edgeTypeLabel->setBuddy(edgeTypeCombo_);
    inverseColorCheck_ = new QCheckBox(tr("Inverse Color"), edgesGroup_);
    inverseColorCheck_->setObjectName("inverseColorCheck");
    inverseColorCheck_->setFont(small);
    inverseColorCheck_->setToolTip(tr("Check to extract edge on a black background."));
    auto* edgeTypeColumn = new QVBoxLayout;
    edgeTypeColumn->addWidget(edgeTypeLabel);
    edgeTypeColumn->addWidget(edgeTypeCombo_);
    auto* edgesColumn = new QVBoxLayout(edgesGroup_);
    edgesColumn->setContentsMargins(7, 14, 7, 14);
    edgesColumn->setSpacing(2);
    edgesColumn->addLayout(edgeTypeColumn);
    edgesColumn->addSpacing(7);
    edgesColumn->addWidget(inverseColorCheck_);
    edgesColumn->addSpacing(7);
    addSliders(ParamGroup::Edges, edgesColumn);

    // Holds a reference to the member pointer, so the loop below can store each new header in its
    // field.
    struct Header {
        OvHeaderButton*& header;
        const char* name;
        QString text;
        QFrame* group;
    };
    const Header headers[] = {
        {brevinorHeader_, "brevinorHeader", tr("&Brevinor"), brevinorGroup_},
        {adjustHeader_, "adjustHeader", tr("&Adjust"), adjustGroup_},
        {edgesHeader_, "edgesHeader", tr("&Edges"), edgesGroup_},
    };
    // Each header starts unchecked with its group hidden, so checked state and visibility agree;
    // restoreWindowSettings then clicks the headers that should open.
    for (const Header& entry : headers) {
        auto* header = new OvHeaderButton(this);
        header->setObjectName(entry.name);
        header->setFont(small);
        header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        header->setArrowType(Qt::RightArrow);
        header->setText(entry.text);
        header->setIconSize(QSize(10, 10));
        header->setFixedSize(kPanelWidth, 28);
        header->setCheckable(true);
        header->setChecked(false);
        entry.group->hide();
        header->setToolTip(tr("Click to expand/collapse the parameter view under the header."));
        header->installEventFilter(this);
        entry.header = header;
    }
    // A click's checked state drives its group's visibility, and the connections are made only
    // after all three headers exist; Qt calls the two slots in connection order, setVisible first.
    for (const Header& entry : headers) {
        connect(entry.header, &OvHeaderButton::clicked, entry.group, &QWidget::setVisible);
        connect(entry.header, &OvHeaderButton::clicked, entry.header, &OvHeaderButton::doClicked);
    }
}
