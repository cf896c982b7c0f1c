#include "core/Translation.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

QTranslator* installTranslation(QCoreApplication& app)
{
    auto* translator = new QTranslator(&app);
    (void)translator->load(QStringLiteral("ovbrevinor_") + QLocale::system().name(), QStringLiteral(":/translations"));
    QCoreApplication::installTranslator(translator);
    return translator;
}
