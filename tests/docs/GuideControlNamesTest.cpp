// The guides name the main window's controls as the program shows them, the class library's own
// texts too ("What's This?" in the options menu, which the Japanese program shows as ヒント): the
// window is built once without and once with the translation of the test's locale, its controls
// paired in the order the window makes them. The guide of the locale's language marks every entry
// of the options menu under its shown name, and the Japanese guide names no control in English
// where the Japanese program shows another name, neither marked nor in a table's cell.
#include <QAbstractButton>
#include <QAction>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>

#include "GuideMarkdown.h"
#include "support/MainWindowFixture.h"
#include "support/ScopedTranslation.h"
#include "support/TestLocale.h"

namespace {

// The names of the window's controls (actions, buttons, labels of one line), in the order the
// window makes them.
QStringList controlNames(const MyMainWindow& window)
{
    QStringList names;
    for (const QAction* action : window.findChildren<QAction*>())
        names << asNamed(action->text());
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        names << asNamed(button->text());
    for (const QLabel* label : window.findChildren<QLabel*>())
        names << (label->text().contains('\n') ? QString() : asNamed(label->text()));
    return names;
}

// The entries of the options menu, the one that holds "What's This?".
QStringList optionsMenuNames(const MyMainWindow& window)
{
    QStringList names;
    const QAction* whatsThis = window.findChild<QAction*>("whatsThisAction");
    for (const QMenu* menu : window.findChildren<QMenu*>()) {
        if (!menu->actions().contains(whatsThis))
            continue;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                names << asNamed(action->text());
    }
    return names;
}

// A table cell's name: without a remark in brackets after it ("What's This? (then click ...)").
QString cellName(const QString& cell)
{
    static const QRegularExpression remark(QStringLiteral("\\s*[((].*[))]\\s*$"));
    return asNamed(QString(cell).remove(remark));
}

class GuideControlNames : public MainWindowFixture {};

TEST_F(GuideControlNames, EachGuideMarksTheOptionsMenuAsTheProgramShowsIt)
{
    const QString language = isJapaneseLocale() ? "ja" : "en";
    ScopedTranslation translation;
    TestImage image(64, 48);
    auto window = makeWindow(image);
    const QStringList entries = optionsMenuNames(*window);
    ASSERT_GE(entries.size(), 8) << "the options menu was not found";
    const QStringList marked = markedNames(guideText(language));
    for (const QString& entry : entries)
        EXPECT_TRUE(marked.contains(entry)) << "the " << language.toStdString() << " guide does not name \""
                                            << entry.toStdString() << "\" of the options menu";
}

TEST_F(GuideControlNames, TheJapaneseGuideNamesNoControlInEnglish)
{
    OV_ONLY_IN_JAPANESE_LOCALE();
    TestImage image(64, 48);
    const QStringList english = controlNames(*makeWindow(image));
    QStringList japanese;
    {
        ScopedTranslation translation;
        japanese = controlNames(*makeWindow(image));
    }
    ASSERT_EQ(english.size(), japanese.size()) << "the two windows differ";
    QHash<QString, QString> shown;
    for (qsizetype i = 0; i < english.size(); ++i)
        if (!english[i].isEmpty() && !japanese[i].isEmpty() && english[i] != japanese[i])
            shown.insert(english[i], japanese[i]);
    // The check sees the class library's texts as well as the editor's.
    EXPECT_EQ(shown.value("What's This?").toStdString(), "ヒント");
    ASSERT_GT(shown.size(), 20) << "too few controls were paired";

    const QString text = guideText("ja");
    for (const QString& name : markedNames(text))
        EXPECT_FALSE(shown.contains(name)) << "the Japanese guide marks \"" << name.toStdString()
                                           << "\"; the program shows \"" << shown.value(name).toStdString() << "\"";
    for (const GuideTable& table : markdownTables(text))
        for (const QStringList& row : table)
            for (const QString& cell : row) {
                const QString name = cellName(cell);
                EXPECT_FALSE(shown.contains(name))
                    << "a table of the Japanese guide names \"" << name.toStdString() << "\"; the program shows \""
                    << shown.value(name).toStdString() << "\"";
            }
}

}  // namespace
