// The registry file's text on fuzzed bytes:
//   - parse, write, parse gives the same document, and writing that again the same text;
//   - the file store loading the text from a file gives the document that parsing it gives;
//   - CRegistry over that file reads every value of a key as its data says: the text of a
//     string, the decimal of a DWORD, the bytes of binary data up to the first zero, the
//     strings of a list cut to the buffer, and nothing for other types and too long values.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzTempFolder.h"
#include "ovbridge/AsciiCase.h"
#include "ovbridge/CRegistry.h"
#include "ovbridge/RegFileStore.h"
#include "ovbridge/RegKey.h"
#include "ovbridge/RegTextFormat.h"

namespace {

// What CRegistry reads: names as long as this are skipped, and data beyond this.
constexpr std::size_t kNameCapacity = 260;
constexpr std::size_t kDataCapacity = 2048;
constexpr std::size_t kTextCapacity = CRegEntry::kTextCapacity;
// Keys checked through CRegistry per input, to keep each run cheap.
constexpr std::size_t kKeysRead = 8;

const ov::FuzzTempFolder& folder()
{
    static const ov::FuzzTempFolder instance("ovfuzz-reg");
    return instance;
}

void writeFile(const std::string& path, std::string_view text)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0)
        std::abort();
}

std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = ov::asciiLower(c);
    return out;
}

// The C string a name becomes when it is handed to CRegistry::operator[].
std::string cName(const std::string& name) { return std::string(name.c_str()); }

// The block GetMultiString writes for list data into a buffer of capacity bytes.
std::string multiStringBlock(const std::vector<std::uint8_t>& data, std::size_t capacity)
{
    std::vector<std::string> strings;
    if (data.size() > 2) {
        std::string_view units(reinterpret_cast<const char*>(data.data()), data.size() - 1);
        while (!units.empty()) {
            const auto nul = units.find('\0');
            strings.emplace_back(units.substr(0, nul));
            if (nul == std::string_view::npos)
                break;
            units.remove_prefix(nul + 1);
        }
    }
    std::string block;
    for (const std::string& s : strings) {
        if (block.size() + s.size() + 2 > capacity)
            break;
        block += s;
        block += '\0';
    }
    block += '\0';
    return block;
}

// What one entry of the cache should give.
struct ExpectedEntry {
    std::string name;
    std::uint32_t type = 0;  // 0: an entry of no known type, read as empty text
    std::string text;        // GetText, up to its NUL
    std::string block;       // GetMultiString for lists
};

// Reads values in the key's order as CRegistry's Refresh does: later values of the same C name
// replace earlier ones; empty binary data and unknown types leave the entry as it was.
std::map<std::string, ExpectedEntry> expectedEntries(const ov::RegKeyData& key)
{
    std::map<std::string, ExpectedEntry> entries;
    for (const ov::RegValue& v : key.values) {
        if (v.name.size() >= kNameCapacity || v.data.size() > kDataCapacity)
            continue;
        if (v.type != REG_SZ && v.type != REG_BINARY && v.type != REG_DWORD && v.type != REG_MULTI_SZ)
            continue;
        const std::string name = cName(v.name);
        ExpectedEntry& e = entries[lower(name)];
        if (e.name.empty())
            e.name = name;
        const auto* bytes = reinterpret_cast<const char*>(v.data.data());
        switch (v.type) {
        case REG_SZ:
            e.type = REG_SZ;
            e.text = std::string(bytes, std::find(bytes, bytes + v.data.size(), '\0'));
            e.text.resize(std::min(e.text.size(), kTextCapacity - 1));
            break;
        case REG_BINARY:
            if (v.data.empty())
                break;
            e.type = REG_BINARY;
            e.text = std::string(bytes, std::find(bytes, bytes + std::min(v.data.size(), kTextCapacity - 1), '\0'));
            break;
        case REG_DWORD: {
            std::uint8_t b[4] = {};  // a DWORD without data reads as 0
            std::copy_n(v.data.begin(), std::min<std::size_t>(4, v.data.size()), b);
            e.type = REG_DWORD;
            e.text = std::to_string(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                                    std::uint32_t(b[3]) << 24);
            break;
        }
        case REG_MULTI_SZ:
            e.type = REG_MULTI_SZ;
            e.block = multiStringBlock(v.data, kTextCapacity);
            e.text = std::string(e.block.c_str());
            break;
        }
    }
    return entries;
}

// The root and sub-key of a stored key path, when CRegistry can name it.
bool splitKeyPath(const std::string& path, RegRootKey& root, std::string& subKey)
{
    for (RegRootKey r : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        const std::string_view name = ov::rootKeyName(r);
        if (path.size() > name.size() && path[name.size()] == '\\' &&
            ov::equalsIgnoreCase(std::string_view(path).substr(0, name.size()), name)) {
            root = r;
            subKey = path.substr(name.size() + 1);
            return true;
        }
    }
    return false;
}

void checkKeyThroughRegistry(const std::shared_ptr<ov::RegStore>& store, ov::RegDocument& document,
                             const std::string& path)
{
    RegRootKey root = HKEY_LOCAL_MACHINE;
    std::string subKey;
    if (!splitKeyPath(path, root, subKey))
        return;
    subKey = cName(subKey);
    const ov::RegKeyData* key = document.findKey(ov::regKeyPath(root, subKey));

    CRegistry registry(0, store);
    const bool opened = registry.Open(subKey.c_str(), root, KEY_READ, false);
    OV_FUZZ_CHECK(opened == (key != nullptr));
    if (!opened)
        return;
    const std::map<std::string, ExpectedEntry> expected = expectedEntries(*key);
    OV_FUZZ_CHECK(registry.entryCount() == expected.size());
    for (const auto& [lowered, e] : expected) {
        CRegEntry& entry = registry[e.name.c_str()];
        OV_FUZZ_CHECK(entry.type() == e.type);
        const char* text = entry.GetText();
        OV_FUZZ_CHECK(std::strlen(text) < kTextCapacity);
        OV_FUZZ_CHECK(text == e.text);
        std::vector<char> buffer(kTextCapacity, 'x');
        entry.GetMultiString(buffer.data(), buffer.size());
        const std::string block = e.type == REG_MULTI_SZ ? e.block : std::string(1, '\0');
        OV_FUZZ_CHECK(std::memcmp(buffer.data(), block.data(), block.size()) == 0);
    }
    OV_FUZZ_CHECK(registry.entryCount() == expected.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ov::RegDocument parsed = ov::parseRegText(text);
    const std::string written = ov::formatRegText(parsed);
    const ov::RegDocument reparsed = ov::parseRegText(written);
    OV_FUZZ_CHECK(reparsed == parsed);
    OV_FUZZ_CHECK(ov::formatRegText(reparsed) == written);

    const std::string path = folder().file("registry.reg").string();
    writeFile(path, text);
    auto store = std::make_shared<ov::RegFileStore>(path);
    ov::RegDocument loaded;
    OV_FUZZ_CHECK(store->load(loaded) == ov::RegLoad::Loaded);
    OV_FUZZ_CHECK(loaded == parsed);

    for (std::size_t i = 0; i < std::min(parsed.keys.size(), kKeysRead); ++i)
        checkKeyThroughRegistry(store, parsed, parsed.keys[i].path);
    return 0;
}
