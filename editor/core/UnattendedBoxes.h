// The one rule for the editor's boxes and dialogs in a run that nobody can answer. A run that shows
// no window (the host replays an action without dialogs) or has no screen (the offscreen platform)
// has nobody to see a box, which would wait for ever. Every box, dialog and file question of the
// editor runs through these helpers: unattended, they show nothing, write the box's message to
// standard error and give the box's default answer at once.
#pragma once

#include <QString>

class QAbstractButton;
class QDialog;
class QMessageBox;
class QWidget;

// Set once at start-up, before anything can ask (false until then).
void setUnattendedRun(bool unattended);
bool isUnattendedRun();

// Runs the box modally and gives the button chosen (null when the box was closed otherwise).
// Unattended: "ovbrevinor3_x64: <text>[: <detail>]" on standard error (the detail is the
// informative text up to its first paragraph break), and the answer is unattendedAnswer, or the
// box's default button when that is null (its escape button, or its only button, when it has no
// default).
QAbstractButton* execMessageBox(QMessageBox& box, QAbstractButton* unattendedAnswer = nullptr);

// The class library's information box (no parent, an OK button) and about box (the application's
// icon, an OK button), through execMessageBox.
void showInformation(const QString& title, const QString& text);
void showAbout(QWidget* parent, const QString& title, const QString& text);

// Runs the dialog modally and gives its result. Unattended: its title on standard error, and
// QDialog::Rejected, as if it had been cancelled.
int execDialog(QDialog& dialog);

// The standard open-file and save-file dialogs. Unattended: the caption on standard error, and
// an empty path, as if the dialog had been cancelled.
QString askOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                        const QString& filter = QString());
QString askSaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                        const QString& filter = QString());
