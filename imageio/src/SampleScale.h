// 16-bit file samples (0..65535) against host samples (0..32768).
//
// A file value v loads as toHost16(v), v * 32768 / 65535 rounded to nearest. Each host value s
// is reached from one or two neighbouring file values, lowestFileValue(s) .. highestFileValue(s).
// The offset of v within that run (0 or 1) is its residue; keeping it makes a save of an
// untouched sample give back v exactly.
#pragma once

#include <algorithm>
#include <cstdint>

namespace ov::imageio {

inline constexpr uint32_t kHostMax16 = 32768;

constexpr uint16_t toHost16(uint16_t v) { return static_cast<uint16_t>((uint32_t{v} * kHostMax16 + 32767u) / 65535u); }

// The value written for a host sample when nothing else is known: s * 65535 / 32768 rounded to
// nearest; toHost16(toFile16(s)) == s.
constexpr uint16_t toFile16(uint32_t s)
{
    s = std::min(s, kHostMax16);
    return static_cast<uint16_t>((s * 65535u + 16384u) / kHostMax16);
}

constexpr uint16_t lowestFileValue(uint32_t s)
{
    return static_cast<uint16_t>(std::min(s, kHostMax16) * 65535u / kHostMax16);
}

constexpr uint16_t highestFileValue(uint32_t s)
{
    s = std::min(s, kHostMax16);
    return s == kHostMax16 ? uint16_t{65535} : static_cast<uint16_t>(lowestFileValue(s + 1) - 1);
}

constexpr unsigned residueOf(uint16_t v) { return static_cast<unsigned>(v - lowestFileValue(toHost16(v))); }

// The file value for host value s that carries the given residue, kept inside s's run.
constexpr uint16_t fileValueWithResidue(uint32_t s, unsigned residue)
{
    return static_cast<uint16_t>(std::min<uint32_t>(lowestFileValue(s) + residue, highestFileValue(s)));
}

}  // namespace ov::imageio
