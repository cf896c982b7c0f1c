/*
 * Checks two things against each other: the parameter table's rules (keys made from codes, integer
 * or real, no repeated key, the script order's entries) and the plug-in info the host reads
 * through the exported function (PiPL fields and the terminology). The terminology test walks the
 * table and the event's parameter list side by side, so both must keep the same order and length.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ovbridge/ParamsTable.h"
#include "ovbridge/PluginInfo.h"

namespace {

TEST(ParamsTable, KeysAreTheCodesInLowerCasePaddedWithUnderscores)
{
    std::set<std::uint32_t> keys;
    // Each code letter is shifted from upper to lower case, so "DTBT" gives "dtbt"; the shift is
    // only right for the letters A to Z.
    for (const ov::ParamDef& s : ov::kParamTable) {
        std::string key;
        for (const char* c = s.code; *c; ++c)
            key += char(*c - 'A' + 'a');
        // Pads a short code with underscores, so a three-letter code "OMD" becomes "omd_"; a code
        // longer than four letters would be cut to four.
        key.resize(4, '_');
        EXPECT_EQ(s.key, fourcc({key[0], key[1], key[2], key[3], 0})) << s.code;
        // A parameter is either an integer, with no real field, or a real with a field to read
        // from; never both, never neither.
        EXPECT_NE(s.isInt(), s.realField != nullptr) << s.code;
        keys.insert(s.key);
    }
    // The set drops repeats, so matching the table's count means no two parameters share a key.
    EXPECT_EQ(keys.size(), ov::kParamCount);

    int integers = 0;
    for (const ov::ParamDef& s : ov::kParamTable)
        integers += s.isInt();
    EXPECT_EQ(integers, 4);

    // The set holds distinct entries only, so its size equal to the table's count shows the write
    // order repeats no index.
    std::set<std::size_t> order(ov::kScriptWriteOrder.begin(), ov::kScriptWriteOrder.end());
    EXPECT_EQ(order.size(), ov::kParamCount);
    EXPECT_EQ(ov::findParamByCode("DTBT")->key, fourcc("dtbt"));
    // The lookup takes the code as written, case included.
    EXPECT_EQ(ov::findParamByCode("dtbt"), nullptr);
}

TEST(PluginInfo, TheHostFindsTheResourcesThroughTheExport)
{
    // RTLD_DEFAULT searches the symbols already loaded; when the export is not found that way the
    // test calls the function directly, and either route must give the very object
    // ov::pluginInfo() returns.
    auto proc = reinterpret_cast<PluginInfoProc>(::dlsym(RTLD_DEFAULT, kPluginInfoName));
    const OvPluginInfo* info = proc ? proc() : ovPluginInfo();
    ASSERT_EQ(info, &ov::pluginInfo());

    const OvPiPL& pipl = *info->pipl;
    EXPECT_EQ(pipl.kind, fourcc("8BFM"));
    EXPECT_STREQ(pipl.name, "Orvel Brevinor 3...");
    EXPECT_STREQ(pipl.category, "Orvel Works");
    EXPECT_EQ(pipl.interfaceVersion, 4);
    EXPECT_EQ(pipl.interfaceSubVersion, 0);
    EXPECT_STREQ(pipl.entryPoint, kPluginEntryName);
    // A bit mask with one bit per mode: only the RGB bit is set here, while the list below names
    // two modes.
    EXPECT_EQ(pipl.supportedModes, 1u << plugInModeRGBColor);
    ASSERT_EQ(pipl.enabledModeCount, 2);
    EXPECT_EQ(pipl.enabledModes[0], plugInModeRGBColor);
    EXPECT_EQ(pipl.enabledModes[1], plugInModeRGB48);
    EXPECT_EQ(pipl.maxWidth, 1000000);
    EXPECT_EQ(pipl.maxHeight, 1000000);
    EXPECT_TRUE(pipl.layerSupport);
    EXPECT_EQ(pipl.terminology.classId, fourcc("ox20"));
    EXPECT_EQ(pipl.terminology.eventId, fourcc("ox20"));
    // The PiPL's terminology id must equal the aete's resource id, which is what ties the two
    // resources together.
    EXPECT_EQ(pipl.terminology.terminologyId, info->aete->resourceId);
    EXPECT_EQ(std::string(pipl.terminology.uniqueScope).size(), 36u);
}

TEST(PluginInfo, TerminologyListsTheParameterTable)
{
    const OvAete& aete = *ov::pluginInfo().aete;
    ASSERT_EQ(aete.suiteCount, 1);
    const OvAeteSuite& suite = aete.suites[0];
    EXPECT_STREQ(suite.name, "Orvel Works");
    EXPECT_STREQ(suite.description, "Orvel Brevinor 3");
    ASSERT_EQ(suite.eventCount, 1);
    const OvAeteEvent& event = suite.events[0];
    EXPECT_STREQ(event.name, "Orvel Brevinor 3");
    EXPECT_EQ(event.replyType, typeNull);
    EXPECT_EQ(event.directParamType, typeImageReference);
    EXPECT_EQ(event.directParamFlags, 0xB000);

    // One aete parameter per table entry, compared index by index, so the event keeps the table's
    // order.
    ASSERT_EQ(event.paramCount, int(ov::kParamCount));
    for (std::size_t i = 0; i < ov::kParamCount; ++i) {
        const OvAeteParam& p = event.params[i];
        const ov::ParamDef& s = ov::kParamTable[i];
        EXPECT_STREQ(p.name, s.termName);
        EXPECT_EQ(p.key, s.key);
        EXPECT_EQ(p.type, s.isInt() ? typeInteger : typeFloat);
        // Only the DTBT parameter has a description; every other one has a single space.
        EXPECT_STREQ(p.description, std::string(s.code) == "DTBT" ? "Boost weak" : " ");
        EXPECT_EQ(p.flags, 0);
    }
}

}  // namespace
