// The predefined presets as `cmake --install` puts them into the install folder's "Presets":
// each loads as one predefined preset with all 20 values in the controls' ranges, is written
// exactly as the editor writes a preset, and runs through the real engine.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cmath>
#include <map>

#include "parammap/EngineValues.h"
#include "presets/PresetFormat.h"
#include "presets/PresetReader.h"
#include "presets/PresetWriter.h"

namespace {

// Inclusive bounds of one control; a value passes when minimum <= value <= maximum.
struct Range {
    double minimum;
    double maximum;
};

// The ranges of the parameter panel's controls.
const std::map<std::string, Range> kControlRanges{
    {"OMD", {0, 2}},    {"SCS", {0, 1}},  {"BVSZ", {0, 1}},   {"FTBT", {0, 10}}, {"DTK", {0, 2}},
    {"DTBT", {0.2, 5}}, {"DTLG", {0, 1}}, {"DTSM", {0, 0.5}}, {"DTTH", {0, 1}},  {"LB", {-1, 1}},
    {"LK", {0, 4}},     {"SAT", {0, 4}},  {"STBT", {0.2, 5}}, {"DMD", {0, 7}},   {"DINV", {0, 1}},
    {"DK", {0, 5}},     {"DBRV", {0, 1}}, {"DT", {0, 100}},   {"DS", {0, 1}},    {"EFTN", {0, 10}},
};

// The six categories that GoodFor and each AlsoGoodFor entry must come from; the coverage test
// expects all six of them.
const QStringList kCategories{"Nature and Landscape", "People and Animals",     "Architecture and Buildings",
                              "Flowers and Plants",   "Objects and Still Life", "Black and White"};

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // An unreadable file yields empty bytes, which then fail any comparison with real content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The attributes of the "Parameters" element as written in the file.
QMap<QString, QString> parameterAttributes(const QString& path)
{
    QMap<QString, QString> result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        // The attributes of every Parameters element go into one map, so an attribute name that
        // appears twice counts only once.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Parameters"))
            for (const QXmlStreamAttribute& a : xml.attributes())
                result.insert(a.name().toString(), a.value().toString());
    }
    return result;
}

class PredefinedPresets : public testing::Test {
protected:
    // Installs the presets component into a fresh prefix, as an installation does.
    static void SetUpTestSuite()
    {
        // The temporary prefix lives for the whole suite; TearDownTestSuite deletes it, and that
        // removes the installed files as well.
        prefix = new QTemporaryDir;
        QProcess install;
        // The cmake command, the build tree and the install folder come from environment
        // variables.
        install.start(qEnvironmentVariable("OV_CMAKE_COMMAND"), {"--install", qEnvironmentVariable("OV_BUILD_TREE"),
                                                                 "--prefix", prefix->path(), "--component", "presets"});
        // Success needs the process to finish within 60 seconds, exit normally and return 0; the
        // output is kept so SetUp can show it when the install fails.
        installed =
            install.waitForFinished(60000) && install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0;
        installLog = install.readAllStandardOutput() + install.readAllStandardError();
        // Files are taken in name order. counts gets one entry per file and presets gets every
        // preset read, so equal sizes plus counts of 1 mean exactly one preset per file.
        for (const QFileInfo& file : QDir(folder()).entryInfoList({"*.ovp"}, QDir::Files, QDir::Name)) {
            QList<PresetData> read;
            PresetReader reader(read);
            counts.push_back(reader.loadFile(file.filePath()));
            for (PresetData& preset : read)
                presets.push_back(std::move(preset));
        }
    }
    static void TearDownTestSuite()
    {
        delete prefix;
        prefix = nullptr;
        presets.clear();
        counts.clear();
    }
    // The presets folder, given as a path relative to the install prefix.
    static QString folder() { return prefix->filePath(qEnvironmentVariable("OV_PRESETS_INSTALL_DIR")); }

    void SetUp() override
    {
        ASSERT_TRUE(installed) << installLog.toStdString();
        // At least six presets, because the coverage test expects one or more in each of the six
        // categories.
        ASSERT_GE(presets.size(), 6u) << "in " << folder().toStdString();
    }

    static QTemporaryDir* prefix;
    static bool installed;
    static QByteArray installLog;
    static std::vector<int> counts;
    static std::vector<PresetData> presets;
};

QTemporaryDir* PredefinedPresets::prefix = nullptr;
bool PredefinedPresets::installed = false;
QByteArray PredefinedPresets::installLog;
std::vector<int> PredefinedPresets::counts;
std::vector<PresetData> PredefinedPresets::presets;

TEST_F(PredefinedPresets, EachFileHoldsOnePredefinedPresetWithEveryValueInRange)
{
    // A letter first, then up to 30 letters, digits, underscores or blanks, for a total of 31
    // characters at most.
    const QRegularExpression namePattern(QStringLiteral("^[A-Za-z][A-Za-z0-9_ ]{0,30}$"));
    for (int count : counts)
        EXPECT_EQ(count, 1);
    ASSERT_EQ(counts.size(), presets.size());
    QSet<QString> seenNames;
    for (const PresetData& preset : presets) {
        SCOPED_TRACE(preset.filePath.toStdString());
        EXPECT_FALSE(preset.modifiable);
        EXPECT_TRUE(namePattern.match(preset.name).hasMatch()) << preset.name.toStdString();
        EXPECT_FALSE(seenNames.contains(preset.name));
        seenNames.insert(preset.name);
        // The file name is the preset name with its blanks turned into underscores, so "My Look"
        // must be stored as My_Look.ovp.
        EXPECT_EQ(QFileInfo(preset.filePath).fileName(), QString(preset.name).replace(' ', '_') + ".ovp");
        EXPECT_FALSE(preset.description.isEmpty());
        EXPECT_TRUE(kCategories.contains(preset.goodFor)) << preset.goodFor.toStdString();
        if (!preset.alsoGoodFor.isEmpty()) {
            // AlsoGoodFor is a list joined by a comma and a blank; each entry must be a known
            // category other than GoodFor.
            for (const QString& also : preset.alsoGoodFor.split(QStringLiteral(", "))) {
                EXPECT_TRUE(kCategories.contains(also)) << also.toStdString();
                EXPECT_NE(also, preset.goodFor);
            }
        }

        const QMap<QString, QString> attributes = parameterAttributes(preset.filePath);
        // Exactly the 20 parameter attributes and no others; kPresetParamAttributes gives their
        // names in table order.
        EXPECT_EQ(attributes.size(), int(ov::kParamCount));
        for (std::size_t i = 0; i < ov::kParamCount; ++i) {
            const ov::ParamDef& entry = ov::kParamTable[i];
            SCOPED_TRACE(entry.code);
            EXPECT_TRUE(attributes.contains(QLatin1String(ov::kPresetParamAttributes[i])));
            // paramValue returns int and real parameters alike as a double, so one range check
            // serves both kinds.
            const double value = ov::paramValue(preset.params, entry);
            const Range range = kControlRanges.at(entry.code);
            EXPECT_TRUE(std::isfinite(value));
            EXPECT_GE(value, range.minimum);
            EXPECT_LE(value, range.maximum);
        }
        EXPECT_GT(preset.params.DTBT, 0.0);
        EXPECT_GT(preset.params.STBT, 0.0);
    }
}

// Written by the editor's own writer, each file would differ only in "Mod".
TEST_F(PredefinedPresets, AreWrittenExactlyAsTheEditorWritesAPreset)
{
    QTemporaryDir dir;
    for (const PresetData& preset : presets) {
        SCOPED_TRACE(preset.filePath.toStdString());
        const QString path = dir.filePath(QStringLiteral("rewritten.ovp"));
        ASSERT_TRUE(PresetWriter().writeFile(path, preset));
        QByteArray expected = fileBytes(path);
        // The writer writes Mod="1". Exactly one such text must exist so that the swap to Mod="0",
        // the flag of a predefined preset, is unambiguous.
        ASSERT_EQ(expected.count(" Mod=\"1\" "), 1);
        expected.replace(" Mod=\"1\" ", " Mod=\"0\" ");
        EXPECT_EQ(fileBytes(preset.filePath), expected);
    }
}

TEST_F(PredefinedPresets, CoverTheColourSpacesModesEdgesAndCategories)
{
    QSet<int> colourSpaces, modes;
    bool monoEdges = false, colourEdges = false;
    QSet<QString> categories;
    for (const PresetData& preset : presets) {
        colourSpaces.insert(preset.params.SCS);
        modes.insert(preset.params.OMD);
        // Mode 1 shows only the base image, so its edge settings count toward neither edge kind.
        const bool edgesShown = preset.params.OMD != 1;
        // Edge types of 4 and above are counted as mono edges, and those below 4 as colour edges.
        monoEdges |= edgesShown && preset.params.DMD >= 4;
        colourEdges |= edgesShown && preset.params.DMD < 4;
        categories.insert(preset.goodFor);
    }
    EXPECT_EQ(colourSpaces, QSet<int>({0, 1}));
    EXPECT_EQ(modes, QSet<int>({0, 1, 2}));
    EXPECT_TRUE(monoEdges);
    EXPECT_TRUE(colourEdges);
    EXPECT_EQ(categories, QSet<QString>(kCategories.begin(), kCategories.end()));
}

// A synthetic picture with smooth areas, edges and texture, in host rows.
std::vector<uint8_t> syntheticImage(int type, int width, int height, int rowBytes)
{
    // Rows of rowBytes each, with 64 spare bytes after the last row. Everything starts zeroed, so
    // the bytes past each row's pixels are defined.
    std::vector<uint8_t> rows(std::size_t(rowBytes) * height + 64, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // A red ramp from 0 at the left to 255 at the right; the division needs a width of at
            // least 2.
            const int r = x * 255 / (width - 1);
            // A green checkerboard of 6-pixel squares, alternating 200 and 40.
            const int g = (x / 6 + y / 6) % 2 ? 200 : 40;
            // Blue is 230 inside a disc of radius 10 around the centre. Elsewhere it forms stripes
            // of y * 7 mod 256; for example, y = 40 gives 280 mod 256 = 24.
            const int b =
                (x - width / 2) * (x - width / 2) + (y - height / 2) * (y - height / 2) < 100 ? 230 : y * 7 % 256;
            const int rgb[3] = {r, g, b};
            for (int c = 0; c < 3; ++c) {
                if (type == PS_RGB8)
                    rows[std::size_t(y) * rowBytes + x * 3 + c] = uint8_t(rgb[c]);
                else
                    reinterpret_cast<uint16_t*>(&rows[std::size_t(y) * rowBytes])[x * 3 + c] =
                        uint16_t(rgb[c] * 32768 / 255);
            }
        }
    }
    return rows;
}

TEST_F(PredefinedPresets, RunThroughTheEngine)
{
    // The engine library is loaded at run time from the binaries folder, and its export is then
    // resolved by name.
    QLibrary engine(qEnvironmentVariable("OV_BIN_DIR") + QStringLiteral("/ovibrevinor30"));
    ASSERT_TRUE(engine.load()) << engine.errorString().toStdString();
    const auto filter = reinterpret_cast<OvBrevinorRGB2Func>(engine.resolve("ovBrevinorRGB2"));
    ASSERT_NE(filter, nullptr);

    constexpr int kWidth = 48, kHeight = 36;
    for (const int type : {int(PS_RGB8), int(PS_RGB16)}) {
        // The row size is rounded up to a multiple of 16. The 48 * 3 = 144 and 48 * 6 = 288 bytes
        // of a row already are multiples, since (144 + 15) / 16 * 16 = 144.
        const int rowBytes = (kWidth * (type == PS_RGB8 ? 3 : 6) + 15) / 16 * 16;
        std::vector<uint8_t> source = syntheticImage(type, kWidth, kHeight, rowBytes);
        QSet<QByteArray> results;
        for (const PresetData& preset : presets) {
            SCOPED_TRACE(preset.name.toStdString() + (type == PS_RGB8 ? " 8-bit" : " 16-bit"));
            // The output buffer has the source's size, padding included, and is zeroed so that
            // bytes the filter leaves alone compare equal across presets.
            std::vector<uint8_t> result(source.size(), 0);
            PSFilterJob job{};
            job.type = type;
            job.src = source.data();
            job.srcRowBytes = rowBytes;
            job.dst = result.data();
            job.dstRowBytes = rowBytes;
            job.width = kWidth;
            job.height = kHeight;
            job.dec = 1;
            // The size argument is the larger side, 48, and the export must return 1.
            EXPECT_EQ(callFilterExport(filter, &job, mapParams(preset.params, std::max(kWidth, kHeight))), 1);
            // Whole output buffers go into a set, so two presets with identical results would
            // count only once.
            results.insert(QByteArray(reinterpret_cast<const char*>(result.data()), int(result.size())));
        }
        // Every preset has a look of its own.
        EXPECT_EQ(results.size(), int(presets.size()));
    }
}

}  // namespace
