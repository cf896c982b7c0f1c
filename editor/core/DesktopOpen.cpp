/*
 * Asks the desktop's default handler first and shows an information box only when it refuses,
 * naming a local file by its path.
 */
#include "core/DesktopOpen.h"

#include <QCoreApplication>
#include <QDesktopServices>

#include "core/UnattendedBoxes.h"

QString cannotOpenText(const QUrl& url)
{
    const QString name = url.isLocalFile() ? url.toLocalFile() : url.toDisplayString();
    return QCoreApplication::translate("OvDesktop", "Could not open %1: no program to open it was found.").arg(name);
}

bool openOnDesktop(const QUrl& url)
{
    if (QDesktopServices::openUrl(url))
        return true;
    showInformation(QStringLiteral("OrvelBrevinor"), cannotOpenText(url));
    return false;
}
