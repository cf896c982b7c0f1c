// The update description: an XML document whose root "OrvelBrevinor" holds, in this order and
// only in these positions, the elements "version", "link" (the installer's address in the
// attribute "win_setup", its SHA-256 digest in the optional attribute "sha256") and "notes".
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "core/EditorVersion.h"

// The version of this editor, compared with the description's.
inline constexpr const char* kCurrentVersion = ov::kEditorVersion;

struct UpdateDescription {
    QString version;                // trimmed
    QString installerUrl;           // empty when there is no "link" or no "win_setup"
    std::optional<QString> sha256;  // the attribute's text when "link" has one
    QString notes;
};

struct ParsedUpdateDescription {
    enum class Outcome { Valid, NotXml, WrongRoot, NoVersion };
    Outcome outcome = Outcome::NotXml;
    // The root's tag with a blank after each maker's word ("Orvel Brevinor"), for the diagnostic.
    QString productName;
    UpdateDescription description;  // meaningful when Valid
};

ParsedUpdateDescription parseUpdateDescription(const QByteArray& document);

// The line written to the standard error stream for a description of another product.
QString wrongProductLine(const QString& productName);

// Whether the latest version is newer than the current one, comparing the texts character by
// character (so "3.0.10" counts as older than "3.0.2").
bool isNewerVersion(const QString& latest, const QString& current);
