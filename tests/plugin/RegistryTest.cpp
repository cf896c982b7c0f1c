#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "ovbridge/RegMemoryStore.h"
#include "ovbridge/Registry.h"
#include "ovbridge/RegistryKeys.h"

namespace {

using ov::RegDocument;
using ov::RegMemoryStore;
using ov::RegValue;

constexpr const char* kKey = "SOFTWARE\\Orvel Works\\Test";
constexpr const char* kKeyPath = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Orvel Works\\Test";

RegValue bytesValue(const std::string& name, std::uint32_t type, const std::string& bytes)
{
    return RegValue{name, type, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
}

class RegistryTest : public ::testing::Test {
protected:
    RegistryTest() : store_(std::make_shared<RegMemoryStore>(RegDocument{}))
    {
        key().values = {ov::stringValue("Path", "/opt/orvelworks/brevinor3/"), ov::dwordValue("Max", 0xFFFFFFFFu),
                        bytesValue("List", REG_MULTI_SZ, std::string("a\0b\0\0", 5)),
                        bytesValue("Blob", REG_BINARY, std::string("ab\0cd", 5))};
    }
    ov::RegKeyData& key() { return store_->document().addKey(kKeyPath); }
    RegValue* stored(const char* name) { return store_->document().findKey(kKeyPath)->findValue(name); }

    std::shared_ptr<RegMemoryStore> store_;
};

TEST_F(RegistryTest, ReadsEachValueTypeAsText)
{
    CRegistry reg(0, store_);
    ASSERT_TRUE(reg.Open(kKey, HKEY_LOCAL_MACHINE, KEY_QUERY_VALUE, false));
    EXPECT_STREQ(reg["Path"].GetText(), "/opt/orvelworks/brevinor3/");
    EXPECT_STREQ(reg["Max"].GetText(), "4294967295");
    EXPECT_STREQ(reg["Blob"].GetText(), "ab");
    EXPECT_STREQ(reg["List"].GetText(), "a");
    EXPECT_STREQ(reg["Missing"].GetText(), "");
    EXPECT_EQ(reg["Missing"].type(), 0u);
    EXPECT_TRUE(reg.isOpen());  // flags 0: open until destroyed
}

TEST_F(RegistryTest, NamesCompareWithoutCase)
{
    CRegistry reg(0, store_);
    ASSERT_TRUE(reg.Open(kKey, HKEY_LOCAL_MACHINE, KEY_QUERY_VALUE, false));
    const std::size_t entries = reg.entryCount();
    EXPECT_EQ(&reg["path"], &reg["PATH"]);
    EXPECT_STREQ(reg["pAtH"].GetText(), "/opt/orvelworks/brevinor3/");
    EXPECT_EQ(reg.entryCount(), entries);
}

TEST_F(RegistryTest, MissingKeyFailsToOpen)
{
    CRegistry reg(0, store_);
    EXPECT_FALSE(reg.Open("SOFTWARE\\Nobody", HKEY_LOCAL_MACHINE, KEY_QUERY_VALUE, false));
    EXPECT_FALSE(reg.Open(kKey, HKEY_CURRENT_USER, KEY_QUERY_VALUE, false));
    CRegistry none(0, std::make_shared<RegMemoryStore>());
    EXPECT_FALSE(none.Open(kKey, HKEY_LOCAL_MACHINE, KEY_QUERY_VALUE, false));
}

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

    ASSERT_TRUE(reg.Open(kKey, HKEY_LOCAL_MACHINE, KEY_QUERY_VALUE, false));
    ASSERT_TRUE(reg.Open("SOFTWARE\\Other", HKEY_LOCAL_MACHINE, KEY_QUERY_VALUE, false));
    EXPECT_EQ(reg.entryCount(), 0u);
}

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

struct MultiStringCase {
    std::string block;
    std::vector<std::string> list;
    std::string roundTrip;
};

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

TEST_F(RegistryTest, MultiStringParsingStaysInsideTheCount)
{
    CRegistry reg(0, store_);
    const char block[] = {'a', 'b', 'c', 'd'};  // no terminator at all
    reg["Multi"].SetMultiString(block, 3);
    EXPECT_EQ(reg["Multi"].strings(), std::vector<std::string>{"ab"});
}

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
    char untouched = 'X';
    e.GetMultiString(&untouched, 0);
    EXPECT_EQ(untouched, 'X');

    char text[4] = {'X', 'X', 'X', 'X'};
    reg["NotAList"].SetDword(7);
    reg["NotAList"].GetMultiString(text, sizeof text);
    EXPECT_EQ(text[0], 0);
}

TEST_F(RegistryTest, SettersWriteBackThroughAKeyOpenedForWriting)
{
    CRegistry reg(0, store_);
    ASSERT_TRUE(reg.Open(kKey, HKEY_LOCAL_MACHINE, KEY_QUERY_VALUE | KEY_SET_VALUE, false));
    reg["Path"].SetString("/usr/lib/orvelworks/");
    reg["Count"].SetDword(42);
    const std::uint8_t bytes[] = {1, 2, 3};
    reg["Blob"].SetBinary(bytes, 3);
    reg["List"].SetMultiString("x\0y\0", 5);

    EXPECT_EQ(*stored("Path"), ov::stringValue("Path", "/usr/lib/orvelworks/"));
    EXPECT_EQ(*stored("Count"), ov::dwordValue("Count", 42));
    EXPECT_EQ(stored("Blob")->data, std::vector<std::uint8_t>({1, 2, 3}));
    EXPECT_EQ(stored("List")->data.size(), 5u);
}

TEST_F(RegistryTest, SetBinaryWritesTheNewBytesNotTheOldOnes)
{
    CRegistry reg(0, store_);
    ASSERT_TRUE(reg.Open(kKey, HKEY_LOCAL_MACHINE, KEY_SET_VALUE, false));
    const std::uint8_t longer[] = {9, 9, 9, 9, 9, 9, 9, 9};
    reg["Blob"].SetBinary(longer, sizeof longer);  // the cached value had 5 bytes
    EXPECT_EQ(stored("Blob")->data, std::vector<std::uint8_t>(longer, longer + 8));
    reg["Blob"].SetBinary(longer, 0);  // nothing to do
    EXPECT_EQ(reg["Blob"].bytes().size(), 8u);
}

TEST_F(RegistryTest, NoWriteBackForReadOnlyKeysUnnamedEntriesOrWhileLoading)
{
    CRegistry reg(0, store_);
    ASSERT_TRUE(reg.Open(kKey, HKEY_LOCAL_MACHINE, KEY_QUERY_VALUE, false));
    EXPECT_EQ(store_->saveCount(), 0);  // Refresh set every value without writing
    reg["Path"].SetString("/elsewhere/");
    EXPECT_EQ(store_->saveCount(), 0);
    EXPECT_STREQ(reg["Path"].GetText(), "/elsewhere/");  // the cache keeps the new value

    CRegistry writer(0, store_);
    ASSERT_TRUE(writer.Open(kKey, HKEY_LOCAL_MACHINE, KEY_WRITE, false));
    EXPECT_EQ(store_->saveCount(), 0);
    writer[""].SetString("default");
    EXPECT_EQ(store_->saveCount(), 0);

    store_->setReadOnly(true);
    writer["Path"].SetString("/failed/");
    EXPECT_STREQ(writer["Path"].GetText(), "/failed/");
}

TEST_F(RegistryTest, CreateFlagAddsTheKey)
{
    CRegistry reg(CRegistry::kCreateKey, store_);
    ASSERT_TRUE(reg.Open("SOFTWARE\\New\\Key", HKEY_CURRENT_USER, KEY_SET_VALUE, false));
    reg["Name"].SetString("value");
    const ov::RegKeyData* created = store_->document().findKey("HKEY_CURRENT_USER\\SOFTWARE\\New\\Key");
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->values, std::vector<RegValue>{ov::stringValue("Name", "value")});
}

TEST_F(RegistryTest, KeepClosedClosesAfterEachAccessAndReopens)
{
    CRegistry reg(CRegistry::kKeepClosed, store_);
    ASSERT_TRUE(reg.Open(kKey, HKEY_LOCAL_MACHINE, KEY_QUERY_VALUE, false));
    EXPECT_FALSE(reg.isOpen());
    EXPECT_STREQ(reg["Path"].GetText(), "/opt/orvelworks/brevinor3/");

    reg["Path"].SetString("/written/");  // reopened for writing, then closed
    EXPECT_FALSE(reg.isOpen());
    EXPECT_EQ(*stored("Path"), ov::stringValue("Path", "/written/"));

    EXPECT_TRUE(reg.Refresh());
    EXPECT_FALSE(reg.isOpen());
}

TEST_F(RegistryTest, RefreshOnReadSeesChangesOfTheStore)
{
    CRegistry plain(0, store_);
    CRegistry refreshing(CRegistry::kRefreshOnRead, store_);
    ASSERT_TRUE(plain.Open(kKey, HKEY_LOCAL_MACHINE, KEY_QUERY_VALUE, false));
    ASSERT_TRUE(refreshing.Open(kKey, HKEY_LOCAL_MACHINE, KEY_QUERY_VALUE, false));
    CRegEntry& entry = refreshing["Path"];

    stored("Path")->data = ov::stringValue("", "/changed/").data;
    EXPECT_STREQ(plain["Path"].GetText(), "/opt/orvelworks/brevinor3/");
    EXPECT_STREQ(entry.GetText(), "/changed/");
    EXPECT_EQ(&refreshing["Path"], &entry);  // refreshing never replaces entries
}

TEST_F(RegistryTest, InstallPathIsTheKeysDefaultValue)
{
    store_->document().addKey(std::string("HKEY_LOCAL_MACHINE\\") + ov::kInstallPathKey).values = {
        ov::stringValue("", "/opt/orvelworks/brevinor3/")};
    CRegistry reg(0, store_);
    ASSERT_TRUE(reg.Open(ov::kInstallPathKey, HKEY_LOCAL_MACHINE, KEY_QUERY_VALUE, false));
    EXPECT_STREQ(reg[ov::kDefaultValue].GetText(), "/opt/orvelworks/brevinor3/");
}

}  // namespace
