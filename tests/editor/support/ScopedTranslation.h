// The editor's translation installed for a test's scope.
#pragma once

#include <QCoreApplication>
#include <QTranslator>

#include "core/Translation.h"

// While it exists, the application speaks the editor's translation for the test's locale, as the
// editor's main sets it up: widgets made meanwhile take their texts from it.
class ScopedTranslation {
public:
    ScopedTranslation() : translation_(installTranslation(*QCoreApplication::instance())) {}
    ~ScopedTranslation()
    {
        QCoreApplication::removeTranslator(translation_);
        delete translation_;
    }
    ScopedTranslation(const ScopedTranslation&) = delete;
    ScopedTranslation& operator=(const ScopedTranslation&) = delete;

    QTranslator& translator() { return *translation_; }

private:
    QTranslator* translation_;
};
