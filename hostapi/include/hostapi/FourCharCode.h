// Four-character codes of the host's filter plug-in interface.
//
// A code is four ASCII characters packed into 32 bits, the first character in the
// most significant byte: fourcc("omd_") == 0x6F6D645F. Built by a constexpr function
// so that no multi-character literal (whose value the compiler chooses) is ever used.
#pragma once

#include <cstdint>

constexpr std::uint32_t fourcc(const char (&code)[5])
{
    return (std::uint32_t(std::uint8_t(code[0])) << 24) | (std::uint32_t(std::uint8_t(code[1])) << 16) |
           (std::uint32_t(std::uint8_t(code[2])) << 8) | std::uint32_t(std::uint8_t(code[3]));
}

static_assert(fourcc("8BFM") == 0x3842464Du && fourcc("omd_") == 0x6F6D645Fu);
