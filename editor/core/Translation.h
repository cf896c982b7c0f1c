// The editor's translation: the built-in resources hold one, ":/translations/ovbrevinor_ja.qm"
// (Japanese), made from editor/translations/ovbrevinor_ja.ts. The class library's own texts (the
// standard buttons, "What's This?", the file dialogs) come from the library's translation of the
// same language, qtbase_<language>.qm in the library's translations folder (Debian package
// qt6-translations-l10n).
#pragma once

class QCoreApplication;
class QTranslator;

// The two translators, children of the application.
struct InstalledTranslators {
    QTranslator* library;  // the class library's own texts
    QTranslator* program;  // the editor's texts, searched first
};

// Loads the translation "ovbrevinor_" + the system locale's name from ":/translations" (for ja_JP
// the translator falls back to "ovbrevinor_ja") and the library's "qtbase_" (or "qt_") + the same
// name from the library's translations folder, and installs both in the application whether or
// not they loaded. A locale without a translation leaves a translator empty.
InstalledTranslators installTranslation(QCoreApplication& app);
