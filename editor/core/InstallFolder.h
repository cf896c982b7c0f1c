// The install folder: the default value of the registry key
// HKEY_LOCAL_MACHINE "SOFTWARE\Wow6432Node\Orvel Works\Orvel Brevinor 3\InstallPath". Callers
// append file names to it directly ("Presets", "Docs/UsersGuide.pdf").
#pragma once

#include <QString>

// The folder as a prefix: backslashes turned into slashes and, unless empty, ending in "/" (a
// value without the final separator gets one, so that appended names land inside the folder).
QString asInstallFolder(QString value);

// The install folder read from the registry, as asInstallFolder gives it. found (when given)
// tells whether the key could be opened; without the key the folder is empty, as it is for a key
// without a default value.
QString installFolder(bool* found = nullptr);
