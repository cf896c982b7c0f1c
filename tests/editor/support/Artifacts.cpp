// Writes window screenshots into the artifacts folder.
#include "support/Artifacts.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

#include "support/TestLocale.h"

QString saveScreenshot(QWidget& widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("OV_ARTIFACTS_DIR");
    // No folder set, or one that mkpath cannot create, means nothing is written and the caller
    // gets an empty string.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    // An empty locale run is named C, so the name "main" gives main_C.png.
    const QString run = testLocaleRun().isEmpty() ? QStringLiteral("C") : testLocaleRun();
    const QString file = QDir(folder).filePath(name + QLatin1Char('_') + run + QStringLiteral(".png"));
    return widget.grab().save(file) ? file : QString();
}
