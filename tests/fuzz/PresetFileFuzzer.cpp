// The preset reader on fuzzed ".ovp" files of all three format generations. For every file:
//   - the count loadFile returns is the number of presets delivered, each naming the file read,
//     and a refused file delivers none;
//   - every real parameter read is finite (what cannot be read takes its default);
//   - a preset read, written by the editor's writer and read again is one preset with the same
//     texts and numbers, marked as a user preset, and writing that gives the same file again.
#include <QFile>
#include <QList>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "FuzzCheck.h"
#include "FuzzTempFolder.h"
#include "ovbridge/ParamsTable.h"
#include "presets/PresetReader.h"
#include "presets/PresetWriter.h"

namespace {

// Presets per file written back, to keep each run cheap.
constexpr int kPresetsWritten = 4;

const ov::FuzzTempFolder& folder()
{
    static const ov::FuzzTempFolder instance("ovfuzz-preset");
    return instance;
}

QString pathOf(const char* name) { return QString::fromStdString(folder().file(name).string()); }

QByteArray contents(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

void checkParams(const piParam& params)
{
    for (const ov::ParamDef& entry : ov::kParamTable)
        if (!entry.isInt())
            OV_FUZZ_CHECK(std::isfinite(params.*entry.realField));
}

bool sameTexts(const PresetData& a, const PresetData& b)
{
    return a.name == b.name && a.author == b.author && a.authorId == b.authorId && a.webUrl == b.webUrl &&
           a.description == b.description && a.seqNum == b.seqNum && a.creationDate == b.creationDate &&
           a.goodFor == b.goodFor && a.alsoGoodFor == b.alsoGoodFor && a.myRating == b.myRating &&
           a.sharedRating == b.sharedRating && a.category == b.category;
}

QList<PresetData> readFile(const QString& path, bool& refused)
{
    QList<PresetData> presets;
    PresetReader reader(presets, QString::fromLatin1(ov::kPresetRootName),
                        [&refused](const QString&) { refused = true; });
    const int count = reader.loadFile(path);
    OV_FUZZ_CHECK(count == presets.size());
    if (refused)
        OV_FUZZ_CHECK(count == 0);
    for (const PresetData& preset : presets) {
        OV_FUZZ_CHECK(preset.filePath == path);
        checkParams(preset.params);
    }
    return presets;
}

void checkWrittenBack(const PresetData& preset)
{
    const QString first = pathOf("first.ovp");
    const QString second = pathOf("second.ovp");
    PresetWriter writer;
    if (!writer.writeFile(first, preset))
        return;  // a text XML cannot hold
    bool refused = false;
    const QList<PresetData> again = readFile(first, refused);
    OV_FUZZ_CHECK(!refused);
    OV_FUZZ_CHECK(again.size() == 1);
    OV_FUZZ_CHECK(sameTexts(again[0], preset));
    OV_FUZZ_CHECK(again[0].modifiable);
    OV_FUZZ_CHECK(again[0].thumbUrl.isEmpty());
    OV_FUZZ_CHECK(writer.writeFile(second, again[0]));
    OV_FUZZ_CHECK(contents(second) == contents(first));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString input = pathOf("input.ovp");
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    bool refused = false;
    const QList<PresetData> presets = readFile(input, refused);
    for (int i = 0; i < presets.size() && i < kPresetsWritten; ++i)
        checkWrittenBack(presets[i]);
    return 0;
}
