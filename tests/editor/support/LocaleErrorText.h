// The C library's text for an error number in a named locale, as a program running in that locale
// reads it from strerror (the messages come with the locale: Debian's libc-l10n).
#pragma once

#include <locale.h>
#include <string.h>

#include <string>

// The text, or a line saying that the locale is not installed (which no strerror gives).
inline std::string strerrorIn(const char* localeName, int error)
{
    const locale_t locale = ::newlocale(LC_ALL_MASK, localeName, locale_t(nullptr));
    if (!locale)
        return std::string(localeName) + " is not installed (Debian package locales-all)";
    const std::string text = ::strerror_l(error, locale);
    ::freelocale(locale);
    return text;
}
