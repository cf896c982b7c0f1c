// The fatal-error box: the one dialog through which the editor reports a failure that ends its
// run. It shows the error code with a title and a detail text, offers to dump the trace to a
// file and to search the maker's knowledge base.
//
// showFatalError = trace line + buildFatalErrorBox + run the box + applyFatalChoice; the three
// steps are separate so that the box's content and the handling of each button can be checked
// without running the box modally. FatalErrorHooks replace the parts that need a user.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

#include "core/FatalError.h"

class QAbstractButton;
class QMessageBox;

enum class FatalChoice { DumpTrace, SearchKnowledgeBase, Cancel };

struct FatalErrorHooks {
    // Runs the built box and tells which button was chosen (default: exec, Cancel on closing;
    // in a run that nobody can answer, Cancel at once, the box's text on standard error).
    std::function<FatalChoice(QMessageBox& box)> runBox;
    // Asks for the dump's file name, proposing one; empty when cancelled (default: save dialog).
    std::function<QString(const QString& proposed)> askSaveFileName;
    // Opens a web address (default: the desktop's handler).
    std::function<void(const QUrl& url)> openUrl;
};

// Replaces the hooks (an empty member keeps the default); returns the previous ones.
FatalErrorHooks setFatalErrorHooks(FatalErrorHooks hooks);

// "Error Code: <code>", after "<title> - " when the title is not empty.
QString fatalMainText(int code, const QString& title);

// The box: no parent, the application icon, the main text, the detail followed by the fixed
// paragraph, the buttons Dump Trace (default), Search Knowledge Base and Cancel.
std::unique_ptr<QMessageBox> buildFatalErrorBox(int code, const QString& title, const QString& detail);

// The button of the box that stands for a choice (null for a choice the box has not).
QAbstractButton* fatalChoiceButton(QMessageBox& box, FatalChoice choice);

// The knowledge-base search for a main text, the text percent-encoded in the query.
QUrl knowledgeBaseUrl(const QString& mainText);

// The proposed dump file: "ovtrace.txt" in the Desktop folder of the user's home folder.
QString proposedTraceFile();

// Does what the chosen button asks for: dump the trace, open the search, or nothing.
void applyFatalChoice(FatalChoice choice, const QString& mainText);

// Shows the box and handles the chosen button; returns when the box is closed. The caller then
// ends the run.
void showFatalError(int code, const QString& title, const QString& detail);
// The same for a failure of the table in core/FatalError.h, its title translated.
void showFatalError(const ov::FatalError& error, const QString& detail);
