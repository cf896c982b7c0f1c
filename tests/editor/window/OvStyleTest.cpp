// The editor's style; the view tests run under it, as the editor does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

#include "window/OvStyle.h"

namespace {

// Test environment that installs the editor's style once, before the first test of this binary
// runs.
class OvStyleEnvironment : public testing::Environment {
public:
    // QApplication takes ownership of the style passed to setStyle, so the new object is not
    // deleted here.
    void SetUp() override { QApplication::setStyle(new OvStyle); }
};

// The registration happens during static initialisation. Google Test owns the environment and
// calls its SetUp before any test runs.
const testing::Environment* const styleEnvironment = testing::AddGlobalTestEnvironment(new OvStyleEnvironment);

}  // namespace

TEST(OvStyleTest, WindowsStyleWithTheDarkPalette)
{
    // qobject_cast yields null when the current style is not an OvStyle, for example if something
    // replaced it after SetUp.
    auto* style = qobject_cast<OvStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->baseStyle()->name(), "windows");
    const QPalette palette = QApplication::palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        EXPECT_EQ(palette.color(group, QPalette::Base), QColor(88, 88, 88)) << group;
        EXPECT_EQ(palette.color(group, QPalette::Light), QColor(88, 88, 88)) << group;
        EXPECT_EQ(palette.color(group, QPalette::Highlight), QColor(66, 128, 255)) << group;
        EXPECT_EQ(palette.color(group, QPalette::Window), QColor(50, 50, 50)) << group;
    }
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::Button), QColor(50, 50, 50));

    // A default palette run through polish shows that the style's polish sets Light itself, not
    // only the application palette.
    QPalette generated;
    style->polish(generated);
    EXPECT_EQ(generated.color(QPalette::Light), QColor(88, 88, 88));
}
