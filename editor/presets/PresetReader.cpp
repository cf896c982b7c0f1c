/*
 * Reads ".ovp" preset files. loadFile finds the version element, whose name begins with the given
 * root name, and takes the major format number from its "Version" attribute. readPresets then
 * turns every later start element into a PresetData handed to the sink. Format 3 keeps the texts
 * in attributes and the parameters in a "Parameters" child, while older formats take the name from
 * the element's name and the parameters from its attributes.
 */
#include "presets/PresetReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QXmlStreamReader>

#include "presets/PresetErrorLine.h"
#include "presets/PresetValues.h"

namespace {

QString attribute(const QXmlStreamAttributes& attributes, const char* name)
{
    return attributes.value(QLatin1String(name)).toString();
}

void readFormat3Info(const QXmlStreamAttributes& a, PresetData& preset)
{
    preset.name = attribute(a, "NAME");
    preset.author = attribute(a, "AUTHOR");
    preset.description = attribute(a, "DESCRIPTION");
    preset.modifiable = ov::presetModifiable(attribute(a, "Mod"));
    preset.authorId = attribute(a, "AuthorID");
    preset.webUrl = attribute(a, "WEBURL");
    preset.seqNum = ov::presetInteger(attribute(a, "SEQNUM"));
    preset.thumbUrl = attribute(a, "THUMBURL");
    preset.creationDate = attribute(a, "CreationDate");
    preset.goodFor = attribute(a, "GoodFor");
    // Read as well, so that a preset exported again keeps its further categories.
    preset.alsoGoodFor = attribute(a, "AlsoGoodFor");
    preset.myRating = ov::presetInteger(attribute(a, "MyRating"));
    preset.sharedRating = ov::presetInteger(attribute(a, "SharedRating"));
    preset.category = attribute(a, "CATEGORY");
}

// An element named "My_Look" gives the name "My Look". Format 2 stores parameters thousandfold,
// and format 1 stores them as they are.
void readOlderFormat(const QXmlStreamReader& xml, int major, PresetData& preset)
{
    const QXmlStreamAttributes a = xml.attributes();
    preset.name = xml.name().toString().replace(QLatin1Char('_'), QLatin1Char(' '));
    preset.author = attribute(a, "AUTHOR");
    preset.description = attribute(a, "DESCRIPTION");
    preset.modifiable = ov::presetModifiable(attribute(a, "Mod"));
    const ov::PresetScale scale = major == 2 ? ov::PresetScale::Thousandfold : ov::PresetScale::AsIs;
    for (const ov::ParamDef& entry : ov::kParamTable)
        ov::readPresetParam(attribute(a, entry.code), entry, scale, preset.params);
}

}  // namespace

PresetReader::PresetReader(Sink sink, QString rootName, RefusalNotice refused)
    : sink_(std::move(sink)), rootName_(std::move(rootName)), refused_(std::move(refused))
{}

// The lambda keeps a reference to presets, so presets must outlive the reader.
PresetReader::PresetReader(QList<PresetData>& presets, QString rootName, RefusalNotice refused)
    : PresetReader([&presets](PresetData&& preset) { presets.append(std::move(preset)); }, std::move(rootName),
                   std::move(refused))
{}

QString PresetReader::refusedFormatMessage()
{
    return QCoreApplication::translate(
        "PresetReader", "<p>Cannot import preset. \nThe preset format is not compatible with the plug-in.");
}

int PresetReader::loadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ov::writePresetErrorLine(QStringLiteral("Error: Cannot read file ") + path + QStringLiteral(": ") +
                                 file.errorString());
        return 0;
    }
    QXmlStreamReader xml(&file);
    bool versionFound = false;
    // The loop stops on the version element, so the attributes read below are its own.
    while (!versionFound && !xml.atEnd()) {
        versionFound =
            xml.readNext() == QXmlStreamReader::StartElement && xml.name().startsWith(rootName_, Qt::CaseSensitive);
    }
    int count = 0;
    if (versionFound) {
        const int major = ov::presetFormatMajor(xml.attributes().value(QLatin1String("Version")).toString());
        // On refusal nothing is read, even when a sink is set, and 0 is returned.
        if (major < 1) {
            if (refused_)
                refused_(refusedFormatMessage());
            return 0;
        }
        count = readPresets(xml, major, path);
    }
    // Errors are reported after reading, and count still includes presets passed to the sink
    // before the error.
    if (xml.hasError())
        ov::writePresetErrorLine(QStringLiteral("Error: Failed to parse file ") + path + QStringLiteral(": ") +
                                 xml.errorString());
    if (file.error() != QFileDevice::NoError)
        ov::writePresetErrorLine(QStringLiteral("Error: Cannot read file ") + path + QStringLiteral(": ") +
                                 file.errorString());
    return count;
}

// Returns how many presets were read, whether or not a sink takes them.
int PresetReader::readPresets(QXmlStreamReader& xml, int major, const QString& path)
{
    int count = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        PresetData preset;
        // Each preset starts from ov::defaultParams() rather than from PresetData's own params.
        preset.params = ov::defaultParams();
        if (major >= 3) {
            readFormat3Info(xml.attributes(), preset);
            readParameters(xml, preset);
        } else {
            readOlderFormat(xml, major, preset);
        }
        preset.filePath = path;
        if (sink_)
            sink_(std::move(preset));
        ++count;
    }
    return count;
}

void PresetReader::readParameters(QXmlStreamReader& xml, PresetData& preset)
{
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement)
            return;
        // Only a "Parameters" start element is read. The method returns at the first end element,
        // which for a preset with one Parameters child is that child's end. The preset's own end
        // is left to readPresets, which skips it.
        if (token != QXmlStreamReader::StartElement || xml.name() != QLatin1String("Parameters"))
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        // The attribute names follow kParamTable's order, so index i pairs a name with its table
        // entry. Format 3 values are always read as thousandfold.
        for (std::size_t i = 0; i < ov::kParamCount; ++i)
            ov::readPresetParam(attribute(a, ov::kPresetParamAttributes[i]), ov::kParamTable[i],
                                ov::PresetScale::Thousandfold, preset.params);
    }
}
