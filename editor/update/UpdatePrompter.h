// The update manager's questions to the user: its message boxes and its save-file dialog.
//
// The manager builds each box completely and hands it to runBox, which shows it and tells which
// button was chosen; tests replace runBox and askSaveFileName with scripted answers.
#pragma once

#include <QString>

#include <functional>

class QAbstractButton;
class QMessageBox;
class QPushButton;
class QWidget;

// The buttons of the manager's boxes.
enum class UpdateButton { Ok, Yes, No, Install, Save, Cancel };

struct UpdatePrompter {
    // Shows the box modally; the chosen button (Cancel when the box is closed otherwise).
    std::function<UpdateButton(QMessageBox& box)> runBox;
    // Asks for the file to save to, proposing one; empty when the user cancelled.
    std::function<QString(QWidget* parent, const QString& proposed)> askSaveFileName;
};

// The prompter that asks the user: exec on the box, the save-file dialog (neither is shown in a
// run that nobody can answer: core/UnattendedBoxes.h).
UpdatePrompter defaultUpdatePrompter();

// The box's button for a choice, null when the box does not offer it.
QAbstractButton* updateBoxButton(QMessageBox& box, UpdateButton choice);

// The choice a button of the box stands for (Cancel for a null or unknown button).
UpdateButton updateButtonOf(QMessageBox& box, QAbstractButton* button);

// Adds the action button Install or Save to a box, with its text.
QPushButton* addUpdateActionButton(QMessageBox& box, UpdateButton choice, const QString& text);
