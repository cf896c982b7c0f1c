/*
 * Builds the fatal-error box, runs it through a replaceable hook and acts on the chosen button.
 * The three hooks live in one function-local static, so setFatalErrorHooks changes what every
 * later showFatalError uses. The two action buttons are told apart by object name, both when
 * finding the button for a choice and when mapping the clicked button back to a choice; any other
 * button, or none, counts as Cancel.
 */
#include "core/FatalErrorBox.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>

#include <utility>

#include "core/MakerSite.h"
#include "core/Trace.h"
#include "core/UnattendedBoxes.h"

namespace {

// The translation context of the box's texts.
struct OvFatalError {
    Q_DECLARE_TR_FUNCTIONS(OvFatalError)
};

// Object names that tell the box's two own buttons apart.
constexpr char kDumpButtonName[] = "dumpTraceButton";
constexpr char kSearchButtonName[] = "searchKnowledgeBaseButton";

// Nobody to answer the box (UnattendedBoxes): Cancel, which asks nothing more.
FatalChoice execBox(QMessageBox& box)
{
    // The Cancel button is handed to execMessageBox as the answer for a run nobody can answer; a
    // closed box yields no matching name and falls through to Cancel.
    QAbstractButton* clicked = execMessageBox(box, fatalChoiceButton(box, FatalChoice::Cancel));
    if (clicked && clicked->objectName() == kDumpButtonName)
        return FatalChoice::DumpTrace;
    if (clicked && clicked->objectName() == kSearchButtonName)
        return FatalChoice::SearchKnowledgeBase;
    return FatalChoice::Cancel;
}

QString askWithSaveDialog(const QString& proposed)
{
    return askSaveFileName(nullptr, OvFatalError::tr("Save File"), proposed);
}

void openWithDesktop(const QUrl& url) { QDesktopServices::openUrl(url); }

FatalErrorHooks& hooks()
{
    // Initialised on the first call, so the defaults are in place before any replacement touches a
    // member.
    static FatalErrorHooks current{execBox, askWithSaveDialog, openWithDesktop};
    return current;
}

}  // namespace

FatalErrorHooks setFatalErrorHooks(FatalErrorHooks replacement)
{
    // A copy taken before any member changes, so the caller can restore the old set by passing it
    // back; since every member of that copy is filled, the restore replaces all three.
    FatalErrorHooks previous = hooks();
    if (replacement.runBox)
        hooks().runBox = std::move(replacement.runBox);
    if (replacement.askSaveFileName)
        hooks().askSaveFileName = std::move(replacement.askSaveFileName);
    if (replacement.openUrl)
        hooks().openUrl = std::move(replacement.openUrl);
    return previous;
}

QString fatalMainText(int code, const QString& title)
{
    const QString errorLine = QStringLiteral("Error Code: %1").arg(code);
    // Code 2000 with title "Proc Engine Not Found" gives "Proc Engine Not Found - Error Code:
    // 2000"; an empty title leaves just "Error Code: 2000".
    return title.isEmpty() ? errorLine : title + " - " + errorLine;
}

std::unique_ptr<QMessageBox> buildFatalErrorBox(int code, const QString& title, const QString& detail)
{
    auto box = std::make_unique<QMessageBox>();
    box->setIconPixmap(QPixmap(":/resources/myApp_icon.png"));
    box->setText(fatalMainText(code, title));
    box->setInformativeText(
        detail + "<p>" +
        OvFatalError::tr("The plug-in has encounterred an error, and it will terminate. \n<p>Please "
                         "contact our techincal support with the dumped trace file, or \nSearch Orvel "
                         "Knowledge Base for possible solution."));
    QPushButton* dump = box->addButton(OvFatalError::tr("Dump Trace"), QMessageBox::ActionRole);
    // These object names are what fatalChoiceButton and execBox look for.
    dump->setObjectName(kDumpButtonName);
    QPushButton* search = box->addButton(OvFatalError::tr("Search Knowledge Base"), QMessageBox::ActionRole);
    search->setObjectName(kSearchButtonName);
    box->addButton(QMessageBox::Cancel);
    box->setDefaultButton(dump);
    return box;
}

QAbstractButton* fatalChoiceButton(QMessageBox& box, FatalChoice choice)
{
    switch (choice) {
    case FatalChoice::DumpTrace:
        return box.findChild<QAbstractButton*>(kDumpButtonName);
    case FatalChoice::SearchKnowledgeBase:
        return box.findChild<QAbstractButton*>(kSearchButtonName);
    case FatalChoice::Cancel:
        return box.button(QMessageBox::Cancel);
    }
    // Reached only for a value outside the enumeration.
    return nullptr;
}

QUrl knowledgeBaseUrl(const QString& mainText)
{
    // The main text is percent-encoded so its spaces, dash and colon stay inside the q parameter;
    // StrictMode makes a malformed address invalid rather than correcting it.
    const QByteArray address = QByteArray("http://") + kMakerWebHost +
                               "/support/kb/index.php?View=search&s=1&q=" + QUrl::toPercentEncoding(mainText) +
                               "&sb=Go";
    return QUrl::fromEncoded(address, QUrl::StrictMode);
}

QString proposedTraceFile()
{
    // Always "Desktop" under the home folder, whatever name the user's directories give it.
    const QString separator = QDir::separator();
    return QDir::toNativeSeparators(QDir::homePath()) + separator + "Desktop" + separator + "ovtrace.txt";
}

void applyFatalChoice(FatalChoice choice, const QString& mainText)
{
    switch (choice) {
    case FatalChoice::DumpTrace:
        // A cancelled dialog gives an empty name, which dumpTrace reports on standard error.
        dumpTrace(hooks().askSaveFileName(proposedTraceFile()));
        break;
    case FatalChoice::SearchKnowledgeBase:
        hooks().openUrl(knowledgeBaseUrl(mainText));
        break;
    case FatalChoice::Cancel:
        break;
    }
}

void showFatalError(int code, const QString& title, const QString& detail)
{
    const QString mainText = fatalMainText(code, title);
    // The line enters the trace before the box runs, so a dump chosen from this box already
    // contains it.
    traceValue("Error", mainText);
    std::unique_ptr<QMessageBox> box = buildFatalErrorBox(code, title, detail);
    applyFatalChoice(hooks().runBox(*box), mainText);
}

void showFatalError(const ov::FatalError& error, const QString& detail)
{
    // The table keeps the untranslated title; the translation is looked up here, at display time.
    showFatalError(error.code, QCoreApplication::translate("OvMain", error.title), detail);
}
