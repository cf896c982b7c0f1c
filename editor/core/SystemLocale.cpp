/*
 * Compares the full locale name, so only the Japanese language with Japan as country matches.
 */
#include "core/SystemLocale.h"

#include <QLocale>

bool isJapaneseLocale() { return QLocale::system().name() == QLatin1String("ja_JP"); }
