/*
 * Reads the install path from the registry key's default value and turns it into a prefix for
 * appended file names.
 */
#include "core/InstallFolder.h"

#include "ovbridge/Registry.h"
#include "ovbridge/RegistryKeys.h"

QString asInstallFolder(QString value)
{
    value.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!value.isEmpty() && !value.endsWith(QLatin1Char('/')))
        value += QLatin1Char('/');
    return value;
}

QString installFolder(bool* found)
{
    CRegistry registry(0);
    const bool opened = registry.Open(ov::kInstallPathKey, HKEY_LOCAL_MACHINE, KEY_QUERY_VALUE, false);
    if (found)
        *found = opened;
    if (!opened)
        return {};
    // A missing default value gives null, read as an empty string, so the folder comes out empty.
    const char* text = registry[ov::kDefaultValue].GetText();
    return asInstallFolder(QString::fromUtf8(text ? text : ""));
}
