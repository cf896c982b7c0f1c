/*
 * Reads the update description into a ParsedUpdateDescription, whose outcome tells how far the
 * document got, and supplies the diagnostic line and the version test. Parsing goes by position:
 * the root, then its first, second and third child elements are checked by tag, so an element out
 * of place is ignored rather than searched for.
 */
#include "update/UpdateDescription.h"

#include <QDomDocument>
#include <QDomElement>

namespace {

constexpr char kRootName[] = "OrvelBrevinor";

}  // namespace

ParsedUpdateDescription parseUpdateDescription(const QByteArray& document)
{
    ParsedUpdateDescription parsed;
    QDomDocument dom;
    // A document that is not XML keeps the default outcome NotXml and an empty productName.
    if (!dom.setContent(document))
        return parsed;

    const QDomElement root = dom.documentElement();
    // Set before the root check, so a wrong root still names its product; "OrvelBrevinor" becomes
    // "Orvel Brevinor".
    parsed.productName = root.tagName().replace(QStringLiteral("Orvel"), QStringLiteral("Orvel "));
    if (root.tagName() != kRootName) {
        parsed.outcome = ParsedUpdateDescription::Outcome::WrongRoot;
        return parsed;
    }

    const QDomElement version = root.firstChildElement();
    if (version.isNull() || version.tagName() != QStringLiteral("version")) {
        parsed.outcome = ParsedUpdateDescription::Outcome::NoVersion;
        return parsed;
    }
    UpdateDescription& description = parsed.description;
    description.version = version.text().trimmed();

    // The second child counts only as "link", the third only as "notes".
    const QDomElement second = version.nextSiblingElement();
    if (second.tagName() == QStringLiteral("link")) {
        description.installerUrl = second.attribute(QStringLiteral("win_setup")).trimmed();
        if (second.hasAttribute(QStringLiteral("sha256")))
            description.sha256 = second.attribute(QStringLiteral("sha256")).trimmed();
    }
    // A null second element has no siblings, so the third stays null and its empty tag matches
    // nothing.
    const QDomElement third = second.isNull() ? QDomElement() : second.nextSiblingElement();
    if (third.tagName() == QStringLiteral("notes"))
        description.notes = third.text();

    // Valid even without link or notes; installerUrl then stays empty and sha256 unset.
    parsed.outcome = ParsedUpdateDescription::Outcome::Valid;
    return parsed;
}

QString wrongProductLine(const QString& productName)
{
    return productName + " is Not a " + kRootName + "update file, \n";
}

bool isNewerVersion(const QString& latest, const QString& current)
{
    return QString::compare(latest, current, Qt::CaseSensitive) > 0;
}
