// Answers the modal boxes a test's window shows.
#include "support/ModalWatcher.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

namespace {

// This is both the polling interval and the longest single processEvents wait in waitForBoxes.
constexpr int kPollMs = 20;

// '&' marks a mnemonic in button text, so "&OK" and "OK" compare equal.
QString withoutMnemonic(QString text) { return text.remove(QLatin1Char('&')); }

// Other dialogs are searched for button children at any depth, including nested ones.
QList<QAbstractButton*> boxButtons(QWidget* box)
{
    if (auto* message = qobject_cast<QMessageBox*>(box))
        return message->buttons();
    return box->findChildren<QAbstractButton*>();
}

SeenBox describe(QWidget* box)
{
    SeenBox seen;
    seen.className = QString::fromLatin1(box->metaObject()->className());
    seen.objectName = box->objectName();
    seen.title = box->windowTitle();
    seen.hasParent = box->parentWidget() != nullptr;
    for (QAbstractButton* button : boxButtons(box))
        seen.buttons << button->text();
    if (auto* message = qobject_cast<QMessageBox*>(box)) {
        seen.text = message->text();
        seen.informativeText = message->informativeText();
        seen.icon = message->icon();
    } else {
        // Labels without text, such as pixmap-only ones, are skipped so that they add no empty
        // lines.
        QStringList labels;
        for (QLabel* label : box->findChildren<QLabel*>())
            if (!label->text().isEmpty())
                labels << label->text();
        seen.text = labels.join(QLatin1Char('\n'));
    }
    return seen;
}

void rejectBox(QWidget* box)
{
    // Rejecting a QDialog makes exec() return Rejected; a plain modal widget can only be closed.
    if (auto* dialog = qobject_cast<QDialog*>(box))
        dialog->reject();
    else
        box->close();
}

// Clicks the button, or reports a failure and rejects the box so that the test goes on.
void clickOrReject(QWidget* box, QAbstractButton* button, const QString& wanted)
{
    if (button) {
        button->click();
        return;
    }
    // The wanted text of press() is the standard button in hex, for example 400 for
    // QMessageBox::Ok.
    ADD_FAILURE() << "modal box " << box->metaObject()->className() << " has no button " << wanted.toStdString();
    rejectBox(box);
}

}  // namespace

ModalWatcher::Action ModalWatcher::press(QMessageBox::StandardButton which)
{
    return [which](QWidget* box) {
        QAbstractButton* button = nullptr;
        if (auto* message = qobject_cast<QMessageBox*>(box))
            button = message->button(which);
        else if (auto* buttons = box->findChild<QDialogButtonBox*>())
            button = buttons->button(QDialogButtonBox::StandardButton(int(which)));
        clickOrReject(box, button, QString::number(int(which), 16));
    };
}

ModalWatcher::Action ModalWatcher::pressText(const QString& text)
{
    return [text](QWidget* box) {
        QAbstractButton* found = nullptr;
        // When several buttons match, the last one found is clicked.
        for (QAbstractButton* button : boxButtons(box))
            if (withoutMnemonic(button->text()) == withoutMnemonic(text))
                found = button;
        clickOrReject(box, found, text);
    };
}

ModalWatcher::Action ModalWatcher::pressDefault()
{
    return [](QWidget* box) {
        auto* message = qobject_cast<QMessageBox*>(box);
        if (!message) {
            rejectBox(box);
            return;
        }
        QAbstractButton* button = message->defaultButton();
        // The order is the default button, then a sole button, then the escape button; a box with
        // none of these is reported as a failure and rejected.
        if (!button && message->buttons().size() == 1)
            button = message->buttons().front();
        if (!button)
            button = message->escapeButton();
        clickOrReject(box, button, QStringLiteral("(default)"));
    };
}

ModalWatcher::Action ModalWatcher::reject()
{
    return [](QWidget* box) { rejectBox(box); };
}

ModalWatcher::Action ModalWatcher::leaveOpen()
{
    return [](QWidget*) {};
}

ModalWatcher::ModalWatcher(Action fallback, QObject* parent) : QObject(parent), fallback_(std::move(fallback))
{
    connect(&timer_, &QTimer::timeout, this, &ModalWatcher::poll);
    // Polling starts at construction, so a box shown by the next call is caught as soon as events
    // are processed.
    timer_.start(kPollMs);
}

ModalWatcher::~ModalWatcher() = default;

bool ModalWatcher::waitForBoxes(std::size_t count, int timeoutMs)
{
    // The count covers every box seen since construction, not since this call: after one box,
    // waitForBoxes(1) returns true at once.
    QDeadlineTimer deadline(timeoutMs);
    while (seen_.size() < count && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, kPollMs);
    return seen_.size() >= count;
}

void ModalWatcher::poll()
{
    QWidget* box = QApplication::activeModalWidget();
    // A box answered once is not answered again while it stays up; once no box is up, the same
    // object may be shown again as a new box.
    if (!box) {
        current_ = nullptr;
        return;
    }
    // A modal widget that is not visible yet is skipped until it shows. current_ is a QPointer, so
    // once a box is deleted it no longer matches, and a new box at the same address counts as new.
    if (box == current_ || !box->isVisible())
        return;
    current_ = box;
    // The box is recorded before it is acted on, so seen() also lists boxes whose action fails.
    seen_.push_back(describe(box));
    // The fallback is copied, not moved, because it answers every box the queue has no action for.
    Action action = fallback_;
    if (!queue_.empty()) {
        action = std::move(queue_.front());
        queue_.pop_front();
    }
    action(box);
}
