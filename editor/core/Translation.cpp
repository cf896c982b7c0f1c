#include "core/Translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// The class library's translation of the locale: its base texts, or the catalogue that includes
// them.
void loadLibraryTranslation(QTranslator& translator, const QString& locale)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator.load(QStringLiteral("qtbase_") + locale, folder))
        (void)translator.load(QStringLiteral("qt_") + locale, folder);
}

}  // namespace

InstalledTranslators installTranslation(QCoreApplication& app)
{
    const QString locale = QLocale::system().name();
    auto* library = new QTranslator(&app);
    loadLibraryTranslation(*library, locale);
    QCoreApplication::installTranslator(library);
    // Installed last, so that the editor's own texts win.
    auto* program = new QTranslator(&app);
    (void)program->load(QStringLiteral("ovbrevinor_") + locale, QStringLiteral(":/translations"));
    QCoreApplication::installTranslator(program);
    return {library, program};
}
