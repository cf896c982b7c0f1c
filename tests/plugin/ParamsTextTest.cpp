// The test host's parameter text: what the writer writes, the reader reads back to the same
// value, bit for bit, in the shortest text that does so; what the reader refuses.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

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
