/*
 * Builds the default prompter and maps between UpdateButton choices and a message box's buttons.
 * Ok, Yes, No and Cancel are the box's standard buttons. Install and Save are action buttons
 * recognised only by the object names that addUpdateActionButton gives them, so a box must get
 * those two buttons through it for updateButtonOf to tell them apart.
 */
#include "update/UpdatePrompter.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include "core/UnattendedBoxes.h"

namespace {

// Object names of the two buttons that are no standard buttons.
constexpr char kInstallButtonName[] = "installButton";
constexpr char kSaveButtonName[] = "saveButton";

// Turns the button that execMessageBox returns into a choice; a null button becomes Cancel.
UpdateButton execBox(QMessageBox& box) { return updateButtonOf(box, execMessageBox(box)); }

QString askWithSaveDialog(QWidget* parent, const QString& proposed)
{
    return askSaveFileName(parent, QCoreApplication::translate("OvUpdateManager", "Save File"), proposed);
}

}  // namespace

UpdatePrompter defaultUpdatePrompter() { return {execBox, askWithSaveDialog}; }

QAbstractButton* updateBoxButton(QMessageBox& box, UpdateButton choice)
{
    switch (choice) {
    case UpdateButton::Ok:
        return box.button(QMessageBox::Ok);
    case UpdateButton::Yes:
        return box.button(QMessageBox::Yes);
    case UpdateButton::No:
        return box.button(QMessageBox::No);
    case UpdateButton::Cancel:
        return box.button(QMessageBox::Cancel);
    case UpdateButton::Install:
        return box.findChild<QAbstractButton*>(kInstallButtonName);
    case UpdateButton::Save:
        return box.findChild<QAbstractButton*>(kSaveButtonName);
    }
    // Reached only by a value outside the enum.
    return nullptr;
}

UpdateButton updateButtonOf(QMessageBox& box, QAbstractButton* button)
{
    if (!button)
        return UpdateButton::Cancel;
    // Cancel is tried last; a button that matches no choice, such as one added by other means,
    // also counts as Cancel.
    for (UpdateButton choice : {UpdateButton::Ok, UpdateButton::Yes, UpdateButton::No, UpdateButton::Install,
                                UpdateButton::Save, UpdateButton::Cancel}) {
        if (updateBoxButton(box, choice) == button)
            return choice;
    }
    return UpdateButton::Cancel;
}

QPushButton* addUpdateActionButton(QMessageBox& box, UpdateButton choice, const QString& text)
{
    QPushButton* button = box.addButton(text, QMessageBox::ActionRole);
    // Any choice but Install gets the Save name, so only Install and Save belong here.
    button->setObjectName(choice == UpdateButton::Install ? kInstallButtonName : kSaveButtonName);
    return button;
}
