// The editor's translation installed for a test's scope.
#pragma once

#include <QCoreApplication>
#include <QTranslator>

#include "core/Translation.h"

// While it exists, the application speaks the editor's translation for the test's locale, as the
// editor's main sets it up (the editor's texts and the class library's own): widgets made
// meanwhile take their texts from it.
class ScopedTranslation {
public:
    ScopedTranslation() : translators_(installTranslation(*QCoreApplication::instance())) {}
    ~ScopedTranslation()
    {
        for (QTranslator* translator : {translators_.program, translators_.library}) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
    ScopedTranslation(const ScopedTranslation&) = delete;
    ScopedTranslation& operator=(const ScopedTranslation&) = delete;

    // The editor's own translator.
    QTranslator& translator() { return *translators_.program; }
    // The class library's.
    QTranslator& libraryTranslator() { return *translators_.library; }

private:
    InstalledTranslators translators_;
};
