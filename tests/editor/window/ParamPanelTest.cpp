// The parameter panel of the main window: the sliders against their table, the combo boxes, the
// mode radios, and the collapsible groups behind their headers.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QTest>
#include <QToolButton>

#include <cstring>

#include "ovbridge/ParamsTable.h"
#include "support/MainWindowFixture.h"
#include "window/OvSlider.h"

namespace {

using ParamPanel = MainWindowFixture;

// One expected slider: the object name of the frame that must be its direct parent, its code (also
// its object name and name()), English label, range, default and printf-style format.
struct SliderRow {
    const char* group;
    const char* name;
    const char* label;
    double minimum, maximum, defaultValue;
    const char* format;
};

// Group, code, label, range, default and format of every slider, in their order.
const SliderRow kSliderRows[] = {
    {"brevinorGroup", "BVSZ", "Brevinor Size", 0, 1, 0, "%5.2f"},
    {"brevinorGroup", "FTBT", "Feature Boost", 0, 10, 0, "%5.1f"},
    {"brevinorGroup", "DTK", "Details Strength", 0, 2, 0, "%5.2f"},
    {"brevinorGroup", "DTBT", "Details Boost", 0.2, 5, 1, "%5.2f"},
    {"brevinorGroup", "DTLG", "Details Size", 0, 1, 0.2, "%5.2f"},
    {"brevinorGroup", "DTSM", "Remove Small", 0, 0.5, 0, "%5.2f"},
    {"brevinorGroup", "DTTH", "Remove Weak", 0, 1, 0.1, "%5.2f"},
    {"adjustGroup", "LB", "Brightness", -1, 1, 0, "%5.2f"},
    {"adjustGroup", "LK", "Contrast", 0, 4, 1, "%5.2f"},
    {"adjustGroup", "SAT", "Saturation", 0, 4, 1, "%5.2f"},
    {"adjustGroup", "STBT", "Saturation Boost", 0.2, 5, 1, "%5.2f"},
    {"edgesGroup", "DK", "Edge Strength", 0, 5, 0, "%5.2f"},
    {"edgesGroup", "DBRV", "Brevinor Edge", 0, 1, 0.3, "%5.2f"},
    {"edgesGroup", "DT", "Reduce Weak", 0, 100, 10, "%5.0f"},
    {"edgesGroup", "DS", "Reduce Small", 0, 1, 0.2, "%5.2f"},
    {"edgesGroup", "EFTN", "Fatten Edge", 0, 10, 0, "%5.1f"},
};

// The sliders of a group in the order its column holds them.
QStringList slidersInOrder(const QWidget* group)
{
    // Walks the layout items in index order. Spacers (null widget) and non-slider widgets such as
    // combos fail the qobject_cast, so only slider names are collected.
    QStringList names;
    for (int i = 0; i < group->layout()->count(); ++i)
        if (auto* slider = qobject_cast<OvSlider*>(group->layout()->itemAt(i)->widget()))
            names << slider->name();
    return names;
}

// Labels are compared only when the system locale is not ja_JP; every other locale is treated as
// English.
bool english() { return QLocale::system().name() != "ja_JP"; }

// Checks each table row by object name, collects the rows' codes per group in table order, then
// compares that order with each group's layout order.
TEST_F(ParamPanel, HasTheSixteenSlidersOfTheTable)
{
    TestImage image(80, 60);
    auto window = makeWindow(image);
    QMap<QString, QStringList> order;
    for (const SliderRow& row : kSliderRows) {
        SCOPED_TRACE(row.name);
        auto* slider = window->findChild<OvSlider*>(row.name);
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->name(), row.name);
        if (english()) {
            EXPECT_EQ(slider->label->text(), row.label);
        }
        EXPECT_EQ(slider->minValue, row.minimum);
        EXPECT_EQ(slider->maxValue, row.maximum);
        EXPECT_EQ(slider->defaultValue, row.defaultValue);
        EXPECT_EQ(slider->format, row.format);
        EXPECT_FALSE(slider->toolTip().isEmpty());
        // The direct parent must be the group frame; being nested somewhere inside it is not
        // enough.
        EXPECT_EQ(slider->parentWidget()->objectName(), row.group);
        order[row.group] << row.name;
    }
    // 16 is the row count of kSliderRows, so a slider that no row names fails here even when every
    // row matched.
    EXPECT_EQ(window->findChildren<OvSlider*>().size(), 16);
    for (const char* group : {"brevinorGroup", "adjustGroup", "edgesGroup"})
        EXPECT_EQ(slidersInOrder(window->findChild<QFrame*>(group)), order[group]) << group;
}

// Cross-checks the panel against the parameter table: each slider's name is looked up as a
// parameter code, and a null result means the slider has no parameter.
TEST_F(ParamPanel, EverySliderIsAParameterOfTheTableAndStartsAtItsDefault)
{
    TestImage image(80, 60);
    auto window = makeWindow(image);
    const auto sliders = window->findChildren<OvSlider*>();
    // Without this guard, an empty list would let the loop pass without checking anything.
    ASSERT_FALSE(sliders.isEmpty());
    for (const OvSlider* slider : sliders) {
        const std::string code = slider->name().toStdString();
        SCOPED_TRACE(code);
        const ov::ParamDef* param = ov::findParamByCode(code);
        ASSERT_NE(param, nullptr);
        EXPECT_EQ(slider->defaultValue, param->defaultValue);
    }
}

TEST_F(ParamPanel, OffersTheColourSpacesEdgeTypesAndModes)
{
    TestImage image(80, 60);
    auto window = makeWindow(image);

    auto* colorspace = window->findChild<QComboBox*>("colorspaceCombo");
    ASSERT_NE(colorspace, nullptr);
    ASSERT_EQ(colorspace->count(), 2);
    EXPECT_EQ(colorspace->itemText(0), "RGB");
    EXPECT_EQ(colorspace->itemText(1), "YCbCr");
    // Only item 1's data is checked here, and it carries 1.
    EXPECT_EQ(colorspace->itemData(1).toInt(), 1);
    EXPECT_EQ(colorspace->parentWidget()->objectName(), "brevinorGroup");

    const char* edgeTypes[] = {"Color Edge - Normal", "Color Edge - Fine", "Color Line - Normal", "Color Line - Fine",
                               "Mono Edge - Normal",  "Mono Edge - Fine",  "Mono Line - Normal",  "Mono Line - Fine"};
    auto* edgeType = window->findChild<QComboBox*>("edgeTypeCombo");
    ASSERT_NE(edgeType, nullptr);
    ASSERT_EQ(edgeType->count(), 8);
    for (int i = 0; i < 8; ++i) {
        if (english()) {
            EXPECT_EQ(edgeType->itemText(i), edgeTypes[i]);
        }
        // Each edge type's item data equals its index, 0 to 7, in both locales.
        EXPECT_EQ(edgeType->itemData(i).toInt(), i);
    }
    EXPECT_EQ(edgeType->width(), 197);
    EXPECT_EQ(edgeType->parentWidget()->objectName(), "edgesGroup");
    EXPECT_EQ(window->findChild<QWidget*>("inverseColorCheck")->parentWidget()->objectName(), "edgesGroup");

    auto* modes = window->findChild<QButtonGroup*>("modeButtons");
    ASSERT_NE(modes, nullptr);
    // In an exclusive group, checking one radio unchecks the others. The ids 0, 1 and 2 follow the
    // order of radios.
    EXPECT_TRUE(modes->exclusive());
    const char* radios[] = {"modeCombinedRadio", "modeBaseRadio", "modeEdgesRadio"};
    for (int id = 0; id < 3; ++id) {
        auto* radio = window->findChild<QAbstractButton*>(radios[id]);
        ASSERT_NE(radio, nullptr);
        EXPECT_EQ(modes->id(radio), id);
        EXPECT_EQ(radio->parentWidget()->objectName(), "modeBox");
    }
    // Combined, id 0, is the mode the window starts in.
    EXPECT_TRUE(window->findChild<QAbstractButton*>("modeCombinedRadio")->isChecked());
    EXPECT_EQ(window->findChild<QWidget*>("modeBox")->width(), 205);
}

TEST_F(ParamPanel, TheModesLabelsAreShownWhole)
{
    TestImage image(80, 60);
    auto window = makeWindow(image);
    // The window is laid out first so that widths are real. A radio narrower than its size hint
    // would clip its label.
    showLaidOut(*window);

    for (const char* name : {"modeCombinedRadio", "modeBaseRadio", "modeEdgesRadio"}) {
        SCOPED_TRACE(name);
        auto* radio = window->findChild<QAbstractButton*>(name);
        ASSERT_NE(radio, nullptr);
        EXPECT_GE(radio->width(), radio->sizeHint().width()) << radio->text().toStdString();
    }
}

// Opens and closes every group with its header and its mnemonic, then compares the parameters byte
// for byte with the copy taken here, and expects no filter call.
TEST_F(ParamPanel, HeadersOpenAndCloseTheirGroupsWithoutTouchingParameters)
{
    TestImage image(80, 60);
    auto window = makeWindow(image);
    window->show();
    window->activateWindow();
    // isVisible is false for any widget whose window is hidden, so the window must be shown before
    // group visibility means anything.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const piParam before = window->currentParams;

    struct Group {
        const char* header;
        const char* group;
        bool open;  // with an empty settings store
    };
    for (const Group& entry :
         {Group{"brevinorHeader", "brevinorGroup", true}, Group{"adjustHeader", "adjustGroup", false},
          Group{"edgesHeader", "edgesGroup", false}}) {
        SCOPED_TRACE(entry.header);
        auto* header = window->findChild<QToolButton*>(entry.header);
        auto* group = window->findChild<QWidget*>(entry.group);
        ASSERT_TRUE(header && group);
        // Each header is clicked twice and ends in its starting state, so later checks see the
        // default states. The arrow points down when the group is open and right when it is
        // closed.
        EXPECT_EQ(header->isChecked(), entry.open);
        EXPECT_EQ(group->isVisible(), entry.open);
        EXPECT_EQ(header->arrowType(), entry.open ? Qt::DownArrow : Qt::RightArrow);
        header->click();
        EXPECT_EQ(group->isVisible(), !entry.open);
        EXPECT_EQ(header->arrowType(), entry.open ? Qt::RightArrow : Qt::DownArrow);
        header->click();
        EXPECT_EQ(group->isVisible(), entry.open);
        EXPECT_EQ(header->arrowType(), entry.open ? Qt::DownArrow : Qt::RightArrow);
    }

    // The mnemonics of the English texts (a mnemonic clicks its button after a short delay).
    if (english()) {
        // Sends Alt+key and waits up to 30 s for the group's visibility to flip. It returns the
        // new visibility, or the old one if nothing changed, so a dead mnemonic shows up as an
        // unchanged state.
        const auto visibleAfterKey = [&](Qt::Key key, const char* group) {
            QWidget* widget = window->findChild<QWidget*>(group);
            const bool was = widget->isVisible();
            QTest::keyClick(window.get(), key, Qt::AltModifier);
            return QTest::qWaitFor([&] { return widget->isVisible() != was; }, 30000) ? widget->isVisible() : was;
        };
        // Trace: adjust starts hidden, so Alt+A shows it (true) and a second Alt+A hides it
        // (false). Edges starts hidden, so Alt+E gives true. Brevinor starts open, so Alt+B gives
        // false and its arrow turns right.
        EXPECT_TRUE(visibleAfterKey(Qt::Key_A, "adjustGroup"));
        EXPECT_FALSE(visibleAfterKey(Qt::Key_A, "adjustGroup"));
        EXPECT_TRUE(visibleAfterKey(Qt::Key_E, "edgesGroup"));
        EXPECT_FALSE(visibleAfterKey(Qt::Key_B, "brevinorGroup"));
        EXPECT_EQ(window->findChild<QToolButton*>("brevinorHeader")->arrowType(), Qt::RightArrow);
    }
    EXPECT_EQ(std::memcmp(&before, &window->currentParams, sizeof before), 0);
    EXPECT_TRUE(engine.state().filterCalls.empty());
}

TEST_F(ParamPanel, OpensTheGroupsTheSettingsRemember)
{
    {
        auto settings = settingsHome.settings();
        settings->setValue("brevinorSliders", false);
        settings->setValue("adjustSliders", true);
        settings->setValue("edgesSliders", true);
    }
    TestImage image(80, 60);
    auto window = makeWindow(image);
    // Each stored value overrides its group's default: brevinor is closed although it opens by
    // default, and adjust and edges are open.
    EXPECT_FALSE(window->findChild<QToolButton*>("brevinorHeader")->isChecked());
    EXPECT_TRUE(window->findChild<QToolButton*>("adjustHeader")->isChecked());
    EXPECT_TRUE(window->findChild<QToolButton*>("edgesHeader")->isChecked());
    // isHidden reflects the group's own state. The window is never shown, so isVisible would be
    // false for every group.
    EXPECT_TRUE(window->findChild<QWidget*>("brevinorGroup")->isHidden());
    EXPECT_FALSE(window->findChild<QWidget*>("adjustGroup")->isHidden());
}

}  // namespace
