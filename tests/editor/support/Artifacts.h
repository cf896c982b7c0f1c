// Screenshots of windows for people to look at (never compared): written to the folder that
// OV_ARTIFACTS_DIR names (build/artifacts/), as "<name>_<locale run>.png".
#pragma once

#include <QString>

class QWidget;

// Grabs the widget and writes it; returns the file written, or an empty string when the folder is
// not set or the file cannot be written.
QString saveScreenshot(QWidget& widget, const QString& name);
