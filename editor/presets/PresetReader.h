// Reads the presets of one ".ovp" file, of any of the three format generations.
//
// Only start elements matter. The version element is the first whose name begins with the root
// name ("OrvelBrevinor"); the first character of its "Version" attribute is the format major.
// Every start element after it, at any depth, is one preset, except the "Parameters" element that
// a format-3 preset reads itself:
// - format 3 (major 3 and above): the preset's texts and numbers from its attributes ("NAME",
//   "AUTHOR", ... "AlsoGoodFor", "CATEGORY"; the element's own name is not used), then its
//   parameters from the attributes of a "Parameters" element met before the first end element,
//   stored times 1000. Elements after that end element are presets of their own;
// - formats 2 and 1: the name is the element's name with "_" read as a blank; "AUTHOR",
//   "DESCRIPTION", "Mod" and the parameters under their codes ("OMD", ... "EFTN") are attributes
//   of the preset element, stored times 1000 (format 2) or as they are (format 1).
// A parameter that is missing, empty, unparsable or not finite takes its default.
//
// File errors are single lines on standard error: "Error: Cannot read file <path>: <cause>" and
// "Error: Failed to parse file <path>: <cause>". A file whose major is below 1 (or that has no
// "Version") is refused: the refusal notice is given the message and the file yields nothing.
#pragma once

#include <QList>
#include <QString>

#include <functional>

#include "presets/PresetData.h"
#include "presets/PresetFormat.h"

class QXmlStreamReader;

class PresetReader {
public:
    // Receives each preset read, in document order, with filePath set to the file read.
    using Sink = std::function<void(PresetData&&)>;
    // Shows the refusal message (a modal box in the editor).
    using RefusalNotice = std::function<void(const QString& message)>;

    explicit PresetReader(Sink sink, QString rootName = QString::fromLatin1(ov::kPresetRootName),
                          RefusalNotice refused = {});
    // Appends the presets read to presets.
    explicit PresetReader(QList<PresetData>& presets, QString rootName = QString::fromLatin1(ov::kPresetRootName),
                          RefusalNotice refused = {});

    // Returns the number of presets read from the file: 0 when it cannot be opened, is refused or
    // holds no version element. Presets read before an XML error are delivered and counted.
    int loadFile(const QString& path);

    // "<p>Cannot import preset. \nThe preset format is not compatible with the plug-in." (translated).
    static QString refusedFormatMessage();

private:
    int readPresets(QXmlStreamReader& xml, int major, const QString& path);
    void readParameters(QXmlStreamReader& xml, PresetData& preset);

    Sink sink_;
    QString rootName_;
    RefusalNotice refused_;
};
