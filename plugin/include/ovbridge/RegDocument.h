// The contents of a registry store: keys in order, each with its values in order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ov {

struct RegValue {
    std::string name;  // empty: the key's default value ("@")
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;

    bool operator==(const RegValue&) const = default;
};

struct RegKeyData {
    std::string path;  // "HKEY_LOCAL_MACHINE\SOFTWARE\..."
    std::vector<RegValue> values;

    bool operator==(const RegKeyData&) const = default;

    // The value of that name (without regard to case), or null.
    RegValue* findValue(std::string_view name);
    // Replaces the value of the same name, or appends it.
    void setValue(RegValue value);
};

struct RegDocument {
    std::vector<RegKeyData> keys;

    bool operator==(const RegDocument&) const = default;

    // The key of that path (without regard to case), or null.
    RegKeyData* findKey(std::string_view path);
    // The key of that path, appended when missing.
    RegKeyData& addKey(std::string_view path);
};

// Value data helpers.
RegValue stringValue(std::string_view name, std::string_view text);
RegValue dwordValue(std::string_view name, std::uint32_t v);

}  // namespace ov
