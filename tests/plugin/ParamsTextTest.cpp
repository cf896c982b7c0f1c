// The test host's parameter text: what the writer writes, the reader reads back to the same
// value, bit for bit, in the shortest text that does so; what the reader refuses.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "testhost/EscapedText.h"
#include "testhost/ParamsText.h"

namespace {

using ovhost::DescriptorItem;
using ovhost::formatParamsText;
using ovhost::parseParamsText;

const DescriptorKeyID kBvsz = fourcc("bvsz");
const DescriptorKeyID kOmd = fourcc("omd_");

std::uint64_t bitsOf(double v)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof v);
    return bits;
}

struct RealCase {
    const char* name;
    double value;
    const char* text;  // what the writer writes
};

const RealCase kRealCases[] = {
    {"a slider value", 0.69, "0.69"},
    {"the main job's size", 0.8, "0.8"},
    {"an integral value", 10.0, "10"},
    {"a sum that is no short decimal", 0.1 + 0.2, "0.30000000000000004"},
    {"negative", -37.5, "-37.5"},
    {"zero", 0.0, "0"},
    {"negative zero", -0.0, "-0"},
    {"the largest double", DBL_MAX, "1.7976931348623157e+308"},
    {"the smallest normal double", DBL_MIN, "2.2250738585072014e-308"},
    {"a subnormal from a hexadecimal text", std::ldexp(1.0, -1044), "5.304989477e-315"},
    {"the largest subnormal", DBL_MIN - std::numeric_limits<double>::denorm_min(), "2.225073858507201e-308"},
    {"the smallest subnormal", std::numeric_limits<double>::denorm_min(), "5e-324"},
    {"the negative smallest subnormal", -std::numeric_limits<double>::denorm_min(), "-5e-324"},
    {"a large integral value", 1e22, "1e+22"},
};

TEST(ParamsText, WritesTheShortestTextThatReadsBackBitForBit)
{
    for (const RealCase& c : kRealCases) {
        SCOPED_TRACE(c.name);
        const std::string text = formatParamsText({DescriptorItem::ofFloat(kBvsz, c.value)});
        EXPECT_EQ(text, std::string("bvsz ") + c.text + "\n");
        const std::vector<DescriptorItem> back = parseParamsText(text);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].type, typeFloat);
        EXPECT_EQ(bitsOf(back[0].real), bitsOf(c.value));
    }
    EXPECT_EQ(formatParamsText({DescriptorItem::ofInteger(kOmd, INT_MIN), DescriptorItem::ofInteger(kOmd, INT_MAX)}),
              "omd_ -2147483648\nomd_ 2147483647\n");
}

// Every double the plug-in may hand back, sampled across the whole range of bit patterns:
// written and read, it is the same double, and writing it again gives the same text.
TEST(ParamsText, EveryFiniteDoubleTravelsThroughTheText)
{
    std::uint64_t bits = 0x0123456789ABCDEFull;
    for (int i = 0; i < 200000; ++i) {
        bits = bits * 6364136223846793005ull + 1442695040888963407ull;
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v))
            continue;
        const std::string text = formatParamsText({DescriptorItem::ofFloat(kBvsz, v)});
        const std::vector<DescriptorItem> back = parseParamsText(text);
        ASSERT_EQ(back.size(), 1u) << text;
        ASSERT_EQ(bitsOf(back[0].real), bits) << text;
        ASSERT_EQ(formatParamsText(back), text);
    }
}

struct ReadCase {
    const char* value;
    bool read;
    double expected;  // when read
};

// The reader takes what people write by hand too; it refuses what no parameter takes.
TEST(ParamsText, ReadsDecimalAndHexadecimalRealsAndRefusesTheRest)
{
    const ReadCase cases[] = {
        {"12.5", true, 12.5},
        {"+1", true, 1.0},
        {"1E3", true, 1000.0},
        {".5", true, 0.5},
        {"0x1p-1044", true, std::ldexp(1.0, -1044)},
        {"0x1.8p1", true, 3.0},
        {"5.3049894774131808e-315", true, std::ldexp(1.0, -1044)},
        {"4.9406564584124654e-324", true, std::numeric_limits<double>::denorm_min()},
        {"1e-400", true, 0.0},  // below the smallest subnormal: the nearest double
        {"1e308", true, 1e308},
        {"1e309", false, 0},
        {"-1e309", false, 0},
        {"inf", false, 0},
        {"-infinity", false, 0},
        {"nan", false, 0},
        {"1.5x", false, 0},
        {"1,5", false, 0},
        {"twelve", false, 0},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string text = std::string("bvsz ") + c.value + "\n";
        if (!c.read) {
            EXPECT_THROW(parseParamsText(text), ovhost::ParamsTextError);
            continue;
        }
        const std::vector<DescriptorItem> items = parseParamsText(text);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(bitsOf(items[0].real), bitsOf(c.expected));
    }
    // A NUL inside the value ends no number early.
    EXPECT_THROW(parseParamsText(std::string("bvsz 1\0junk\n", 12)), ovhost::ParamsTextError);
}

// A message names the file's key or value with every byte that a terminal would act on, or that
// would cut the message short, as \xNN and a backslash as \\; printable text, UTF-8 included,
// stays as it is.
TEST(ParamsText, NamesTheFilesTextWithItsControlBytesEscaped)
{
    struct MessageCase {
        const char* name;
        std::string line;
        std::string message;
    };
    const MessageCase cases[] = {
        {"a key that clears the screen", "\x1b[2J 1", R"(line 1: unknown key "\x1b[2J")"},
        {"a key holding a NUL", std::string("bv\0z 1", 6), R"(line 1: unknown key "bv\x00z")"},
        {"a long key with a bell and DEL", "omd_\a\x7f 1", R"(line 1: unknown key "omd_\x07\x7f")"},
        {"a backslash", R"(b\x0 1)", R"(line 1: unknown key "b\\x0")"},
        {"the C1 CSI in UTF-8",
         "\xc2\x9b"
         "2J 1",
         R"(line 1: unknown key "\xc2\x9b2J")"},
        {"a byte outside UTF-8",
         "\x9b"
         "2Jx 1",
         R"(line 1: unknown key "\x9b2Jx")"},
        {"an overlong slash",
         "\xc0\xaf"
         "ab 1",
         R"(line 1: unknown key "\xc0\xafab")"},
        {"UTF-8 text",
         "gr\xc3\xb6\xc3\x9f"
         "e 1",
         "line 1: unknown key \"gr\xc3\xb6\xc3\x9f"
         "e\""},
        {"an integer value", "omd_ 1\x1b]0;x\a", R"(line 1: "1\x1b]0;x\x07" is no integer)"},
        {"a real value", std::string("bvsz 1\0\x1b[2J", 11), R"(line 1: "1\x00\x1b[2J" is no number)"},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            parseParamsText(c.line + "\n");
            ADD_FAILURE() << "read";
        } catch (const ovhost::ParamsTextError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // Every byte either stays or is written as \xNN; the text reads back from what is shown.
    for (int b = 0; b < 256; ++b) {
        const std::string shown = ovhost::escapedText(std::string(1, char(b)));
        const bool kept = b >= 0x20 && b < 0x7f && b != '\\';
        EXPECT_EQ(shown.size(), kept ? 1u : b == '\\' ? 2u : 4u) << b;
    }
}

TEST(ParamsText, RefusesATextLongerThanAnyParameterText)
{
    std::string text = "# ";
    text.append(ovhost::kMaxParamsTextBytes - 12, 'x');
    text += "\nbvsz 1.5\n";
    ASSERT_EQ(text.size(), ovhost::kMaxParamsTextBytes);
    EXPECT_EQ(parseParamsText(text).size(), 1u);
    text += "#";  // one byte more: a comment line
    try {
        parseParamsText(text);
        ADD_FAILURE() << "a text over the limit was read";
    } catch (const ovhost::ParamsTextError& e) {
        EXPECT_NE(std::string(e.what()).find("longer than 64 KiB"), std::string::npos) << e.what();
    }
}

}  // namespace
