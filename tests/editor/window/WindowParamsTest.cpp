// The parameter map and the parameter slots of the main window: every finished change by the user
// makes one engine call and one history entry; setting the parameters from a record (presets,
// undo, snapshots) runs no slot; random parameters stay on their sliders' ranges and grids; the wheel
// over any control scrolls the panel and changes nothing.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <set>
#include <thread>

#include "parammap/EngineValues.h"
#include "presets/PresetItem.h"
#include "support/PanelControls.h"
#include "support/WindowBehaviourFixture.h"
#include "window/OvSlider.h"
#include "window/ParamSliders.h"

namespace {

using WindowParams = WindowBehaviourFixture;

// A finished change of one control as the user makes it, and what it stores.
struct ControlCase {
    QString name;
    std::function<void(MyMainWindow&)> act;
    QString key;
    double stored;
};

void typeIntoSlider(MyMainWindow& window, const char* name, const QString& text)
{
    auto* slider = window.findChild<OvSlider*>(name);
    ASSERT_NE(slider, nullptr);
    slider->valueEdit->clear();
    QTest::keyClicks(slider->valueEdit, text);
    QTest::keyClick(slider->valueEdit, Qt::Key_Return);
}

void pickEntry(MyMainWindow& window, const char* combo, int index)
{
    auto* box = window.findChild<QComboBox*>(combo);
    ASSERT_NE(box, nullptr);
    box->setCurrentIndex(index);
    emit box->activated(index);  // as when the user picks it
}

void clickButton(MyMainWindow& window, const char* name) { window.findChild<QAbstractButton*>(name)->click(); }

std::vector<ControlCase> controlCases()
{
    std::vector<ControlCase> cases;
    for (const ParamSliderRow& desc : kParamSliders) {
        // A quarter of the way up the range, on the slider's 0.01 grid.
        const double value = std::round((desc.minimum + 0.25 * (desc.maximum - desc.minimum)) * 100) / 100;
        const QString text = QString::number(value, 'f', 2);
        cases.push_back({QString("slider ") + desc.name,
                         [name = desc.name, text](MyMainWindow& w) { typeIntoSlider(w, name, text); }, desc.name,
                         value});
    }
    // The defaults have Combined, sRGB-like entry 0, edge type 0 and no inverse colour: picking
    // them again is a re-selection that still computes and adds an entry.
    cases.push_back({"mode Base", [](MyMainWindow& w) { clickButton(w, "modeBaseRadio"); }, "OMD", 1});
    cases.push_back({"mode Edges", [](MyMainWindow& w) { clickButton(w, "modeEdgesRadio"); }, "OMD", 2});
    cases.push_back({"mode Combined again", [](MyMainWindow& w) { clickButton(w, "modeCombinedRadio"); }, "OMD", 0});
    cases.push_back({"inverse colour on", [](MyMainWindow& w) { clickButton(w, "inverseColorCheck"); }, "DINV", 1});
    cases.push_back({"colour space 1", [](MyMainWindow& w) { pickEntry(w, "colorspaceCombo", 1); }, "SCS", 1});
    cases.push_back({"colour space 0 again", [](MyMainWindow& w) { pickEntry(w, "colorspaceCombo", 0); }, "SCS", 0});
    cases.push_back({"edge type 5", [](MyMainWindow& w) { pickEntry(w, "edgeTypeCombo", 5); }, "DMD", 5});
    cases.push_back({"edge type 0 again", [](MyMainWindow& w) { pickEntry(w, "edgeTypeCombo", 0); }, "DMD", 0});
    return cases;
}

double fieldOf(const piParam& params, const QString& code)
{
    for (const ov::ParamDef& entry : ov::kParamTable)
        if (code == entry.code)
            return ov::paramValue(params, entry);
    return std::numeric_limits<double>::quiet_NaN();
}

TEST_F(WindowParams, EveryFinishedChangeComputesOnceAndAddsOneHistoryEntry)
{
    TestImage image(160, 120);
    for (const bool fromOriginal : {false, true}) {
        for (const ControlCase& entry : controlCases()) {
            SCOPED_TRACE((entry.name + (fromOriginal ? " (original shown)" : "")).toStdString());
            auto window = readyWindow(image);
            if (fromOriginal) {
                window->originalButton->click();
                ASSERT_EQ(window->viewMode(), 0);
                calls().clear();
            }
            const std::size_t before = pushes(*window);
            PushRecorder recorder(*window, calls());

            entry.act(*window);

            ASSERT_EQ(calls().size(), 1u);
            EXPECT_EQ(calls()[0].depth, 1);
            EXPECT_EQ(calls()[0].thread, std::this_thread::get_id());
            EXPECT_EQ(pushes(*window), before + 1);
            // The preview is computed before the entry is pushed.
            EXPECT_EQ(recorder.callsAtPush, std::vector<std::size_t>{1});
            EXPECT_DOUBLE_EQ(window->paramMap[entry.key], entry.stored);
            EXPECT_DOUBLE_EQ(fieldOf(window->currentParams, entry.key), entry.stored);
            EXPECT_EQ(window->viewMode(), 1);
            EXPECT_TRUE(window->previewButton->isChecked());
            EXPECT_TRUE(window->isVisible());
        }
    }
}

// Spies on every signal through which a control reports a user's change.
class ControlSpies {
public:
    explicit ControlSpies(MyMainWindow& window)
    {
        for (OvSlider* slider : window.findChildren<OvSlider*>())
            add(slider, &OvSlider::sliderChanged);
        add(window.findChild<QButtonGroup*>("modeButtons"), &QButtonGroup::idClicked);
        add(window.findChild<QCheckBox*>("inverseColorCheck"), &QCheckBox::clicked);
        add(window.findChild<QComboBox*>("colorspaceCombo"), &QComboBox::activated);
        add(window.findChild<QComboBox*>("edgeTypeCombo"), &QComboBox::activated);
    }

    int total() const
    {
        int n = 0;
        for (const auto& spy : spies_)
            n += int(spy->count());
        return n;
    }

private:
    template <typename O, typename S>
    void add(O* object, S signal)
    {
        EXPECT_NE(object, nullptr);
        spies_.push_back(std::make_unique<QSignalSpy>(object, signal));
    }

    std::vector<std::unique_ptr<QSignalSpy>> spies_;
};

piParam otherParams()
{
    piParam p = ov::defaultParams();
    p.OMD = 1;
    p.SCS = 1;
    p.BVSZ = 0.8;
    p.DK = 1.0;
    p.DMD = 3;
    p.DINV = 1;
    p.DT = 55;
    return p;
}

TEST_F(WindowParams, SettingFromARecordRunsNoSlot)
{
    TestImage image(120, 90);
    auto window = readyWindow(image);
    ControlSpies spies(*window);
    const std::size_t before = pushes(*window);

    // setParams alone: no computation, no entry.
    const piParam other = otherParams();
    window->setParams(other);
    EXPECT_EQ(std::memcmp(&window->currentParams, &other, sizeof other), 0);
    EXPECT_TRUE(window->findChild<QAbstractButton*>("modeBaseRadio")->isChecked());
    EXPECT_EQ(window->findChild<QComboBox*>("edgeTypeCombo")->currentIndex(), 3);
    EXPECT_EQ(window->findChild<OvSlider*>("BVSZ")->value, 0.8);
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(pushes(*window), before);

    // Undo: the history computes once and sets the controls.
    typeIntoSlider(*window, "DK", "2.00");
    ASSERT_EQ(spies.total(), 1);
    calls().clear();
    window->findChild<QAbstractButton*>("undoButton")->click();
    EXPECT_EQ(calls().size(), 1u);
    EXPECT_EQ(window->findChild<OvSlider*>("DK")->value, 0.0);

    // A snapshot recall: one computation, one entry.
    window->captureSnapshot();
    calls().clear();
    window->findChild<QAbstractButton*>("prevSnapButton")->click();
    EXPECT_EQ(calls().size(), 1u);

    EXPECT_EQ(spies.total(), 1);  // only the typed value
}

TEST_F(WindowParams, KeepsValuesOutsideTheControlsWithoutFailing)
{
    TestImage image(120, 90);
    auto window = readyWindow(image);
    window->findChild<QAbstractButton*>("modeBaseRadio")->click();
    calls().clear();

    piParam bad = ov::defaultParams();
    bad.OMD = 3;
    bad.DMD = 9;
    bad.SCS = std::numeric_limits<std::int32_t>::min();
    bad.BVSZ = 5;
    bad.DT = std::numeric_limits<double>::quiet_NaN();
    bad.LB = -std::numeric_limits<double>::infinity();
    window->setParams(bad);

    EXPECT_EQ(window->currentParams.OMD, 3);
    EXPECT_TRUE(window->findChild<QAbstractButton*>("modeBaseRadio")->isChecked());  // left as it was
    EXPECT_EQ(window->currentParams.DMD, 9);
    EXPECT_EQ(window->findChild<QComboBox*>("edgeTypeCombo")->currentIndex(), -1);
    EXPECT_EQ(window->findChild<QComboBox*>("colorspaceCombo")->currentIndex(), -1);
    EXPECT_EQ(window->paramMap["BVSZ"], 5.0);
    EXPECT_EQ(window->currentParams.BVSZ, 5.0);
    EXPECT_TRUE(std::isnan(window->currentParams.DT));
    EXPECT_TRUE(std::isinf(window->currentParams.LB));

    // Doubles beyond the int range from a map entry saturate.
    const std::pair<double, std::int32_t> ints[] = {
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {1e300, std::numeric_limits<std::int32_t>::max()},
        {-1e300, std::numeric_limits<std::int32_t>::min()},
        {-2.9, -2},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<std::int32_t>::max()},
    };
    for (const auto& [value, expected] : ints) {
        window->paramMap["SCS"] = value;
        window->doSliderChange(window->findChild<OvSlider*>("DK"));
        EXPECT_EQ(window->currentParams.SCS, expected) << value;
    }
    // The engine got every one of these and the window is still there.
    EXPECT_FALSE(calls().empty());
    EXPECT_TRUE(window->isVisible());
}

// The parameters a run starts with (the host's, from an action's parameter file, say) beyond the
// controls' ranges: shown or not, the run keeps them as given in the map and in currentParams, the
// engine gets them (a non-finite value or a boost of 0 as its default, as the mapping takes it),
// and the OK hands them back. A slider stands at its end with the value in its box; a mode beyond
// the buttons leaves them as they were, an index beyond a list's entries leaves it without one.
struct BeyondCase {
    const char* code;
    double given;
    double control;  // a slider's value, a list's current index, the check box or the checked mode button
};

// What the control of the case's parameter shows, as BeyondCase::control says.
double controlValue(const MyMainWindow& window, const char* code)
{
    if (const auto* slider = window.findChild<const OvSlider*>(code))
        return slider->value;
    const QString name(code);
    if (name == "SCS")
        return window.findChild<const QComboBox*>("colorspaceCombo")->currentIndex();
    if (name == "DMD")
        return window.findChild<const QComboBox*>("edgeTypeCombo")->currentIndex();
    if (name == "DINV")
        return window.findChild<const QCheckBox*>("inverseColorCheck")->isChecked() ? 1 : 0;
    for (const char* radio : {"modeCombinedRadio", "modeBaseRadio", "modeEdgesRadio"})
        if (window.findChild<const QAbstractButton*>(radio)->isChecked())
            return QString(radio) == "modeCombinedRadio" ? 0 : QString(radio) == "modeBaseRadio" ? 1 : 2;
    return -1;
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_F(WindowParams, StartsFromTheValuesAsGivenShownOrNot)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double intMin = std::numeric_limits<std::int32_t>::min();
    const std::vector<std::vector<BeyondCase>> starts = {
        {{"BVSZ", 2.5, 1},
         {"FTBT", 10.5, 10},
         {"DTBT", 7, 5},
         {"DTSM", 0.75, 0.5},
         {"LB", 1.5, 1},
         {"LK", inf, 4},
         {"DT", 250, 100},
         {"EFTN", 1e300, 10},
         {"DK", 8, 5},
         {"OMD", 3, 0},
         {"SCS", 2, -1},
         {"DMD", 9, -1},
         {"DINV", 5, 1},
         {"DS", 1, 1}},
        {{"BVSZ", -0.5, 0},
         {"DTBT", 0, 0.2},
         {"STBT", -1, 0.2},
         {"LB", -3, -1},
         {"SAT", -inf, 0},
         {"DT", -1, 0},
         {"DS", nan, 0},
         {"DTTH", nan, 0},
         {"OMD", -1, 0},
         {"SCS", intMin, -1},
         {"DMD", -4, -1},
         {"DINV", -1, 1},
         {"DTLG", 0.35, 0.35},
         {"DBRV", 0, 0}},
    };
    TestImage image(120, 90);
    for (const std::vector<BeyondCase>& start : starts) {
        piParam given = ov::defaultParams();
        for (const BeyondCase& c : start) {
            const ov::ParamDef& entry = *ov::findParamByCode(c.code);
            if (entry.isInt())
                given.*entry.intField = std::int32_t(c.given);
            else
                given.*entry.realField = c.given;
        }
        for (const bool shown : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << start.front().code << " " << start.front().given << (shown ? ", shown" : ", replayed"));
            auto window = makeStandIn(image, given);
            if (shown)
                showLaidOut(*window);
            ASSERT_TRUE(window->doPreProcessing(shown));
            window->findChild<QTimer*>("resizeTimer")->stop();
            calls().clear();
            window->okClicked();
            EXPECT_EQ(window->errorCode, 0);
            for (const BeyondCase& c : start) {
                SCOPED_TRACE(c.code);
                EXPECT_TRUE(sameBits(ov::paramValue(window->currentParams, *ov::findParamByCode(c.code)), c.given));
                EXPECT_TRUE(sameBits(window->paramMap[c.code], c.given)) << window->paramMap[c.code];
                EXPECT_EQ(controlValue(*window, c.code), c.control);
                if (const auto* slider = window->findChild<OvSlider*>(c.code)) {
                    EXPECT_EQ(slider->slider->value(), OvSlider::positionFor(c.control));
                    if (std::isfinite(c.given)) {
                        // As much of it as the box holds.
                        EXPECT_EQ(slider->valueEdit->text(),
                                  slider->displayText(c.given).left(slider->valueEdit->maxLength()));
                    }
                }
            }
            // The values handed back are the ones given.
            EXPECT_EQ(std::memcmp(&window->currentParams, &given, sizeof given), 0);
            // The engine computed the values given, as the mapping takes them.
            ASSERT_EQ(calls().size(), 1u);
            const OvFilterValues values = mapParams(given, image.width());
            EXPECT_EQ(std::memcmp(&calls()[0].values, &values, sizeof values), 0);
        }
    }
}

TEST_F(WindowParams, ResetAllAddsTheEntryBeforeComputingEvenAtTheDefaults)
{
    TestImage image(120, 90);
    for (const bool changedFirst : {true, false}) {
        SCOPED_TRACE(changedFirst);
        auto window = readyWindow(image);
        if (changedFirst) {
            typeIntoSlider(*window, "BVSZ", "0.50");
            window->originalButton->click();
            calls().clear();
        }
        PushRecorder recorder(*window, calls());
        const std::size_t before = pushes(*window);
        window->findChild<QAbstractButton*>("resetAllButton")->click();
        EXPECT_EQ(recorder.callsAtPush, std::vector<std::size_t>{0});
        EXPECT_EQ(calls().size(), 1u);
        EXPECT_EQ(pushes(*window), before + 1);
        const piParam defaults = ov::defaultParams();
        EXPECT_EQ(std::memcmp(&window->currentParams, &defaults, sizeof defaults), 0);
        EXPECT_EQ(window->findChild<OvSlider*>("BVSZ")->value, 0.0);
        EXPECT_EQ(window->viewMode(), 1);
    }
}

TEST_F(WindowParams, AppliesAPresetAndIgnoresNoPreset)
{
    TestImage image(120, 90);
    auto window = readyWindow(image);
    QSignalSpy changed(window.get(), &MyMainWindow::paramsChanged);
    QSignalSpy history(window.get(), &MyMainWindow::requestUndoRedo);
    const QByteArray traceBefore = traceDevice->contents();

    window->applyPreset(nullptr);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(history.count(), 0);
    EXPECT_TRUE(calls().empty());
    EXPECT_FALSE(traceDevice->contents().mid(traceBefore.size()).contains("applyPreset"));

    PresetData data;
    data.params = otherParams();
    PresetItem item(data);
    window->applyPreset(&item);
    EXPECT_EQ(calls().size(), 1u);
    EXPECT_EQ(history.count(), 1);
    EXPECT_EQ(std::memcmp(&window->currentParams, &data.params, sizeof data.params), 0);
    EXPECT_TRUE(window->findChild<QAbstractButton*>("inverseColorCheck")->isChecked());
}

TEST_F(WindowParams, FeelingLuckyKeepsTheModeAndComputesOnce)
{
    TestImage image(120, 90);
    piParam params = ov::defaultParams();
    params.OMD = 2;
    auto window = readyWindow(image, params);
    const std::size_t before = pushes(*window);
    window->findChild<QAbstractButton*>("luckyButton")->click();
    EXPECT_EQ(calls().size(), 1u);
    EXPECT_EQ(pushes(*window), before + 1);
    EXPECT_EQ(window->currentParams.OMD, 2);
    // Whatever was drawn, the map, the record and the sliders agree.
    for (OvSlider* slider : window->findChildren<OvSlider*>())
        EXPECT_EQ(slider->value, window->paramMap[slider->name()]) << slider->name().toStdString();
}

bool onHundredthGrid(double v) { return std::fabs(v * 100 - std::round(v * 100)) < 1e-6; }

TEST(RandomParams, StayOnTheirSlidersForEverySeedOfAMillisecond)
{
    std::set<std::vector<double>> distinct;
    for (unsigned seed = 0; seed < 1000; ++seed) {
        SCOPED_TRACE(seed);
        piParam params = ov::defaultParams();
        params.OMD = 1;
        MyMainWindow::genRandParams(params, seed);
        EXPECT_EQ(params.OMD, 1);
        EXPECT_TRUE(params.SCS == 0 || params.SCS == 1);
        EXPECT_TRUE(params.DINV == 0 || params.DINV == 1);
        EXPECT_GE(params.DMD, 0);
        EXPECT_LE(params.DMD, 7);
        std::vector<double> values{double(params.SCS), double(params.DMD), double(params.DINV)};
        for (const ParamSliderRow& desc : kParamSliders) {
            const double v = fieldOf(params, desc.name);
            EXPECT_GE(v, desc.minimum) << desc.name;
            EXPECT_LE(v, desc.maximum) << desc.name;
            EXPECT_TRUE(onHundredthGrid(v)) << desc.name << " " << v;
            values.push_back(v);
        }
        piParam again = ov::defaultParams();
        again.OMD = 1;
        MyMainWindow::genRandParams(again, seed);
        EXPECT_EQ(std::memcmp(&params, &again, sizeof params), 0);
        distinct.insert(values);
    }
    EXPECT_GT(distinct.size(), 900u);
}

TEST(RandomParams, DrawsTheFirstValuesOfTheClassicGenerator)
{
    // Seed 1: the generator's first draws are 41, 18467, 6334, 26500, 19169, ...
    piParam params = ov::defaultParams();
    MyMainWindow::genRandParams(params, 1);
    EXPECT_EQ(params.SCS, 0);             // 41 / 32767 < 0.495
    EXPECT_DOUBLE_EQ(params.BVSZ, 0.56);  // 18467 / 32767 = 0.5636
    EXPECT_DOUBLE_EQ(params.FTBT, 1.93);  // 10 x 6334 / 32767 = 1.933
    EXPECT_DOUBLE_EQ(params.DTK, 1.62);   // 2 x 26500 / 32767 = 1.617
}

// ---- the wheel over the panel's controls -----------------------------------------------------------

// Three notches down over the control, each passed on as Qt passes on the system's wheel: to the
// widget under the pointer, then to the widgets around it until one takes it. The widget that took
// the last one, or null.
QWidget* wheelDown(QWidget* control)
{
    QWidget* taker = nullptr;
    for (int notch = 0; notch < 3; ++notch) {
        taker = nullptr;
        for (QWidget* widget = control; widget && !taker;
             widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
            const QPointF at = widget->mapFromGlobal(control->mapToGlobal(control->rect().center()));
            QWheelEvent wheel(at, QPointF(widget->mapToGlobal(at.toPoint())), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(widget, &wheel);
            if (wheel.isAccepted())
                taker = widget;
        }
    }
    return taker;
}

TEST_F(WindowParams, TheWheelOverAnyControlScrollsThePanelAndChangesNothing)
{
    TestImage image(160, 120);
    auto window = readyWindow(image);
    for (const char* header : {"adjustHeader", "edgesHeader"})
        clickButton(*window, header);
    QApplication::processEvents();  // the panel's layout takes the opened groups
    auto* area = window->findChild<QScrollArea*>("paramScrollArea");
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the panel does not scroll: nothing tested";
    const piParam before = window->currentParams;
    const std::size_t entries = pushes(*window);
    ControlSpies spies(*window);

    for (const PanelControl& c : kPanelControls) {
        SCOPED_TRACE(c.name);
        QWidget* control = findPanelControl(*window, c);
        ASSERT_NE(control, nullptr);
        window->setFocus();
        bar->setValue(0);

        QWidget* taker = wheelDown(control);

        EXPECT_EQ(taker, area->viewport())
            << "the wheel stopped at " << (taker ? taker->objectName().toStdString() : "nothing");
        EXPECT_GT(bar->value(), 0) << "the panel did not scroll";
        EXPECT_FALSE(control->hasFocus()) << "the wheel focused the control";
    }
    EXPECT_EQ(std::memcmp(&before, &window->currentParams, sizeof before), 0);
    EXPECT_EQ(window->findChild<QComboBox*>("colorspaceCombo")->currentIndex(), 0);
    EXPECT_EQ(window->findChild<QComboBox*>("edgeTypeCombo")->currentIndex(), 0);
    EXPECT_EQ(window->findChild<OvSlider*>("DTBT")->slider->value(), 100);
    EXPECT_EQ(spies.total(), 0);
    EXPECT_EQ(pushes(*window), entries);
    EXPECT_TRUE(calls().empty());
}

}  // namespace
