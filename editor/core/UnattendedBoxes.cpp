/*
 * Routes every message box, dialog and file question through one switch. Attended, they run
 * modally as usual. Unattended, nothing is shown: the text goes to standard error as one plain
 * line, and the caller at once gets the default or cancel answer. The switch is a file-level flag
 * that setUnattendedRun sets, so it must be set before the first box is asked.
 */
#include "core/UnattendedBoxes.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFileDialog>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QTextDocumentFragment>

#include <cstdio>

namespace {

// Read by every helper on each call; written only through setUnattendedRun.
bool unattendedRun = false;

void writeLine(const QString& line)
{
    // Flushed at once so each line reaches standard error before the caller goes on.
    std::fprintf(stderr, "ovbrevinor3_x64: %s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

// A box's text as one line of plain text: the markup of a rich text left out, its lines joined
// by blanks.
QString plainLine(const QString& text, Qt::TextFormat format)
{
    // AutoText counts as rich only when the library's guess finds markup; the markup is then
    // dropped and the plain text is kept.
    const bool rich = format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
    QStringList lines = (rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text).split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = line.trimmed();
    // Lines are trimmed and blank ones dropped before joining, so " Disk full \n\n  try again"
    // gives "Disk full try again".
    lines.removeAll(QString());
    return lines.join(QLatin1Char(' '));
}

// What a box nobody answers says: its default button, else the one that closing it presses.
QAbstractButton* defaultAnswer(QMessageBox& box)
{
    // Order: default button, then escape button, then a lone button; a box with several buttons
    // and neither set gives null.
    if (QAbstractButton* button = box.defaultButton())
        return button;
    if (QAbstractButton* button = box.escapeButton())
        return button;
    const QList<QAbstractButton*> buttons = box.buttons();
    return buttons.size() == 1 ? buttons.front() : nullptr;
}

void reportUnasked(const QString& title)
{
    // Titles are taken as plain text, so any markup in a caption is written as typed.
    writeLine(plainLine(title, Qt::PlainText) + ": not shown, nobody can answer it");
}

}  // namespace

void setUnattendedRun(bool unattended) { unattendedRun = unattended; }

bool isUnattendedRun() { return unattendedRun; }

QAbstractButton* execMessageBox(QMessageBox& box, QAbstractButton* unattendedAnswer)
{
    if (!unattendedRun) {
        box.exec();
        return box.clickedButton();
    }
    // Only the informative text before its first "<p>" is kept, so later paragraphs stay out of
    // the log.
    const QString detail = plainLine(box.informativeText().section("<p>", 0, 0), box.textFormat());
    writeLine(plainLine(box.text(), box.textFormat()) + (detail.isEmpty() ? QString() : ": " + detail));
    // No window opens, so clickedButton would be null; the chosen answer is returned in place of a
    // press.
    return unattendedAnswer ? unattendedAnswer : defaultAnswer(box);
}

void showInformation(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok);
    execMessageBox(box);
}

void showAbout(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    const QIcon icon = box.windowIcon();
    // The window icon at the nearest size up to 64 by 64 becomes the box's picture instead of the
    // information icon.
    box.setIconPixmap(icon.pixmap(icon.actualSize(QSize(64, 64))));
    execMessageBox(box);
}

int execDialog(QDialog& dialog)
{
    if (!unattendedRun)
        return dialog.exec();
    reportUnasked(dialog.windowTitle());
    // Rejected lets callers treat an unattended run exactly like a cancel.
    return QDialog::Rejected;
}

QString askOpenFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    if (!unattendedRun)
        return QFileDialog::getOpenFileName(parent, caption, folder, filter);
    reportUnasked(caption);
    // The standard dialog also returns an empty path on cancel, so callers need no unattended
    // branch.
    return QString();
}

QString askSaveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    if (!unattendedRun)
        return QFileDialog::getSaveFileName(parent, caption, folder, filter);
    reportUnasked(caption);
    return QString();
}
