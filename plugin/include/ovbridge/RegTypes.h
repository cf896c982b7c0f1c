// Root keys, access rights and value types of the registry, with their Windows values.
#pragma once

#include <cstdint>
#include <string_view>

enum RegRootKey : int {
    HKEY_CURRENT_USER = 1,
    HKEY_LOCAL_MACHINE = 2,
};

// Access rights are accepted and stored; the stores only tell reading from writing.
constexpr std::uint32_t KEY_QUERY_VALUE = 0x0001;
constexpr std::uint32_t KEY_SET_VALUE = 0x0002;
constexpr std::uint32_t KEY_CREATE_SUB_KEY = 0x0004;
constexpr std::uint32_t KEY_READ = 0x20019;
constexpr std::uint32_t KEY_WRITE = 0x20006;

constexpr std::uint32_t REG_NONE = 0;
constexpr std::uint32_t REG_SZ = 1;
constexpr std::uint32_t REG_EXPAND_SZ = 2;
constexpr std::uint32_t REG_BINARY = 3;
constexpr std::uint32_t REG_DWORD = 4;
constexpr std::uint32_t REG_MULTI_SZ = 7;

namespace ov {

// "HKEY_LOCAL_MACHINE", the name a key path in the store begins with.
constexpr std::string_view rootKeyName(RegRootKey root)
{
    return root == HKEY_LOCAL_MACHINE ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

}  // namespace ov
