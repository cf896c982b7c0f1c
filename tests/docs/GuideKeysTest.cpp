// The user's guide's key table against the main window: every shortcut and mnemonic the window's
// buttons and actions carry is in the table of both guides, and every key combination the table
// names (with Ctrl, Alt or Shift, and the single-key shortcuts Esc and O) is one the window has.
// The keys the window's key handler takes itself (Space, 1, 2, +, =, -, S, A, E) carry no
// shortcut and are left to the window's own tests.
#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QRegularExpression>

#include <set>

#include "GuideMarkdown.h"
#include "support/MainWindowFixture.h"

namespace {

using KeySet = std::set<QString>;

QString portable(const QKeySequence& keys) { return keys.toString(QKeySequence::PortableText); }

// The shortcuts and mnemonics of the window's buttons and actions, in portable text.
KeySet windowKeys(const MyMainWindow& window)
{
    KeySet keys;
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!button->shortcut().isEmpty())
            keys.insert(portable(button->shortcut()));
        const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
        if (!mnemonic.isEmpty())
            keys.insert(portable(mnemonic));
    }
    for (const QAction* action : window.findChildren<QAction*>())
        for (const QKeySequence& shortcut : action->shortcuts())
            keys.insert(portable(shortcut));
    return keys;
}

// The keys of a guide's key table ("1 or Ctrl+1", "+, = or Ctrl+=", "Space (hold)"), each in
// portable text.
KeySet guideKeys(const QString& language, const QString& header)
{
    static const QRegularExpression separators(QStringLiteral("(, | or |、| または )"));
    static const QRegularExpression remark(QStringLiteral("\\s*[((].*[))]\\s*$"));
    KeySet keys;
    const GuideTable table = tableWithHeader(guideText(language), header);
    for (size_t row = 1; row < table.size(); ++row)
        for (QString key : table[row].value(0).split(separators, Qt::SkipEmptyParts))
            keys.insert(portable(QKeySequence(key.remove(remark).trimmed(), QKeySequence::PortableText)));
    return keys;
}

bool isCombination(const QString& key)
{
    return key.contains("Ctrl+") || key.contains("Alt+") || key.contains("Shift+") || key == "Esc" || key == "O";
}

class GuideKeys : public MainWindowFixture {};

TEST_F(GuideKeys, KeyTablesNameEveryShortcutOfTheWindowAndNoOther)
{
    TestImage image(64, 48);
    auto window = makeWindow(image);
    const KeySet shortcuts = windowKeys(*window);
    ASSERT_FALSE(shortcuts.empty());
    for (const auto& [language, header] : {std::pair{"en", "Key"}, std::pair{"ja", "キー"}}) {
        SCOPED_TRACE(language);
        const KeySet listed = guideKeys(language, header);
        ASSERT_FALSE(listed.empty()) << "no key table";
        for (const QString& key : shortcuts)
            EXPECT_TRUE(listed.count(key)) << "the window's " << key.toStdString() << " is not in the guide";
        for (const QString& key : listed)
            if (isCombination(key)) {
                EXPECT_TRUE(shortcuts.count(key))
                    << "the guide's " << key.toStdString() << " is no shortcut of the window";
            }
    }
}

}  // namespace
