/*
 * Keeps a registry in memory as a list of keys, each holding a list of typed byte values; key
 * paths and value names are matched ignoring case. The helpers build values in the byte layouts
 * the store uses.
 */
#include "ovbridge/RegDocument.h"

#include "ovbridge/AsciiCase.h"
#include "ovbridge/RegTypes.h"

namespace ov {

// Linear search that returns the first match.
RegValue* RegKeyData::findValue(std::string_view name)
{
    for (RegValue& v : values)
        if (equalsIgnoreCase(v.name, name))
            return &v;
    return nullptr;
}

void RegKeyData::setValue(RegValue value)
{
    // Replacing a value keeps the existing name's spelling and its position in the list.
    if (RegValue* existing = findValue(value.name)) {
        existing->type = value.type;
        existing->data = std::move(value.data);
    } else {
        values.push_back(std::move(value));
    }
}

RegKeyData* RegDocument::findKey(std::string_view path)
{
    for (RegKeyData& k : keys)
        if (equalsIgnoreCase(k.path, path))
            return &k;
    return nullptr;
}

RegKeyData& RegDocument::addKey(std::string_view path)
{
    // Adding a path that already exists, ignoring case, returns the existing key unchanged.
    if (RegKeyData* k = findKey(path))
        return *k;
    keys.push_back(RegKeyData{std::string(path), {}});
    return keys.back();
}

RegValue stringValue(std::string_view name, std::string_view text)
{
    RegValue v{std::string(name), REG_SZ, std::vector<std::uint8_t>(text.begin(), text.end())};
    // The string is stored with its terminating NUL, so "ab" becomes 61 62 00.
    v.data.push_back(0);
    return v;
}

RegValue dwordValue(std::string_view name, std::uint32_t x)
{
    // Little-endian, so 0x01020304 is stored as 04 03 02 01.
    return RegValue{std::string(name),
                    REG_DWORD,
                    {std::uint8_t(x), std::uint8_t(x >> 8), std::uint8_t(x >> 16), std::uint8_t(x >> 24)}};
}

}  // namespace ov
