// The ".ovp" preset file format: writing format 3, reading all three generations, the
// conversions of attribute texts, and the files that are refused, cut off or cannot be written.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "presets/PresetElementName.h"
#include "presets/PresetReader.h"
#include "presets/PresetValues.h"
#include "presets/PresetWriter.h"

namespace {

QString fixture(const char* name)
{
    // Fixtures are read from the source tree, which OV_SOURCE_DIR locates.
    return qEnvironmentVariable("OV_SOURCE_DIR") + QStringLiteral("/tests/editor/presets/fixtures/") +
           QLatin1String(name);
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // An ASSERT inside a void helper returns only from the helper; the calling test goes on and
    // fails later on its own checks.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Reads one file, recording the refusal notices.
struct LoadResult {
    int count = 0;
    QList<PresetData> presets;
    QStringList refusals;
    std::string standardError;
};

LoadResult load(const QString& path)
{
    LoadResult result;
    // The reader appends into result.presets and is given OrvelBrevinor, the element name the test
    // files use under OrvelWorks. Refusal notices go to the callback rather than to stderr.
    PresetReader reader(result.presets, QStringLiteral("OrvelBrevinor"),
                        [&result](const QString& message) { result.refusals.append(message); });
    // Stderr is captured around loadFile alone, so that the error lines it prints can be compared
    // afterwards.
    testing::internal::CaptureStderr();
    result.count = reader.loadFile(path);
    result.standardError = testing::internal::GetCapturedStderr();
    return result;
}

// A preset file of format 3 around one preset element's attributes and its "Parameters" element.
QByteArray format3File(const QByteArray& presetAttributes, const QByteArray& parameterAttributes)
{
    // The preset element is named P with NAME "p", and Version 3.0.2 makes the file format 3.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root><OrvelWorks><OrvelBrevinor Version=\"3.0.2\">"
           "<P NAME=\"p\" " +
           presetAttributes + "><Parameters " + parameterAttributes + "/></P></OrvelBrevinor></OrvelWorks></root>\n";
}

// Compares all 20 parameters exactly, each through its double value.
bool sameParams(const piParam& a, const piParam& b)
{
    for (const ov::ParamDef& entry : ov::kParamTable)
        if (ov::paramValue(a, entry) != ov::paramValue(b, entry))
            return false;
    return true;
}

PresetData defaultsNamed(const QString& name)
{
    PresetData preset;
    preset.name = name;
    preset.params = ov::defaultParams();
    return preset;
}

// ---- Round trip ---------------------------------------------------------------------------

struct RoundTripCase {
    const char* label;
    PresetData preset;
};

std::vector<RoundTripCase> roundTripCases()
{
    std::vector<RoundTripCase> cases;

    // A double blank, which the element name turns into two underscores while the NAME attribute
    // keeps the text as it is.
    PresetData doubleBlank = defaultsNamed(QStringLiteral("My  Look"));
    doubleBlank.creationDate = QStringLiteral("2024-05-01");
    doubleBlank.goodFor = QStringLiteral("Nature and Landscape");
    doubleBlank.myRating = 1;
    doubleBlank.sharedRating = 1;
    doubleBlank.category = QStringLiteral("MyOrvel");
    cases.push_back({"a name with a double blank", doubleBlank});

    PresetData texts = defaultsNamed(QStringLiteral("Texts"));
    texts.description = QStringLiteral("Line one\nline two\twith a tab & <markup> \"quoted\" 'single'\r\n"
                                       "Grüße, 日本語, Ελληνικά, emoji \U0001F600");
    // Leading and trailing blanks must survive in attribute text.
    texts.author = QStringLiteral("  Ängström  ");
    texts.authorId = QStringLiteral("id&1");
    texts.webUrl = QStringLiteral("https://example.org/a?b=1&c=<2>");
    texts.goodFor = QStringLiteral("People and Animals");
    texts.alsoGoodFor = QStringLiteral("Black and White, Flowers and Plants");
    texts.category = QStringLiteral("MyOrvel");
    texts.creationDate = QStringLiteral("2026-12-13");
    texts.seqNum = 42;
    texts.thumbUrl = QStringLiteral("http://thumb.example/t.png");  // never written back
    cases.push_back({"texts with newlines, tabs, markup and non-ASCII", texts});

    PresetData reals = defaultsNamed(QStringLiteral("Reals"));
    reals.params.BVSZ = 1234.5678;
    reals.params.FTBT = 1e-8;
    reals.params.LB = -0.99;
    reals.params.DT = 37.5;
    reals.params.DTK = 12.3456789;
    reals.params.EFTN = -1e-9;
    reals.params.SAT = 0.0;
    reals.params.LK = 1e300;
    cases.push_back({"reals", reals});

    PresetData edges = defaultsNamed(QStringLiteral("Edges"));
    // Written times a thousand, INT32_MAX becomes 2147483647000, which lies beyond int32, so the
    // reader must divide before it narrows.
    edges.params.OMD = std::numeric_limits<std::int32_t>::max();
    edges.params.SCS = std::numeric_limits<std::int32_t>::min();
    edges.params.DMD = std::numeric_limits<std::int32_t>::min();
    edges.params.DINV = std::numeric_limits<std::int32_t>::max();
    edges.seqNum = std::numeric_limits<std::int32_t>::min();
    edges.myRating = std::numeric_limits<std::int32_t>::max();
    edges.sharedRating = -1;
    cases.push_back({"integers at the int32 edges", edges});

    // The name starts with a digit and holds : & < and >, none of which may stand in an element
    // name.
    PresetData odd = defaultsNamed(QStringLiteral("1 odd:name&<x>"));
    odd.modifiable = false;  // written as a user preset all the same
    cases.push_back({"a name that is no XML name", odd});
    return cases;
}

void expectSameRead(const PresetData& written, const PresetData& read)
{
    EXPECT_EQ(read.name, written.name);
    EXPECT_EQ(read.author, written.author);
    EXPECT_EQ(read.authorId, written.authorId);
    EXPECT_EQ(read.webUrl, written.webUrl);
    EXPECT_EQ(read.description, written.description);
    EXPECT_EQ(read.creationDate, written.creationDate);
    EXPECT_EQ(read.goodFor, written.goodFor);
    EXPECT_EQ(read.alsoGoodFor, written.alsoGoodFor);
    EXPECT_EQ(read.category, written.category);
    // THUMBURL is written empty, and every written preset reads back as modifiable.
    EXPECT_EQ(read.thumbUrl, QString());
    EXPECT_TRUE(read.modifiable);
    EXPECT_EQ(read.seqNum, written.seqNum);
    EXPECT_EQ(read.myRating, written.myRating);
    EXPECT_EQ(read.sharedRating, written.sharedRating);
    for (const ov::ParamDef& entry : ov::kParamTable) {
        SCOPED_TRACE(entry.code);
        if (entry.isInt()) {
            EXPECT_EQ(read.params.*entry.intField, written.params.*entry.intField);
        } else {
            const double expected = written.params.*entry.realField;
            // The tolerance is relative because the writer keeps six significant digits. For
            // example, 1234.5678 is written as 1.23457e+06 and reads back as 1234.57, off by about
            // 1.8e-6 of the value; a zero must come back exactly.
            EXPECT_NEAR(read.params.*entry.realField, expected, 5e-6 * std::abs(expected));
        }
    }
}

class PresetRoundTrip : public testing::Test {
protected:
    // Write, read, check, write again: the second file has the same bytes as the first.
    void roundTripAll()
    {
        // Both files live in the fixture's temporary folder, and each case overwrites them.
        for (const RoundTripCase& c : roundTripCases()) {
            SCOPED_TRACE(c.label);
            const QString first = dir.filePath(QStringLiteral("first.ovp"));
            const QString second = dir.filePath(QStringLiteral("second.ovp"));
            ASSERT_TRUE(PresetWriter().writeFile(first, c.preset));
            const LoadResult loaded = load(first);
            ASSERT_EQ(loaded.count, 1) << loaded.standardError;
            EXPECT_EQ(loaded.standardError, "");
            expectSameRead(c.preset, loaded.presets.front());
            EXPECT_EQ(loaded.presets.front().filePath, first);
            // Rewriting the preset that was read back must repeat the first file, since six-digit
            // values read again give the same texts.
            ASSERT_TRUE(PresetWriter().writeFile(second, loaded.presets.front()));
            EXPECT_EQ(fileBytes(second), fileBytes(first));
        }
    }

    QTemporaryDir dir;
};

TEST_F(PresetRoundTrip, WriteReadWriteGivesTheSameBytes) { roundTripAll(); }

TEST_F(PresetRoundTrip, TheGoldenFileIsWhatTheWriterWrites)
{
    const LoadResult golden = load(fixture("f3_golden.ovp"));
    ASSERT_EQ(golden.count, 1);
    const PresetData& preset = golden.presets.front();
    EXPECT_EQ(preset.name, "My  Look");
    EXPECT_EQ(preset.creationDate, "2024-05-01");
    EXPECT_EQ(preset.goodFor, "Nature and Landscape");
    EXPECT_EQ(preset.category, "MyOrvel");
    EXPECT_EQ(preset.myRating, 1);
    EXPECT_TRUE(preset.modifiable);
    EXPECT_TRUE(sameParams(preset.params, ov::defaultParams()));

    const QString path = dir.filePath(QStringLiteral("golden.ovp"));
    ASSERT_TRUE(PresetWriter().writeFile(path, preset));
    // A byte comparison, so indentation, attribute order and number texts are all pinned.
    EXPECT_EQ(fileBytes(path), fileBytes(fixture("f3_golden.ovp")));
}

TEST_F(PresetRoundTrip, CrLfLineEndsAndAByteOrderMarkReadTheSame)
{
    QByteArray bytes = fileBytes(fixture("f3_golden.ovp"));
    // Every LF becomes CRLF, and a UTF-8 byte order mark goes in front.
    bytes.replace("\n", "\r\n");
    bytes.prepend("\xEF\xBB\xBF");
    const QString path = dir.filePath(QStringLiteral("crlf.ovp"));
    writeBytes(path, bytes);
    const LoadResult crlf = load(path);
    const LoadResult golden = load(fixture("f3_golden.ovp"));
    ASSERT_EQ(crlf.count, 1) << crlf.standardError;
    expectSameRead(golden.presets.front(), crlf.presets.front());
}

// Number texts must not follow the locale: a German locale writes "1,5" where the file needs "1.5".
class GermanLocale {
public:
    // Saves Qt's default locale and a copy of the C numeric locale's name. The copy is needed
    // because the string setlocale returns may be overwritten by the next call.
    GermanLocale() : previousQt_(QLocale()), previousC_(std::setlocale(LC_NUMERIC, nullptr))
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // setlocale returns null when de_DE.UTF-8 is not installed, and the test then stops with a
        // hint.
        active_ = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }
    ~GermanLocale()
    {
        // The destructor restores both locales, so later tests run in the previous ones even when
        // an assertion ends this test early.
        std::setlocale(LC_NUMERIC, previousC_.c_str());
        QLocale::setDefault(previousQt_);
    }
    bool cLocaleActive() const { return active_; }

private:
    QLocale previousQt_;
    std::string previousC_;
    bool active_ = false;
};

TEST_F(PresetRoundTrip, AGermanLocaleChangesNoByte)
{
    const QString english = dir.filePath(QStringLiteral("english.ovp"));
    // Index 2 is the "reals" case of roundTripCases.
    const PresetData reals = roundTripCases()[2].preset;
    // Written before the locales change, to give the reference bytes.
    ASSERT_TRUE(PresetWriter().writeFile(english, reals));

    GermanLocale german;
    ASSERT_TRUE(german.cLocaleActive()) << "the locale de_DE.UTF-8 is missing (package locales-all)";
    char decimal[16];
    // Shows that the C locale took effect, because printf now writes a comma.
    std::snprintf(decimal, sizeof decimal, "%.1f", 1.5);
    ASSERT_STREQ(decimal, "1,5");
    ASSERT_EQ(QLocale().toString(1.5), "1,5");

    // Every round trip runs again, this time under the German locales.
    roundTripAll();
    const QString inGerman = dir.filePath(QStringLiteral("german.ovp"));
    ASSERT_TRUE(PresetWriter().writeFile(inGerman, reals));
    EXPECT_EQ(fileBytes(inGerman), fileBytes(english));
    const LoadResult golden = load(fixture("f3_golden.ovp"));
    ASSERT_EQ(golden.count, 1);
    // The golden preset, read and rewritten under the German locales, must keep every byte.
    ASSERT_TRUE(PresetWriter().writeFile(inGerman, golden.presets.front()));
    EXPECT_EQ(fileBytes(inGerman), fileBytes(fixture("f3_golden.ovp")));
}

// ---- The written shape --------------------------------------------------------------------

struct WrittenShape {
    QStringList elements;          // start elements, outermost first
    QStringList presetAttributes;  // of the 4th element, in order
    QStringList parameterAttributes;
    QString version;
};

// Records element names in document order and picks attributes by position: the third start
// element carries Version, the fourth holds the preset attributes, and the fifth holds the
// Parameters. This fits a file with one preset.
WrittenShape writtenShape(const QByteArray& bytes)
{
    WrittenShape shape;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        shape.elements.append(xml.name().toString());
        QStringList names;
        for (const QXmlStreamAttribute& attribute : xml.attributes())
            names.append(attribute.name().toString());
        if (shape.elements.size() == 3)
            shape.version = xml.attributes().value(QLatin1String("Version")).toString();
        if (shape.elements.size() == 4)
            shape.presetAttributes = names;
        if (shape.elements.size() == 5)
            shape.parameterAttributes = names;
    }
    // A parse error would leave the shape incomplete, so it fails the test that called this
    // function.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return shape;
}

TEST(PresetWriter, WritesTheElementsAndAttributesInTheirOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shape.ovp"));
    PresetData preset = defaultsNamed(QStringLiteral("My  Look"));
    // Both fields are set so the file can show that neither is written as given.
    preset.thumbUrl = QStringLiteral("kept out");
    preset.modifiable = false;
    ASSERT_TRUE(PresetWriter().writeFile(path, preset));
    const QByteArray bytes = fileBytes(path);
    // Each nesting level is indented by four blanks, and a newline follows the declaration.
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n    <OrvelWorks>\n"));
    EXPECT_TRUE(bytes.endsWith("</root>\n"));

    const WrittenShape shape = writtenShape(bytes);
    EXPECT_EQ(shape.elements, QStringList({"root", "OrvelWorks", "OrvelBrevinor", "My__Look", "Parameters"}));
    EXPECT_EQ(shape.version, "3.0.2");
    EXPECT_EQ(shape.presetAttributes,
              QStringList({"NAME", "AUTHOR", "AuthorID", "WEBURL", "DESCRIPTION", "SEQNUM", "Mod", "THUMBURL",
                           "CreationDate", "GoodFor", "AlsoGoodFor", "MyRating", "SharedRating", "CATEGORY"}));
    // The parameter attributes come in table order, with the format's own spellings such as
    // Constrast.
    EXPECT_EQ(shape.parameterAttributes,
              QStringList({"Output_Mode",   "Colorspace",    "Brevinor_Size",    "Feature_Boost", "Details_Strength",
                           "Details_Boost", "Details_Size",  "Remove_Small",     "Remove_Weak",   "Brightness",
                           "Constrast",     "Saturation",    "Saturation_Boost", "Edge_Type",     "Inverse_Edge_Color",
                           "Edge_Strength", "Brevinor_Edge", "Reduce_Weak",      "Reduce_Small",  "Fatten_Edge"}));
    // Mod is 1 although modifiable is false, and THUMBURL is empty although thumbUrl is set.
    EXPECT_TRUE(bytes.contains(" Mod=\"1\" THUMBURL=\"\" "));
}

TEST(PresetWriter, WritesNumbersTimesAThousand)
{
    struct Case {
        const char* code;
        double value;
        const char* text;
    };
    // Reals and integers alike are multiplied by 1000 and written with six significant digits. So
    // 12.3456789 gives 12345.6789, written as 12345.7, and 1e-8 gives 1e-05. The int32 limits
    // times 1000 are written in full, beyond the int32 range.
    const Case cases[] = {
        {"BVSZ", 0.5, "500"},
        {"BVSZ", 12.3456789, "12345.7"},
        {"BVSZ", 1234.5678, "1.23457e+06"},
        {"BVSZ", 1e-8, "1e-05"},
        {"LB", -0.99, "-990"},
        {"DT", 10.0, "10000"},
        {"OMD", 2, "2000"},
        {"DMD", -7, "-7000"},
        {"SCS", 2147483647.0, "2147483647000"},
        {"DINV", -2147483648.0, "-2147483648000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.text);
        const ov::ParamDef& entry = *ov::findParamByCode(c.code);
        piParam params = ov::defaultParams();
        // Pointers to members select the int or the double field that the entry describes.
        if (entry.isInt())
            params.*entry.intField = std::int32_t(c.value);
        else
            params.*entry.realField = c.value;
        EXPECT_EQ(ov::presetParamText(params, entry), QLatin1String(c.text));
    }
}

TEST(PresetElementName, TurnsWhatXmlNamesCannotHoldIntoUnderscores)
{
    struct Case {
        QString name;
        QString element;
    };
    // A character that may not stand in an XML name becomes an underscore. When the first
    // character may not start a name (1abc, -dash, .dot, a combining mark), an underscore goes in
    // front, but a leading blank is replaced instead. An emoji is one code point in two UTF-16
    // units and gives one underscore, and an empty name gives a lone underscore.
    const Case cases[] = {
        {"My  Look", "My__Look"},
        {"Plain", "Plain"},
        {"A1 b_c", "A1_b_c"},
        {"1abc", "_1abc"},
        {"-dash", "_-dash"},
        {".dot", "_.dot"},
        {" lead", "_lead"},
        {"a:b", "a_b"},
        {"a&b<c>\"d'", "a_b_c__d_"},
        {"Été à Zürich", "Été_à_Zürich"},
        {"日本語", "日本語"},
        {QString::fromUtf8("\xCC\x80"
                           "a"),
         QString::fromUtf8("_\xCC\x80"
                           "a")},  // a combining mark first
        {QStringLiteral("x\U0001F600y"), "x_y"},
        {QStringLiteral("\U0001F600"), "_"},
        {"tab\there", "tab_here"},
        {"", "_"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(ov::presetElementName(c.name), c.element);
        // Written under that element, the file reads back with the name unchanged.
        const QString path = dir.filePath(QStringLiteral("name.ovp"));
        ASSERT_TRUE(PresetWriter().writeFile(path, defaultsNamed(c.name)));
        const LoadResult loaded = load(path);
        ASSERT_EQ(loaded.count, 1) << loaded.standardError;
        EXPECT_EQ(loaded.presets.front().name, c.name);
    }
}

// ---- Conversions on reading ---------------------------------------------------------------

TEST(PresetReader, ConvertsParameterTexts)
{
    constexpr double kIntMax = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* attribute;
        std::optional<const char*> text;  // none: the attribute is missing
        const char* code;
        double expected;
    };
    // Integer parameters take the text divided by 1000 and truncated toward zero, so 2999 gives 2
    // and -2999 gives -2. For Output_Mode, a fraction, a non-number or a quotient still beyond
    // int32 gives the default 0, while 2147483647999 divides back to INT32_MAX. For Colorspace,
    // 1e300 is clamped to INT32_MAX and nan gives 0.
    const Case cases[] = {
        {"Output_Mode", "2999", "OMD", 2},
        {"Output_Mode", "-2999", "OMD", -2},
        {"Output_Mode", "abc", "OMD", 0},
        {"Output_Mode", "2000.5", "OMD", 0},
        {"Output_Mode", "2147483647999", "OMD", kIntMax},
        {"Output_Mode", "9223372036854775807", "OMD", 0},  // does not fit after the division
        {"Edge_Type", "7000", "DMD", 7},
        {"Edge_Type", "12000", "DMD", 12},  // out of range: kept
        {"Inverse_Edge_Color", "1000", "DINV", 1},
        {"Colorspace", "1999", "SCS", 1},
        {"Colorspace", "-1500", "SCS", -1},
        {"Colorspace", "1e300", "SCS", kIntMax},  // clamped before the conversion
        {"Colorspace", "nan", "SCS", 0},
        {"Brevinor_Size", "1e3", "BVSZ", 1.0},
        {"Brevinor_Size", "5000", "BVSZ", 5.0},  // out of range: kept
        {"Brightness", "-990", "LB", -0.99},
        {"Details_Boost", "nan", "DTBT", 1.0},
        {"Details_Boost", "inf", "DTBT", 1.0},
        {"Details_Boost", "-inf", "DTBT", 1.0},
        {"Details_Boost", "1e400", "DTBT", 1.0},
        {"Details_Boost", "", "DTBT", 1.0},
        {"Details_Boost", "x1", "DTBT", 1.0},
        {"Details_Boost", std::nullopt, "DTBT", 1.0},
        {"Saturation_Boost", "0", "STBT", 0.0},  // finite: kept, the mapping guards the division
        {"Reduce_Weak", std::nullopt, "DT", 10.0},
        {"Constrast", "2500", "LK", 2.5},
        {"Contrast", "2500", "LK", 1.0},  // the format's spelling is "Constrast"
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("conversion.ovp"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.attribute) + "=\"" + c.text.value_or("(missing)") + "\"");
        // When the case has no text, the Parameters element gets no attribute at all.
        const QByteArray parameter = c.text ? QByteArray(c.attribute) + "=\"" + *c.text + "\"" : QByteArray();
        // The preset element carries only Mod="1", and the Parameters element holds only the
        // attribute under test.
        writeBytes(path, format3File("Mod=\"1\"", parameter));
        const LoadResult loaded = load(path);
        ASSERT_EQ(loaded.count, 1) << loaded.standardError;
        const ov::ParamDef& entry = *ov::findParamByCode(c.code);
        EXPECT_DOUBLE_EQ(ov::paramValue(loaded.presets.front().params, entry), c.expected);
        // Every other parameter keeps its default.
        for (const ov::ParamDef& other : ov::kParamTable) {
            if (&other == &entry)
                continue;
            // The 19 other parameters must equal the table's defaults exactly.
            EXPECT_EQ(ov::paramValue(loaded.presets.front().params, other), other.defaultValue);
        }
    }
}

TEST(PresetReader, ConvertsModAndTheIntegers)
{
    struct Case {
        const char* attributes;
        bool modifiable;
        std::int32_t seqNum;
        std::int32_t myRating;
    };
    // Mod counts as true for a nonzero integer such as 2 or -1. It counts as false when missing,
    // empty, 0 or not a number. SEQNUM and MyRating must be whole int32 texts: 12a, empty, 1.5 and
    // 2147483648 give 0, while -2147483648 is kept.
    const Case cases[] = {
        {"", false, 0, 0},
        {"Mod=\"\"", false, 0, 0},
        {"Mod=\"0\"", false, 0, 0},
        {"Mod=\"2\" SEQNUM=\"12\" MyRating=\"3\"", true, 12, 3},
        {"Mod=\"-1\" SEQNUM=\"12a\"", true, 0, 0},
        {"Mod=\"x\" SEQNUM=\"\" MyRating=\"1.5\"", false, 0, 0},
        {"Mod=\"1\" SEQNUM=\"-2147483648\" MyRating=\"2147483648\"", true, -2147483648, 0},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("info.ovp"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        writeBytes(path, format3File(c.attributes, ""));
        const LoadResult loaded = load(path);
        ASSERT_EQ(loaded.count, 1);
        EXPECT_EQ(loaded.presets.front().modifiable, c.modifiable);
        EXPECT_EQ(loaded.presets.front().seqNum, c.seqNum);
        EXPECT_EQ(loaded.presets.front().myRating, c.myRating);
    }
}

TEST(PresetReader, TakesTheFormatMajorFromTheFirstCharacter)
{
    // Only the first character counts, read as a digit, so 10.0 gives 1 while v3 and the empty
    // text give 0.
    EXPECT_EQ(ov::presetFormatMajor("3.0.2"), 3);
    EXPECT_EQ(ov::presetFormatMajor("2"), 2);
    EXPECT_EQ(ov::presetFormatMajor("10.0"), 1);
    EXPECT_EQ(ov::presetFormatMajor("0.9"), 0);
    EXPECT_EQ(ov::presetFormatMajor("v3"), 0);
    EXPECT_EQ(ov::presetFormatMajor(""), 0);
}

// ---- Older formats ------------------------------------------------------------------------

TEST(PresetReader, ReadsFormatTwoStoredTimesAThousand)
{
    // Format 2 stores values times a thousand, so OMD and BVSZ come back divided, as 2 and 0.35.
    const LoadResult loaded = load(fixture("f2_basic.ovp"));
    ASSERT_EQ(loaded.count, 1);
    const PresetData& preset = loaded.presets.front();
    EXPECT_EQ(preset.name, "Old  Look");
    EXPECT_EQ(preset.author, "t");
    EXPECT_EQ(preset.description, "d");
    EXPECT_FALSE(preset.modifiable);
    EXPECT_EQ(preset.params.OMD, 2);
    EXPECT_EQ(preset.params.SCS, 1);
    EXPECT_DOUBLE_EQ(preset.params.BVSZ, 0.35);
    EXPECT_EQ(preset.params.DMD, 3);
    EXPECT_EQ(preset.params.DINV, 1);
    EXPECT_DOUBLE_EQ(preset.params.DT, 10.0);
    EXPECT_DOUBLE_EQ(preset.params.DTBT, 1.0);
    EXPECT_EQ(preset.filePath, fixture("f2_basic.ovp"));
}

TEST(PresetReader, ReadsFormatOneAsStored)
{
    // Format 1 values are not divided, so OMD 2000 and BVSZ 350 stay as stored.
    const LoadResult loaded = load(fixture("f1_basic.ovp"));
    ASSERT_EQ(loaded.count, 1);
    const PresetData& preset = loaded.presets.front();
    EXPECT_EQ(preset.name, "Old  Look");
    EXPECT_TRUE(preset.modifiable);
    EXPECT_EQ(preset.params.OMD, 2000);
    EXPECT_DOUBLE_EQ(preset.params.BVSZ, 350.0);
    EXPECT_EQ(preset.params.SCS, 1);
    EXPECT_DOUBLE_EQ(preset.params.DTLG, 0.2);
    EXPECT_DOUBLE_EQ(preset.params.DT, 10.0);
}

TEST(PresetReader, OlderFormatsTakeDefaultsForMissingCodesAndReadNoOtherField)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f2.ovp"));
    // A format 2 preset carries its codes as attributes. OMD 1000 reads as 1 and LK nan keeps the
    // default. NAME, GoodFor and SEQNUM are not read, and the element's own name becomes the
    // preset name.
    writeBytes(path, "<OrvelBrevinor Version=\"2.1\"><Few OMD=\"1000\" LK=\"nan\" NAME=\"Other\" "
                     "GoodFor=\"People and Animals\" SEQNUM=\"4\"/></OrvelBrevinor>");
    const LoadResult loaded = load(path);
    ASSERT_EQ(loaded.count, 1);
    const PresetData& preset = loaded.presets.front();
    EXPECT_EQ(preset.name, "Few");
    EXPECT_EQ(preset.params.OMD, 1);
    piParam expected = ov::defaultParams();
    expected.OMD = 1;
    EXPECT_TRUE(sameParams(preset.params, expected));
    EXPECT_EQ(preset.goodFor, "");
    EXPECT_EQ(preset.seqNum, 0);
    // No Mod is read in this format, so the preset is not modifiable.
    EXPECT_FALSE(preset.modifiable);
}

// ---- File shapes --------------------------------------------------------------------------

QStringList names(const QList<PresetData>& presets)
{
    QStringList result;
    for (const PresetData& preset : presets)
        result.append(preset.name);
    return result;
}

TEST(PresetReader, ReadsEveryPresetOfAFile)
{
    const LoadResult loaded = load(fixture("f3_multi3.ovp"));
    EXPECT_EQ(loaded.count, 3);
    // Presets come out in file order, each with the file's path.
    EXPECT_EQ(names(loaded.presets), QStringList({"One", "Two", "Three"}));
    EXPECT_EQ(loaded.presets[1].params.OMD, 2);
    EXPECT_DOUBLE_EQ(loaded.presets[2].params.BVSZ, 0.3);
    EXPECT_FALSE(loaded.presets[1].modifiable);
    for (const PresetData& preset : loaded.presets)
        EXPECT_EQ(preset.filePath, fixture("f3_multi3.ovp"));
    EXPECT_EQ(loaded.standardError, "");
}

TEST(PresetReader, ReadsNestedPresetsAfterTheVersionElement)
{
    const LoadResult loaded = load(fixture("f3_nested.ovp"));
    EXPECT_EQ(loaded.count, 4);
    EXPECT_EQ(names(loaded.presets), QStringList({"Outer", "Inner", "Innermost", "Last"}));
    // Nested presets come out in document order, told apart by their BVSZ values 0.1, 0.2, 0.3 and
    // 0.4.
    for (int i = 0; i < loaded.presets.size(); ++i)
        EXPECT_DOUBLE_EQ(loaded.presets[i].params.BVSZ, 0.1 * (i + 1));
}

TEST(PresetReader, APresetWithoutParametersHasTheDefaults)
{
    const LoadResult loaded = load(fixture("f3_noparams.ovp"));
    ASSERT_EQ(loaded.count, 1);
    EXPECT_EQ(loaded.presets.front().name, "Bare");
    EXPECT_TRUE(sameParams(loaded.presets.front().params, ov::defaultParams()));
}

TEST(PresetReader, RefusesAFileWithoutAUsableVersion)
{
    for (const char* name : {"v_missing.ovp", "v_zero.ovp"}) {
        SCOPED_TRACE(name);
        const LoadResult loaded = load(fixture(name));
        // The refusal goes only through the callback, as one message, and nothing is printed to
        // stderr.
        EXPECT_EQ(loaded.count, 0);
        EXPECT_TRUE(loaded.presets.isEmpty());
        ASSERT_EQ(loaded.refusals.size(), 1);
        EXPECT_EQ(loaded.refusals.front(),
                  "<p>Cannot import preset. \nThe preset format is not compatible with the plug-in.");
        EXPECT_EQ(loaded.standardError, "");
    }
}

TEST(PresetReader, IgnoresADocumentWithoutAVersionElement)
{
    const LoadResult loaded = load(fixture("no_root.ovp"));
    // A document without the version element is neither refused nor reported; it just yields no
    // presets.
    EXPECT_EQ(loaded.count, 0);
    EXPECT_TRUE(loaded.refusals.isEmpty());
    EXPECT_EQ(loaded.standardError, "");
}

TEST(PresetReader, KeepsThePresetsBeforeTheCut)
{
    const QString path = fixture("f3_truncated.ovp");
    const LoadResult loaded = load(path);
    // The preset read before the parse error is kept, and the error goes to stderr rather than to
    // the refusal callback.
    EXPECT_EQ(loaded.count, 1);
    ASSERT_EQ(names(loaded.presets), QStringList({"First"}));
    EXPECT_EQ(loaded.presets.front().params.OMD, 1);
    EXPECT_TRUE(loaded.refusals.isEmpty());
    // rfind from position 0 checks that the output starts with this text.
    EXPECT_EQ(loaded.standardError.rfind("Error: Failed to parse file " + path.toStdString() + ": ", 0), 0u)
        << loaded.standardError;
}

TEST(PresetReader, ReportsFilesItCannotReadOrParse)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.ovp"));
    const LoadResult absent = load(missing);
    EXPECT_EQ(absent.count, 0);
    EXPECT_EQ(absent.standardError.rfind("Error: Cannot read file " + missing.toStdString() + ": ", 0), 0u);

    const QString garbage = dir.filePath(QStringLiteral("garbage.ovp"));
    // The length of 17 is given explicitly because the text begins with a NUL byte, which would
    // end a C string.
    writeBytes(garbage, QByteArray("\x00\x01 not xml at all", 17));
    const LoadResult unparsable = load(garbage);
    EXPECT_EQ(unparsable.count, 0);
    EXPECT_TRUE(unparsable.refusals.isEmpty());
    EXPECT_NE(unparsable.standardError.find("Error: Failed to parse file "), std::string::npos);
}

// ---- Write failures -----------------------------------------------------------------------

TEST(PresetWriter, ReportsAFolderThatDoesNotExist)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("no/such/folder/x.ovp"));
    testing::internal::CaptureStderr();
    // The writer returns false, prints an error line, and leaves no file at the path.
    EXPECT_FALSE(PresetWriter().writeFile(path, defaultsNamed("x")));
    const std::string line = testing::internal::GetCapturedStderr();
    EXPECT_EQ(line.rfind("Error: Cannot write file " + path.toStdString() + ": ", 0), 0u) << line;
    EXPECT_FALSE(QFile::exists(path));
}

TEST(PresetWriter, ACharacterXmlCannotHoldFailsAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.ovp"));
    ASSERT_TRUE(PresetWriter().writeFile(path, defaultsNamed("kept")));
    const QByteArray before = fileBytes(path);

    // XML 1.0 cannot hold these control characters, so each write must fail.
    for (const QString& description : {QStringLiteral("bell \x07"), QStringLiteral("nul \u0001 x")}) {
        PresetData broken = defaultsNamed("broken");
        broken.description = description;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(PresetWriter().writeFile(path, broken));
        const std::string line = testing::internal::GetCapturedStderr();
        EXPECT_EQ(line.rfind("Error: Cannot write file " + path.toStdString() + ": ", 0), 0u) << line;
        // After a failed write, the earlier file keeps its bytes.
        EXPECT_EQ(fileBytes(path), before);
    }
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"kept.ovp"}));
}

TEST(PresetWriter, ReplacesAnExistingFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("replaced.ovp"));
    // Old content of 4096 x bytes; if the new file did not replace it entirely, runs of x would
    // remain.
    writeBytes(path, QByteArray(4096, 'x'));
    ASSERT_TRUE(PresetWriter().writeFile(path, defaultsNamed("new")));
    const LoadResult loaded = load(path);
    ASSERT_EQ(loaded.count, 1);
    EXPECT_EQ(loaded.presets.front().name, "new");
    EXPECT_FALSE(fileBytes(path).contains("xxxx"));
}

}  // namespace
