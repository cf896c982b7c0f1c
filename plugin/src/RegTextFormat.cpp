/*
 * Reads and writes the registry export text format. parseRegText joins continued lines, starts a
 * key at each bracketed header and adds each "name"= or @= value line to it. It silently skips
 * lines it cannot parse, deletion headers and values before any header. formatRegText writes every
 * key and value back. Each value takes the quoted form, the dword: form or the hex form, whichever
 * its data allows, so that parsing the output gives the same bytes.
 */
#include "ovbridge/RegTextFormat.h"

#include <charconv>
#include <optional>
#include <vector>

#include "ovbridge/RegTypes.h"

namespace ov {
namespace {

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";

// Carriage returns are cut only at the end, so CRLF input parses like LF input.
std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Logical lines: physical lines joined where one ends in '\'.
std::vector<std::string> logicalLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::string current;
    bool continuing = false;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        line = trim(line);
        // A trailing backslash continues a line only outside headers and comments. The backslash
        // is dropped and the next trimmed physical line is appended, so "hex:01,\" followed by "
        // 02" becomes "hex:01,02".
        continuing = !line.empty() && line.back() == '\\' && !line.starts_with("[") && !line.starts_with(";");
        if (continuing)
            line.remove_suffix(1);
        current += line;
        if (!continuing) {
            lines.push_back(std::move(current));
            current.clear();
        }
    }
    // A continuation on the last physical line still yields its text.
    if (!current.empty())
        lines.push_back(std::move(current));
    return lines;
}

// A quoted string at the start of s; s is advanced past its closing quote.
std::optional<std::string> takeQuoted(std::string_view& s)
{
    if (s.empty() || s.front() != '"')
        return std::nullopt;
    std::string out;
    for (std::size_t i = 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') {
            s.remove_prefix(i + 1);
            return out;
        }
        if (c == '\\') {
            if (i + 1 >= s.size())
                return std::nullopt;
            const char next = s[++i];
            if (next != '\\' && next != '"')
                return std::nullopt;
            out += next;
        } else {
            out += c;
        }
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> parseHexBytes(std::string_view s)
{
    std::vector<std::uint8_t> bytes;
    s = trim(s);
    while (!s.empty()) {
        const auto comma = s.find(',');
        std::string_view item = trim(s.substr(0, comma));
        unsigned v = 0;
        // Each item must be one or two hex digits, with spaces allowed around commas: "0a, ff"
        // gives the bytes 0x0a and 0xff, and "100" fails.
        if (item.empty() || item.size() > 2)
            return std::nullopt;
        auto [p, ec] = std::from_chars(item.data(), item.data() + item.size(), v, 16);
        if (ec != std::errc{} || p != item.data() + item.size())
            return std::nullopt;
        bytes.push_back(std::uint8_t(v));
        if (comma == std::string_view::npos)
            break;
        s.remove_prefix(comma + 1);
        if (trim(s).empty())
            return std::nullopt;  // a trailing comma
    }
    return bytes;
}

std::optional<RegValue> parseValueData(std::string_view s)
{
    RegValue v;
    if (s.starts_with("\"")) {
        std::optional<std::string> text = takeQuoted(s);
        if (!text || !trim(s).empty())
            return std::nullopt;
        // The text is stored with one terminating NUL appended, so "ab" becomes 3 bytes of data.
        v.type = REG_SZ;
        v.data.assign(text->begin(), text->end());
        v.data.push_back(0);
        return v;
    }
    if (s.starts_with("dword:")) {
        s.remove_prefix(6);
        std::uint32_t x = 0;
        // At most 8 hex digits are taken, so every accepted value fits in 32 bits; "dword:ff"
        // gives 255.
        if (s.empty() || s.size() > 8)
            return std::nullopt;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), x, 16);
        if (ec != std::errc{} || p != s.data() + s.size())
            return std::nullopt;
        return dwordValue("", x);
    }
    if (s.starts_with("hex")) {
        s.remove_prefix(3);
        v.type = REG_BINARY;
        // In "hex(7):00", the number between the parentheses becomes the type. close < 2 rejects
        // "hex():", and removing close + 1 characters leaves ":00" for the check below.
        if (s.starts_with("(")) {
            const auto close = s.find("):");
            if (close == std::string_view::npos || close < 2)
                return std::nullopt;
            auto [p, ec] = std::from_chars(s.data() + 1, s.data() + close, v.type, 16);
            if (ec != std::errc{} || p != s.data() + close)
                return std::nullopt;
            s.remove_prefix(close + 1);
        }
        if (!s.starts_with(":"))
            return std::nullopt;
        std::optional<std::vector<std::uint8_t>> bytes = parseHexBytes(s.substr(1));
        if (!bytes)
            return std::nullopt;
        v.data = std::move(*bytes);
        return v;
    }
    return std::nullopt;
}

std::optional<RegValue> parseValueLine(std::string_view line)
{
    std::string name;
    // "@" names the default value, which is stored with an empty name.
    if (line.starts_with("@")) {
        line.remove_prefix(1);
    } else {
        std::optional<std::string> quoted = takeQuoted(line);
        if (!quoted)
            return std::nullopt;
        name = std::move(*quoted);
    }
    line = trim(line);
    if (!line.starts_with("="))
        return std::nullopt;
    std::optional<RegValue> v = parseValueData(trim(line.substr(1)));
    if (v)
        v->name = std::move(name);
    return v;
}

std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        // This is the inverse of takeQuoted: only backslash and quote are escaped.
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

// String data that the quoted form carries unchanged: text, one final NUL, no line breaks.
bool isPlainString(const RegValue& v)
{
    // Strings with an embedded NUL, a line break or no final NUL go out in hex form, which keeps
    // their exact bytes.
    if (v.type != REG_SZ || v.data.empty() || v.data.back() != 0)
        return false;
    for (std::size_t i = 0; i + 1 < v.data.size(); ++i)
        if (v.data[i] == 0 || v.data[i] == '\n' || v.data[i] == '\r')
            return false;
    return true;
}

std::string hexData(const RegValue& v)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out = "hex:";
    // REG_BINARY uses plain "hex:"; any other type carries its number in hex, for example
    // "hex(7):".
    if (v.type != REG_BINARY) {
        char type[16];
        auto [p, ec] = std::to_chars(type, type + sizeof type, v.type, 16);
        out = "hex(" + std::string(type, p) + "):";
    }
    for (std::size_t i = 0; i < v.data.size(); ++i) {
        if (i)
            out += ',';
        out += digits[v.data[i] >> 4];
        out += digits[v.data[i] & 15];
    }
    return out;
}

std::string valueData(const RegValue& v)
{
    if (isPlainString(v))
        return quoted(std::string_view(reinterpret_cast<const char*>(v.data.data()), v.data.size() - 1));
    // The four bytes are read little-endian and written as exactly 8 hex digits: bytes 01 00 00 00
    // give "dword:00000001". A DWORD of another length falls through to the hex form.
    if (v.type == REG_DWORD && v.data.size() == 4) {
        const std::uint32_t x = std::uint32_t(v.data[0]) | std::uint32_t(v.data[1]) << 8 |
                                std::uint32_t(v.data[2]) << 16 | std::uint32_t(v.data[3]) << 24;
        char hex[9];
        auto [p, ec] = std::to_chars(hex, hex + 8, x, 16);
        std::string digits(hex, p);
        return "dword:" + std::string(8 - digits.size(), '0') + digits;
    }
    return hexData(v);
}

}  // namespace

RegDocument parseRegText(std::string_view text)
{
    RegDocument doc;
    RegKeyData* section = nullptr;
    for (const std::string& stored : logicalLines(text)) {
        std::string_view line = stored;
        // Blank lines, comments and either version header line are skipped.
        if (line.empty() || line.front() == ';' || line == kHeader || line == "REGEDIT4")
            continue;
        if (line.front() == '[') {
            // A malformed or deletion header clears section, so the lines under it are dropped
            // rather than added to the previous key. line.size() < 3 rejects "[]".
            section = nullptr;
            if (line.back() != ']' || line.size() < 3 || line[1] == '-')
                continue;
            section = &doc.addKey(line.substr(1, line.size() - 2));
            continue;
        }
        if (!section)
            continue;
        if (std::optional<RegValue> v = parseValueLine(line))
            section->setValue(std::move(*v));
    }
    return doc;
}

std::string formatRegText(const RegDocument& document)
{
    // The version header comes first, and a blank line precedes each key.
    std::string out(kHeader);
    out += "\n";
    for (const RegKeyData& key : document.keys) {
        out += "\n[";
        out += key.path;
        out += "]\n";
        for (const RegValue& v : key.values) {
            out += v.name.empty() ? std::string("@") : quoted(v.name);
            out += '=';
            out += valueData(v);
            out += '\n';
        }
    }
    return out;
}

}  // namespace ov
