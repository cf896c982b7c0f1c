/*
 * Serializes one preset as a nested XML document through QSaveFile. writeFile opens the save file
 * and wraps fixed outer elements around what writePreset writes: the version element, the preset
 * element and its Parameters element. It then checks the device error, the stream error and the
 * commit, in that order. On either of the first two it cancels the save, so the target file is
 * left untouched.
 */
#include "presets/PresetWriter.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include "presets/PresetElementName.h"
#include "presets/PresetErrorLine.h"
#include "presets/PresetFormat.h"
#include "presets/PresetValues.h"

namespace {

void writePreset(QXmlStreamWriter& xml, const PresetData& preset)
{
    xml.writeStartElement(QString::fromLatin1(ov::kPresetRootName));
    // The reader takes the first character of this text as the format major, so it must start with
    // a digit of 3 or above for the Parameters branch to be read back.
    xml.writeAttribute(QStringLiteral("Version"), ov::presetVersionText());

    // A format-3 reader ignores this element name and takes NAME instead, so the NAME attribute
    // carries the exact text.
    xml.writeStartElement(ov::presetElementName(preset.name));
    xml.writeAttribute(QStringLiteral("NAME"), preset.name);
    xml.writeAttribute(QStringLiteral("AUTHOR"), preset.author);
    xml.writeAttribute(QStringLiteral("AuthorID"), preset.authorId);
    xml.writeAttribute(QStringLiteral("WEBURL"), preset.webUrl);
    xml.writeAttribute(QStringLiteral("DESCRIPTION"), preset.description);
    xml.writeAttribute(QStringLiteral("SEQNUM"), QString::number(preset.seqNum));
    xml.writeAttribute(QStringLiteral("Mod"), QStringLiteral("1"));
    xml.writeAttribute(QStringLiteral("THUMBURL"), QString());
    xml.writeAttribute(QStringLiteral("CreationDate"), preset.creationDate);
    xml.writeAttribute(QStringLiteral("GoodFor"), preset.goodFor);
    xml.writeAttribute(QStringLiteral("AlsoGoodFor"), preset.alsoGoodFor);
    xml.writeAttribute(QStringLiteral("MyRating"), QString::number(preset.myRating));
    xml.writeAttribute(QStringLiteral("SharedRating"), QString::number(preset.sharedRating));
    xml.writeAttribute(QStringLiteral("CATEGORY"), preset.category);

    // writeEmptyElement leaves the element open for attributes until the next write, so the loop's
    // attributes land on Parameters and the next end element closes the preset.
    xml.writeEmptyElement(QStringLiteral("Parameters"));
    for (std::size_t i = 0; i < ov::kParamCount; ++i)
        xml.writeAttribute(QString::fromLatin1(ov::kPresetParamAttributes[i]),
                           ov::presetParamText(preset.params, ov::kParamTable[i]));

    xml.writeEndElement();  // the preset
    xml.writeEndElement();  // the version element
}

void writeFailureLine(const QString& path, const QString& cause)
{
    ov::writePresetErrorLine(QStringLiteral("Error: Cannot write file ") + path + QStringLiteral(": ") + cause);
}

}  // namespace

bool PresetWriter::writeFile(const QString& path, const PresetData& preset)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        writeFailureLine(path, file.errorString());
        return false;
    }
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("root"));
    xml.writeStartElement(QStringLiteral("OrvelWorks"));
    writePreset(xml, preset);
    // writeEndDocument closes every element still open, so the outer elements need no explicit
    // end.
    xml.writeEndDocument();

    if (file.error() != QFileDevice::NoError) {
        writeFailureLine(path, file.errorString());
        file.cancelWriting();
        return false;
    }
    // The stream writer drops characters that XML cannot hold and only sets its error.
    if (xml.hasError()) {
        writeFailureLine(
            path, QCoreApplication::translate("PresetWriter", "the preset holds a character that XML cannot hold"));
        file.cancelWriting();
        return false;
    }
    // Commit can still fail when the temporary file is moved over the target; the old file then
    // remains.
    if (!file.commit()) {
        writeFailureLine(path, file.errorString());
        return false;
    }
    return true;
}
