/*
 * Turns a preset name into an XML element name one code point at a time. A character is kept when
 * both the XML 1.0 name tables and a trial parse by Qt's reader allow it; otherwise it becomes
 * "_". For example, "3D Look" gives "_3D_Look".
 */
#include "presets/PresetElementName.h"

#include <QStringView>
#include <QXmlStreamReader>

namespace ov {

namespace {

// The name start characters of XML 1.0 (fifth edition), without ":".
bool isXmlNameStartChar(char32_t c)
{
    return (c >= U'A' && c <= U'Z') || c == U'_' || (c >= U'a' && c <= U'z') || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool isXmlNameChar(char32_t c)
{
    return isXmlNameStartChar(c) || c == U'-' || c == U'.' || (c >= U'0' && c <= U'9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// Qt's reader follows the older, narrower tables of XML names: ask it.
bool qtReadsAsElementName(const QString& elementName)
{
    // Parses "<name/>" as a whole document, and any parse error counts as Qt rejecting the name.
    QXmlStreamReader reader(QLatin1Char('<') + elementName + QLatin1String("/>"));
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

bool allowedFirst(char32_t c) { return isXmlNameStartChar(c) && qtReadsAsElementName(QString::fromUcs4(&c, 1)); }

bool allowedAfterFirst(char32_t c)
{
    // A following character is tried after "_", which may begin a name, so only the character
    // itself decides.
    return isXmlNameChar(c) && qtReadsAsElementName(QLatin1Char('_') + QString::fromUcs4(&c, 1));
}

}  // namespace

QString presetElementName(const QString& name)
{
    // Code points; a lone surrogate arrives as one that no rule allows.
    const QList<uint> codePoints = name.toUcs4();
    if (codePoints.isEmpty())
        return QStringLiteral("_");
    QString result;
    // A first character that may follow but not begin a name, such as "3", is kept behind an added
    // "_".
    if (!allowedFirst(codePoints.front()) && allowedAfterFirst(codePoints.front()))
        result += QLatin1Char('_');
    for (qsizetype i = 0; i < codePoints.size(); ++i) {
        const char32_t c = codePoints[i];
        const bool allowed = i == 0 ? allowedFirst(c) || allowedAfterFirst(c) : allowedAfterFirst(c);
        result += allowed ? QString::fromUcs4(&c, 1) : QStringLiteral("_");
    }
    return result;
}

}  // namespace ov
