// The labelled slider: one table of (range, default, format, input) -> (value, box text, handle
// position, number of sliderChanged), and its construction.
#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <limits>
#include <optional>

#include "support/Artifacts.h"
#include "support/MouseEvents.h"
#include "window/OvSlider.h"

namespace {

// One slider of the editor's panel, given as the constructor's arguments in order: caption, name,
// range, default and printf-style format.
struct SliderRow {
    const char* label;
    const char* name;
    double min, max, def;
    const char* format;
};

// Parameters of the editor's panel.
const SliderRow kBrevinorSize{"Brevinor Size", "BVSZ", 0, 1, 0, "%5.2f"};
const SliderRow kFeatureBoost{"Feature Boost", "FTBT", 0, 10, 0, "%5.1f"};
const SliderRow kDetailsBoost{"Details Boost", "DTBT", 0.2, 5, 1, "%5.2f"};
const SliderRow kDetailsSize{"Details Size", "DTLG", 0, 1, 0.2, "%5.2f"};
const SliderRow kBrightness{"Brightness", "LB", -1, 1, 0, "%5.2f"};
const SliderRow kContrast{"Contrast", "LK", 0, 4, 1, "%5.2f"};
// The only row with a "%5.0f" format; the construction test shows such a format makes intDisplay
// true, and the table expects the box to show whole numbers for it, such as "55" and "37".
const SliderRow kReduceWeak{"Reduce Weak", "DT", 0, 100, 10, "%5.0f"};

// A window with the slider set to its default (as the editor sets every slider after building
// its panel) and a second line edit that can take the focus.
class SliderRig {
public:
    // Builds the window, sets the default, shows it and waits up to 30 seconds for it to become
    // active. The focus cases need an active window, so each table test stops early when
    // focusActive is false.
    explicit SliderRig(const SliderRow& desc)
    {
        auto* layout = new QHBoxLayout(&window);
        slider = new OvSlider(&window, desc.label, desc.name, desc.min, desc.max, desc.def, desc.format, false);
        other = new QLineEdit(&window);
        other->setObjectName("other");
        layout->addWidget(slider);
        layout->addWidget(other);
        // Without this call the box stays empty, as the construction test shows, and the box texts
        // in the table would not hold.
        slider->setValue(desc.def);
        window.resize(300, 60);
        window.show();
        window.activateWindow();
        focusActive = QTest::qWaitForWindowActive(&window, 30000);
    }

    // Replaces the box's text by typing (each key is an edit by the user).
    void type(const QString& text)
    {
        // selectAll makes the typed keys replace the whole text rather than add to it. The focus
        // comes first so that a later focus change counts as leaving the box.
        slider->valueEdit->setFocus(Qt::MouseFocusReason);
        slider->valueEdit->selectAll();
        QTest::keyClicks(slider->valueEdit, text);
    }
    void pressReturn() { QTest::keyClick(slider->valueEdit, Qt::Key_Return); }
    void focusOther() { other->setFocus(Qt::MouseFocusReason); }
    // A key press and release on the slider; keys the slider leaves go on to its parent.
    void sliderKey(Qt::Key key)
    {
        // The events carry the bracket characters as text as well as key codes. The other keys get
        // no text.
        const QString text = key == Qt::Key_BracketLeft ? "[" : key == Qt::Key_BracketRight ? "]" : "";
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(slider->slider, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(slider->slider, &release);
    }

    // Fills a slider style option from the slider's current state and asks the style where it
    // draws the handle, in the slider's own coordinates. Tests use this to press on the handle or
    // just beside it under any style. The option has to match the slider, or the rectangle would
    // not be where the handle is drawn.
    QRect handleRect() const
    {
        QSlider* s = slider->slider;
        QStyleOptionSlider opt;
        opt.initFrom(s);
        opt.orientation = s->orientation();
        opt.state |= QStyle::State_Horizontal;
        opt.minimum = s->minimum();
        opt.maximum = s->maximum();
        opt.sliderPosition = s->sliderPosition();
        opt.sliderValue = s->value();
        opt.singleStep = s->singleStep();
        opt.pageStep = s->pageStep();
        opt.upsideDown = s->invertedAppearance();
        opt.subControls = QStyle::SC_All;
        return s->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, s);
    }

    QWidget window;
    OvSlider* slider;
    QLineEdit* other;
    // Stays false when the window did not become active in time.
    bool focusActive = false;
};

// One table row: the action, then the expected value, box text, integer slider position and count
// of sliderChanged.
struct SliderCase {
    const char* what;
    const SliderRow& desc;
    std::function<void(SliderRig&)> input;
    double value;
    std::optional<QString> box;  // not checked when empty
    // The value times 100: Details Boost at 0.2 sits at 20, Reduce Weak at 55 at 5500.
    int position;
    int emits;  // not checked when negative
};

// Lets gtest name a failing row by its description and slider, rather than printing the row's
// bytes.
void PrintTo(const SliderCase& c, std::ostream* os) { *os << c.what << " on " << c.desc.name; }

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Typing and then Return; together they count as one confirmed edit, so typed rows expect one
// signal.
auto typed(const char* text)
{
    return [text](SliderRig& rig) {
        rig.type(text);
        rig.pressReturn();
    };
}
// Calls setValue the way the owner does; rows built this way expect no signal.
auto ownerSets(double x)
{
    return [x](SliderRig& rig) { rig.slider->setValue(x); };
}
auto keys(std::initializer_list<Qt::Key> keyList)
{
    // Copies the keys into a vector, because an initializer_list does not own its elements and the
    // lambda outlives this call inside kCases.
    return [list = std::vector<Qt::Key>(keyList)](SliderRig& rig) {
        for (Qt::Key key : list)
            rig.sliderKey(key);
    };
}

// Worked examples: "abc" on Details Boost reads as no number, so 0, clamped up to 0.2 at position
// 20. "7" on Brightness clamps to 1, and the box shows "1". "nan" on Brightness gives 0, which is
// in range, so the box keeps "nan". Rows with emits -1 leave the signal count unchecked.
const SliderCase kCases[] = {
    // Typed text, confirmed with Return.
    {"letters", kDetailsBoost, typed("abc"), 0.2, "0.2", 20, 1},
    {"above the range", kBrightness, typed("7"), 1, "1", 100, 1},
    {"below the range", kBrightness, typed("-3.5"), -1, "-1", -100, 1},
    {"inside the range", kBrevinorSize, typed("0.5"), 0.5, "0.5", 50, 1},
    {"whole numbers", kReduceWeak, typed("55"), 55, "55", 5500, 1},
    {"two decimals placed at the nearest position", kBrevinorSize, typed("0.29"), 0.29, "0.29", 29, 1},
    // Texts that read as numbers but are none count as no number: 0, then clamped.
    {"nan in a range with 0", kBrightness, typed("nan"), 0, "nan", 0, 1},
    {"nan in a range above 0", kDetailsBoost, typed("nan"), 0.2, "0.2", 20, 1},
    {"inf", kDetailsBoost, typed("inf"), 0.2, "0.2", 20, 1},
    {"-inf", kBrightness, typed("-inf"), 0, "-inf", 0, 1},
    {"an edit without Return", kBrevinorSize, [](SliderRig& rig) { rig.type("0.5"); }, 0.5, "0.5", 0, 0},

    // The owner sets the value: clamped, no signal; the box shows the number as given.
    {"owner above the range", kBrevinorSize, ownerSets(2.0), 1, "2.00", 100, 0},
    {"owner, whole numbers", kReduceWeak, ownerSets(37.8), 37.8, "37", 3780, 0},
    {"owner, one-decimal format shows two", kFeatureBoost, ownerSets(2.5), 2.5, "2.50", 250, 0},
    {"owner, nearest position", kBrevinorSize, ownerSets(0.57), 0.57, "0.57", 57, 0},
    {"owner, not a number", kDetailsBoost, ownerSets(kNaN), 0.2, "0.20", 20, 0},
    {"owner, infinity", kBrevinorSize, ownerSets(kInf), 1, "1.00", 100, 0},
    {"owner, far below", kBrightness, ownerSets(-1e300), -1, std::nullopt, -100, 0},

    // Keys on the slider: steps of 0.01 and 0.1, the ends, and "[" "]" for 0.1.
    {"page up", kContrast, keys({Qt::Key_PageUp}), 1.1, "1.10", 110, 1},
    {"page down", kContrast, keys({Qt::Key_PageDown}), 0.9, "0.90", 90, 1},
    {"arrow right", kContrast, keys({Qt::Key_Right}), 1.01, "1.01", 101, 1},
    {"home", kContrast, keys({Qt::Key_Home}), 0, "0.00", 0, 1},
    {"end", kContrast, keys({Qt::Key_End}), 4, "4.00", 400, 1},
    {"end on a range from 0.2", kDetailsBoost, keys({Qt::Key_Home, Qt::Key_End}), 5, "5.00", 500, 2},
    {"[ at the minimum", kBrevinorSize, keys({Qt::Key_BracketLeft}), 0, "0.00", 0, 1},
    {"]", kBrevinorSize, keys({Qt::Key_BracketRight}), 0.1, "0.10", 10, 1},
    {"] at the maximum", kBrightness, keys({Qt::Key_End, Qt::Key_BracketRight}), 1, "1.00", 100, 2},
    {"[ from a value between positions", kBrevinorSize,
     [](SliderRig& rig) {
         // 0.29 is not a multiple of the 0.1 step. The expected 0.19 shows "[" subtracts 0.1 from
         // the value itself instead of snapping to a step.
         rig.slider->setValue(0.29);
         rig.sliderKey(Qt::Key_BracketLeft);
     },
     0.19, "0.19", 19, 1},

    // The wheel changes nothing.
    {"wheel", kContrast,
     [](SliderRig& rig) {
         QSlider* s = rig.slider->slider;
         const QPointF pos = s->rect().center();
         // One notch of vertical wheel motion (120) over the middle of the slider. The row expects
         // the value 1, position 100 and no signal.
         QWheelEvent wheel(pos, s->mapToGlobal(pos), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                           Qt::NoScrollPhase, false);
         QApplication::sendEvent(s, &wheel);
     },
     1, "1.00", 100, 0},

    // A double click on the caption restores the default; in the box it does not.
    {"double click on the label", kDetailsSize,
     [](SliderRig& rig) {
         // Moves away from the 0.2 default first, so that the restore can be told from doing
         // nothing.
         rig.slider->setValue(0.7);
         QTest::mouseDClick(rig.slider->label, Qt::LeftButton);
     },
     0.2, "0.20", 20, 1},
    {"double click in the box", kDetailsSize,
     [](SliderRig& rig) {
         rig.slider->setValue(0.7);
         QTest::mouseDClick(rig.slider->valueEdit, Qt::LeftButton);
     },
     0.7, "0.70", 70, 0},
    {"double click on the handle", kDetailsSize,
     [](SliderRig& rig) {
         rig.slider->setValue(0.7);
         // Pressing on the handle may itself move or report the slider, so this row checks only
         // value, box and position.
         QTest::mouseDClick(rig.slider->slider, Qt::LeftButton, {}, rig.handleRect().center());
     },
     0.7, "0.70", 70, -1},

    // Leaving the box finishes an edit, also without one; Return and leaving count once each.
    {"focus out without an edit", kContrast,
     [](SliderRig& rig) {
         rig.slider->valueEdit->setFocus(Qt::MouseFocusReason);
         rig.focusOther();
     },
     1, "1.00", 100, 1},
    {"edit, focus out", kContrast,
     [](SliderRig& rig) {
         rig.type("9");
         rig.focusOther();
     },
     4, "4", 400, 1},
    {"edit, Return, focus out", kContrast,
     [](SliderRig& rig) {
         rig.type("2.5");
         rig.pressReturn();
         rig.focusOther();
     },
     2.5, "2.5", 250, 2},
    {"focus lost to another window", kContrast,
     [](SliderRig& rig) {
         // Losing focus because another window became active finishes an edit like any focus
         // change and emits once. The popup row below expects none.
         QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
         QApplication::sendEvent(rig.slider->valueEdit, &out);
     },
     1, "1.00", 100, 1},
    {"focus lost to a popup", kContrast,
     [](SliderRig& rig) {
         QFocusEvent out(QEvent::FocusOut, Qt::PopupFocusReason);
         QApplication::sendEvent(rig.slider->valueEdit, &out);
     },
     1, "1.00", 100, 0},

    // A click in the groove is a page step at once.
    {"click in the groove", kContrast,
     [](SliderRig& rig) {
         const QRect handle = rig.handleRect();
         // Thirty pixels right of the handle, kept at least two pixels inside the slider's right
         // end. One page step is 10 positions, so Contrast goes from 1 to 1.1.
         const QPoint right(std::min(handle.right() + 30, rig.slider->slider->width() - 2), handle.center().y());
         QTest::mouseClick(rig.slider->slider, Qt::LeftButton, {}, right);
     },
     1.1, "1.10", 110, 1},

    // Dragging the handle: the box follows, one signal at the release.
    {"drag", kBrevinorSize,
     [](SliderRig& rig) {
         QSlider* s = rig.slider->slider;
         // This inner spy checks the drag before the release. The table spy counts the whole
         // action.
         QSignalSpy changed(rig.slider, &OvSlider::sliderChanged);
         const QPoint start = rig.handleRect().center();
         sendMouse(s, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
         sendMouse(s, QEvent::MouseMove, start + QPoint(40, 0), Qt::NoButton, Qt::LeftButton);
         // The slider is built without tracking, so while the handle moves only the value and the
         // box follow the position; sliderChanged waits.
         EXPECT_GT(s->sliderPosition(), 0);
         EXPECT_DOUBLE_EQ(rig.slider->value, s->sliderPosition() / 100.0);
         EXPECT_EQ(rig.slider->valueEdit->text(), rig.slider->displayText(rig.slider->value));
         // Far beyond the groove the position stops at the maximum, 100, and the box reads "1.00".
         sendMouse(s, QEvent::MouseMove, start + QPoint(2000, 0), Qt::NoButton, Qt::LeftButton);
         EXPECT_EQ(rig.slider->valueEdit->text(), "1.00");
         EXPECT_EQ(changed.count(), 0);
         // The release emits the single signal expected by the row.
         sendMouse(s, QEvent::MouseButtonRelease, start + QPoint(2000, 0), Qt::LeftButton, Qt::NoButton);
     },
     1, "1.00", 100, 1},
};

}  // namespace

class OvSliderInput : public testing::TestWithParam<SliderCase> {};

TEST_P(OvSliderInput, ValueBoxHandleAndSignals)
{
    const SliderCase& c = GetParam();
    SliderRig rig(c.desc);
    ASSERT_TRUE(rig.focusActive);
    // Created after the rig is built, so that setting the default in the constructor is not
    // counted.
    QSignalSpy changed(rig.slider, &OvSlider::sliderChanged);
    c.input(rig);
    EXPECT_DOUBLE_EQ(rig.slider->value, c.value);
    if (c.box) {
        EXPECT_EQ(rig.slider->valueEdit->text(), *c.box);
    }
    EXPECT_EQ(rig.slider->slider->value(), c.position);
    if (c.emits >= 0) {
        EXPECT_EQ(changed.count(), c.emits);
    }
    // Each emission carries the slider that changed as its first argument.
    for (const QList<QVariant>& args : changed)
        EXPECT_EQ(args.at(0).value<OvSlider*>(), rig.slider);
}

// Test names may hold only letters, digits and underscores, so every other character of the
// description becomes '_'. The index prefix keeps two rows with the same description apart.
INSTANTIATE_TEST_SUITE_P(Table, OvSliderInput, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SliderCase>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return std::to_string(info.index) + "_" + name;
                         });

TEST(OvSliderTest, Construction)
{
    QWidget parent;
    OvSlider slider(&parent, "Details Boost", "DTBT", 0.2, 5, 1, "%5.2f", false);
    EXPECT_EQ(slider.objectName(), "OvSlider");
    EXPECT_EQ(slider.name(), "DTBT");
    EXPECT_DOUBLE_EQ(slider.value, 1.0);
    EXPECT_DOUBLE_EQ(slider.defaultValue, 1.0);
    EXPECT_FALSE(slider.intDisplay);
    EXPECT_EQ(slider.findChild<QSlider*>("slider"), slider.slider);
    EXPECT_EQ(slider.findChild<QLabel*>("label"), slider.label);
    EXPECT_EQ(slider.findChild<QLineEdit*>("valueEdit"), slider.valueEdit);
    EXPECT_EQ(slider.slider->orientation(), Qt::Horizontal);
    // The range in slider positions is the value range times 100: 0.2 to 5 becomes 20 to 500.
    EXPECT_EQ(slider.slider->minimum(), 20);
    EXPECT_EQ(slider.slider->maximum(), 500);
    EXPECT_EQ(slider.slider->singleStep(), 1);
    EXPECT_EQ(slider.slider->pageStep(), 10);
    // The last constructor argument here is false. With true, as for Brightness below, the slider
    // tracks.
    EXPECT_FALSE(slider.slider->hasTracking());
    EXPECT_EQ(slider.label->text(), "Details Boost");
    EXPECT_EQ(slider.label->buddy(), slider.slider);
    EXPECT_EQ(slider.label->font().pointSize(), 8);
    // Five characters, matching the field width in the "%5.2f" format.
    EXPECT_EQ(slider.valueEdit->maxLength(), 5);
    EXPECT_EQ(slider.valueEdit->maximumWidth(), 36);
    EXPECT_EQ(slider.valueEdit->font().pointSize(), 8);
    EXPECT_TRUE(slider.valueEdit->alignment() & Qt::AlignRight);
    EXPECT_FALSE(slider.valueEdit->hasFrame());
    EXPECT_EQ(slider.valueEdit->focusPolicy(), Qt::StrongFocus);
    // Nothing is shown until the owner sets the value.
    EXPECT_EQ(slider.valueEdit->text(), "");

    OvSlider brightness(&parent, "Brightness", "LB", -1, 1, 0, "%5.2f", true);
    EXPECT_EQ(brightness.slider->minimum(), -100);
    EXPECT_TRUE(brightness.slider->hasTracking());
    // A "%5.0f" format sets intDisplay; with a range up to 100 the slider runs to 10000.
    OvSlider weak(&parent, "Reduce Weak", "DT", 0, 100, 10, "%5.0f", false);
    EXPECT_TRUE(weak.intDisplay);
    EXPECT_EQ(weak.slider->maximum(), 10000);
}

TEST(OvSliderTest, DestroyingTheSliderWithTheFocusInTheBoxEmitsNothing)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* slider = new OvSlider(&window, "Contrast", "LK", 0, 4, 1, "%5.2f", false);
    layout->addWidget(slider);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 30000));
    // Focus in the box. Leaving it normally finishes an edit and emits, as the focus-out rows
    // show, and destruction removes that focus.
    slider->valueEdit->setFocus();
    int emitted = 0;
    QObject::connect(slider, &OvSlider::sliderChanged, [&emitted] { ++emitted; });
    // Deleting the slider on its own, with its window left standing; the next test deletes the
    // whole window instead.
    delete slider;
    EXPECT_EQ(emitted, 0);
}

TEST(OvSliderTest, DestroyingTheWindowWithTheFocusInTheBoxEmitsNothing)
{
    auto* window = new QWidget;
    auto* layout = new QHBoxLayout(window);
    auto* slider = new OvSlider(window, "Contrast", "LK", 0, 4, 1, "%5.2f", false);
    layout->addWidget(slider);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, 30000));
    slider->valueEdit->setFocus();
    int emitted = 0;
    QObject::connect(slider, &OvSlider::sliderChanged, [&emitted] { ++emitted; });
    // Deleting the parent destroys the slider as a child, while the window is also going away.
    delete window;
    EXPECT_EQ(emitted, 0);
}

TEST(OvSliderTest, Screenshot)
{
    QWidget panel;
    panel.setObjectName("sliderPanel");
    panel.setBackgroundRole(QPalette::Light);
    panel.setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(&panel);
    for (const SliderRow* desc : {&kBrevinorSize, &kFeatureBoost, &kDetailsBoost, &kBrightness, &kReduceWeak}) {
        auto* slider =
            new OvSlider(&panel, desc->label, desc->name, desc->min, desc->max, desc->def, desc->format, false);
        // Brightness gets a negative value between positions so the picture shows a signed number;
        // every other slider shows its default.
        slider->setValue(desc == &kBrightness ? -0.35 : desc->def);
        layout->addWidget(slider);
    }
    panel.resize(240, 220);
    panel.show();
    QApplication::processEvents();
    EXPECT_FALSE(saveScreenshot(panel, "ovslider_panel").isEmpty());
}
