#include "testhost/EscapedText.h"

#include <cstdint>

namespace ovhost {
namespace {

// The length of the well-formed UTF-8 sequence at the start of s (1 to 4), or 0 when none starts
// there (a stray continuation byte, an overlong form, a surrogate, a code point beyond U+10FFFF,
// a sequence cut short).
std::size_t utf8Length(std::string_view s)
{
    const auto byte = [&](std::size_t i) { return std::uint8_t(s[i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    std::uint8_t low = 0x80;   // the range of the second byte, narrowed by the lead byte
    std::uint8_t high = 0xbf;  // against overlong forms, surrogates and code points beyond U+10FFFF
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        low = lead == 0xe0 ? 0xa0 : 0x80;
        high = lead == 0xed ? 0x9f : 0xbf;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        low = lead == 0xf0 ? 0x90 : 0x80;
        high = lead == 0xf4 ? 0x8f : 0xbf;
    } else {
        return 0;
    }
    if (s.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xbf)
            return 0;
    return length;
}

bool isControl(std::string_view sequence)
{
    const std::uint8_t lead = std::uint8_t(sequence[0]);
    if (sequence.size() == 1)
        return lead < 0x20 || lead == 0x7f;
    return lead == 0xc2 && std::uint8_t(sequence[1]) <= 0x9f;  // U+0080 to U+009F
}

void appendHex(std::string& out, std::string_view bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    for (const char c : bytes) {
        const std::uint8_t b = std::uint8_t(c);
        out += "\\x";
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
}

}  // namespace

std::string escapedText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = utf8Length(text);
        const std::string_view sequence = text.substr(0, length == 0 ? 1 : length);
        if (length == 0 || isControl(sequence))
            appendHex(out, sequence);
        else if (sequence == "\\")
            out += "\\\\";
        else
            out += sequence;
        text.remove_prefix(sequence.size());
    }
    return out;
}

}  // namespace ovhost
