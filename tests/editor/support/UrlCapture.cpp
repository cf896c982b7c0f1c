// Catches the addresses the desktop would open.
#include "support/UrlCapture.h"

#include <QDesktopServices>

namespace {
const char* const kSchemes[] = {"http", "https", "file"};
}

UrlCapture::UrlCapture()
{
    for (const char* scheme : kSchemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "openUrl");
}

// The handlers must go before the object does.
UrlCapture::~UrlCapture()
{
    for (const char* scheme : kSchemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}
