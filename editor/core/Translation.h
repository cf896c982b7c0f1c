// The editor's translation: the built-in resources hold one, ":/translations/ovbrevinor_ja.qm"
// (Japanese), made from editor/translations/ovbrevinor_ja.ts.
#pragma once

class QCoreApplication;
class QTranslator;

// Loads the translation "ovbrevinor_" + the system locale's name from ":/translations" (for ja_JP
// the translator falls back to "ovbrevinor_ja") and installs it in the application whether or not
// it loaded. Returns the translator, a child of the application; it is empty when the locale has
// no translation.
QTranslator* installTranslation(QCoreApplication& app);
