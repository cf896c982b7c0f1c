/*
 * Tests CRegistry against an in-memory registry document. The fixture fills one key under
 * HKEY_LOCAL_MACHINE with values of several types, and each test opens that key through a
 * CRegistry bound to the shared store, then reads cached entries with operator[]. The cases cover
 * how each value type becomes text, names that ignore case, which opens fail, and when reopening
 * keeps or clears the entry cache. They also cover the name and data limits of a refresh, the
 * multi-string block format, and setters that change only the cache and leave the store as it was.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "RegMemoryStore.h"
#include "ovbridge/CRegistry.h"
#include "ovbridge/RegistryKeys.h"

namespace {

using ov::RegDocument;
using ov::RegValue;
using ovtest::RegMemoryStore;

// The key is opened relative to a root, while kKeyPath names the same key the way the document
// stores it, with the root name in front.
constexpr const char* kKey = "SOFTWARE\\Orvel Works\\Test";
constexpr const char* kKeyPath = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Orvel Works\\Test";

// Takes the raw bytes as they stand, so any type can be paired with data of any length, including
// lengths that type would not normally have.
RegValue bytesValue(const std::string& name, std::uint32_t type, const std::string& bytes)
{
    return RegValue{name, type, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
}

class RegistryTest : public ::testing::Test {
protected:
    // The store starts as an existing empty document, so load reports it loaded. The key is then
    // added with six values, two of them DWORDs with only two bytes and with no bytes of data.
    RegistryTest() : store_(std::make_shared<RegMemoryStore>(RegDocument{}))
    {
        key().values = {ov::stringValue("Path", "/opt/orvelworks/brevinor3/"),
                        ov::dwordValue("Max", 0xFFFFFFFFu),
                        bytesValue("List", REG_MULTI_SZ, std::string("a\0b\0\0", 5)),
                        bytesValue("Blob", REG_BINARY, std::string("ab\0cd", 5)),
                        bytesValue("Short", REG_DWORD, std::string("\x01\x02", 2)),
                        bytesValue("NoData", REG_DWORD, "")};
    }
    // Returns the key in the store's own document, so values added through it are seen by any
    // CRegistry opened afterwards.
    ov::RegKeyData& key() { return store_->document().addKey(kKeyPath); }

    // Shared with each CRegistry, so a test can still change the document after the registry is
    // built.
    std::shared_ptr<RegMemoryStore> store_;
};

// The multi-string shows only its first string, and binary data stops at its first zero byte.
// Short is read low byte first: bytes 0x01, 0x02 give 0x0201 = 513.
TEST_F(RegistryTest, ReadsEachValueTypeAsText)
{
    CRegistry reg(0, store_);
    ASSERT_TRUE(reg.Open(kKey, HKEY_LOCAL_MACHINE, KEY_QUERY_VALUE, false));
    EXPECT_STREQ(reg["Path"].GetText(), "/opt/orvelworks/brevinor3/");
    EXPECT_STREQ(reg["Max"].GetText(), "4294967295");
    EXPECT_STREQ(reg["Blob"].GetText(), "ab");
    EXPECT_STREQ(reg["List"].GetText(), "a");
    EXPECT_STREQ(reg["Missing"].GetText(), "");
    EXPECT_STREQ(reg["Short"].GetText(), "513");  // a DWORD of 2 bytes
    EXPECT_STREQ(reg["NoData"].GetText(), "0");   // a DWORD without data
    EXPECT_EQ(reg["Missing"].type(), 0u);
    EXPECT_TRUE(reg.isOpen());  // flags 0: open until destroyed
}

// A lookup in another case must return the same cached entry and must not add a new one, so the
// entry count stays the same.
TEST_F(RegistryTest, NamesCompareWithoutCase)
{
    CRegistry reg(0, store_);
    ASSERT_TRUE(reg.Open(kKey, HKEY_LOCAL_MACHINE, KEY_QUERY_VALUE, false));
    const std::size_t entries = reg.entryCount();
    EXPECT_EQ(&reg["path"], &reg["PATH"]);
    EXPECT_STREQ(reg["pAtH"].GetText(), "/opt/orvelworks/brevinor3/");
    EXPECT_EQ(reg.entryCount(), entries);
}

// Opening fails for an absent path, for the right path under the wrong root, and for a store whose
// load reports the document missing.
TEST_F(RegistryTest, MissingKeyFailsToOpen)
{
    CRegistry reg(0, store_);
    EXPECT_FALSE(reg.Open("SOFTWARE\\Nobody", HKEY_LOCAL_MACHINE, KEY_QUERY_VALUE, false));
    EXPECT_FALSE(reg.Open(kKey, HKEY_CURRENT_USER, KEY_QUERY_VALUE, false));
    CRegistry none(0, std::make_shared<RegMemoryStore>());
    EXPECT_FALSE(none.Open(kKey, HKEY_LOCAL_MACHINE, KEY_QUERY_VALUE, false));
}

// OnlyCached exists only in the cache. After reopening the same key, spelled in another case, it
// is still the same object, which shows the cache was kept and not reread.
TEST_F(RegistryTest, ReopeningTheSameKeyKeepsTheCacheAnotherKeyOrRootClearsIt)
{
    store_->document().addKey("HKEY_LOCAL_MACHINE\\SOFTWARE\\Other");
    store_->document().addKey("HKEY_CURRENT_USER\\SOFTWARE\\Orvel Works\\Test");
    CRegistry reg(0, store_);
    ASSERT_TRUE(reg.Open(kKey, HKEY_LOCAL_MACHINE, KEY_QUERY_VALUE, false));
    CRegEntry* extra = &reg["OnlyCached"];
    const std::size_t entries = reg.entryCount();

    ASSERT_TRUE(reg.Open("software\\ORVEL WORKS\\test", HKEY_LOCAL_MACHINE, KEY_QUERY_VALUE, false));
    EXPECT_EQ(reg.entryCount(), entries);
    EXPECT_EQ(&reg["OnlyCached"], extra);

    // The same path under another root is another key: its values are not these.
    ASSERT_TRUE(reg.Open(kKey, HKEY_CURRENT_USER, KEY_QUERY_VALUE, false));
    EXPECT_EQ(reg.entryCount(), 0u);
    EXPECT_STREQ(reg["Path"].GetText(), "");

    // Going back to the first key and then on to a sibling under the same root also starts from an
    // empty cache.
    ASSERT_TRUE(reg.Open(kKey, HKEY_LOCAL_MACHINE, KEY_QUERY_VALUE, false));
    ASSERT_TRUE(reg.Open("SOFTWARE\\Other", HKEY_LOCAL_MACHINE, KEY_QUERY_VALUE, false));
    EXPECT_EQ(reg.entryCount(), 0u);
}

// Names of 259 characters and data of 2048 bytes are the largest a refresh keeps. One more of
// either leaves the value out, so it reads as type 0.
TEST_F(RegistryTest, RefreshSkipsLongNamesAndLargeData)
{
    key().values.push_back(ov::stringValue(std::string(259, 'n'), "kept"));
    key().values.push_back(ov::stringValue(std::string(260, 'm'), "skipped"));
    key().values.push_back(bytesValue("Fits", REG_BINARY, std::string(2048, 'f')));
    key().values.push_back(bytesValue("TooLarge", REG_BINARY, std::string(2049, 'g')));
    CRegistry reg(0, store_);
    ASSERT_TRUE(reg.Open(kKey, HKEY_LOCAL_MACHINE, KEY_QUERY_VALUE, false));
    EXPECT_EQ(reg[std::string(259, 'n').c_str()].type(), REG_SZ);
    EXPECT_EQ(reg[std::string(260, 'm').c_str()].type(), 0u);
    EXPECT_EQ(reg["Fits"].bytes().size(), 2048u);
    EXPECT_EQ(reg["TooLarge"].type(), 0u);
    EXPECT_EQ(std::strlen(reg["Fits"].GetText()), 2047u);  // text is cut to the buffer
}

// One multi-string block, the list SetMultiString should split it into, and the bytes
// GetMultiString writes back.
struct MultiStringCase {
    std::string block;
    std::vector<std::string> list;
    std::string roundTrip;
};

// Empty strings inside the list are kept. A block of only terminators gives an empty list that
// writes back as a single zero byte, and a block without its closing terminator gains one on the
// way back. The same entry is set anew for each case.
TEST_F(RegistryTest, MultiStringsSplitInsideTheirCountAndRoundTrip)
{
    const MultiStringCase cases[] = {
        {std::string("a\0b\0\0", 5), {"a", "b"}, std::string("a\0b\0\0", 5)},
        {std::string("a\0\0b\0\0", 6), {"a", "", "b"}, std::string("a\0\0b\0\0", 6)},
        {std::string("\0\0", 2), {}, std::string("\0", 1)},
        {std::string("abc\0", 4), {"abc"}, std::string("abc\0\0", 5)},
    };
    CRegistry reg(0, store_);
    ASSERT_TRUE(reg.Open(kKey, HKEY_LOCAL_MACHINE, KEY_QUERY_VALUE, false));
    for (const MultiStringCase& c : cases) {
        CRegEntry& e = reg["Multi"];
        e.SetMultiString(c.block.data(), c.block.size());
        EXPECT_EQ(e.strings(), c.list);
        char buffer[64];
        std::memset(buffer, 'X', sizeof buffer);
        e.GetMultiString(buffer, sizeof buffer);
        EXPECT_EQ(std::string(buffer, c.roundTrip.size()), c.roundTrip);
    }
}

// The registry is never opened, so setters also work on a closed one. Three of four bytes are
// passed and none is zero; the expected "ab" shows that "d" is not taken into the string.
TEST_F(RegistryTest, MultiStringParsingStaysInsideTheCount)
{
    CRegistry reg(0, store_);
    const char block[] = {'a', 'b', 'c', 'd'};  // no terminator at all
    reg["Multi"].SetMultiString(block, 3);
    EXPECT_EQ(reg["Multi"].strings(), std::vector<std::string>{"ab"});
}

// A string is written only if it and the closing zero still fit. With capacity 8, "one\0" takes 4
// bytes, and "two\0" plus the closing zero would make 9, so the output is "one\0\0". At capacity 4
// even that does not fit, and only the closing zero is written. Bytes from the capacity on must
// stay 'X'.
TEST_F(RegistryTest, GetMultiStringCutsToWholeStringsInsideTheCapacity)
{
    CRegistry reg(0, store_);
    CRegEntry& e = reg["Multi"];
    const std::string block("one\0two\0\0", 9);
    e.SetMultiString(block.data(), block.size());
    struct {
        std::size_t capacity;
        std::string expected;
    } cases[] = {{9, std::string("one\0two\0\0", 9)},
                 {8, std::string("one\0\0", 5)},
                 {5, std::string("one\0\0", 5)},
                 {4, std::string("\0", 1)},
                 {1, std::string("\0", 1)}};
    for (const auto& c : cases) {
        char buffer[16];
        std::memset(buffer, 'X', sizeof buffer);
        e.GetMultiString(buffer, c.capacity);
        EXPECT_EQ(std::string(buffer, c.expected.size()), c.expected) << c.capacity;
        for (std::size_t i = c.capacity; i < sizeof buffer; ++i)
            EXPECT_EQ(buffer[i], 'X') << c.capacity;
    }
    // A capacity of 0 writes nothing, not even the closing zero.
    char untouched = 'X';
    e.GetMultiString(&untouched, 0);
    EXPECT_EQ(untouched, 'X');

    // An entry that is not a multi-string yields an empty list, so the first byte becomes zero.
    char text[4] = {'X', 'X', 'X', 'X'};
    reg["NotAList"].SetDword(7);
    reg["NotAList"].GetMultiString(text, sizeof text);
    EXPECT_EQ(text[0], 0);
}

// The key is opened with write access too, yet the document must still equal the copy taken before
// the setters ran.
TEST_F(RegistryTest, SettersSetOnlyTheCachedValue)
{
    CRegistry reg(0, store_);
    ASSERT_TRUE(reg.Open(kKey, HKEY_LOCAL_MACHINE, KEY_QUERY_VALUE | KEY_SET_VALUE, false));
    const ov::RegDocument before = store_->document();
    reg["Path"].SetString(std::string(3000, 'p').c_str());
    EXPECT_EQ(std::strlen(reg["Path"].GetText()), 2047u);  // cut to the buffer
    const std::uint8_t longer[] = {9, 9, 9, 9, 9, 9, 9, 9};
    reg["Blob"].SetBinary(longer, sizeof longer);  // the cached value had 5 bytes
    reg["Blob"].SetBinary(longer, 0);              // nothing to do
    EXPECT_EQ(reg["Blob"].bytes(), std::vector<std::uint8_t>(longer, longer + 8));
    // Count is not in the key, so setting it adds the entry to the cache.
    reg["Count"].SetDword(42);
    EXPECT_STREQ(reg["Count"].GetText(), "42");
    EXPECT_EQ(store_->document(), before);  // the registry is only read
}

// The default value is stored under the empty name, and kDefaultValue is the name that reaches it
// through operator[].
TEST_F(RegistryTest, InstallPathIsTheKeysDefaultValue)
{
    store_->document().addKey(std::string("HKEY_LOCAL_MACHINE\\") + ov::kInstallPathKey).values = {
        ov::stringValue("", "/opt/orvelworks/brevinor3/")};
    CRegistry reg(0, store_);
    ASSERT_TRUE(reg.Open(ov::kInstallPathKey, HKEY_LOCAL_MACHINE, KEY_QUERY_VALUE, false));
    EXPECT_STREQ(reg[ov::kDefaultValue].GetText(), "/opt/orvelworks/brevinor3/");
}

}  // namespace
