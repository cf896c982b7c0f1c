// Hands a file or a web address to the desktop's default program (the user's guide, the web
// links). Where no program takes it (no launcher on the system, none for its kind), the user is
// told in a box that names the file or the address, rather than seeing nothing happen.
#pragma once

#include <QString>
#include <QUrl>

// Opens url with the desktop's default program; false, after the box, when nothing opened it.
bool openOnDesktop(const QUrl& url);

// The box's text for an address that could not be opened: a local file by its path, any other
// address as it is written.
QString cannotOpenText(const QUrl& url);
