/*
 * Reads and writes parameter text: one parameter per line, a four-character key, blanks, then a
 * value, with blank lines and lines whose first non-blank character is '#' skipped.
 * parseParamsText splits the text into lines, trims each and passes the rest to parseLine.
 * parseLine looks the key up in the parameter table and reads the value as an integer or a real by
 * that entry's kind. formatParamsText writes items back in the same shape, and defaultParamsItems
 * builds items from the default parameters. Every error is a ParamsTextError naming the one-based
 * line.
 */
#include "testhost/ParamsText.h"

#include <locale.h>
#include <stdlib.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <optional>

#include "ovbridge/ParamsTable.h"
#include "testhost/EscapedText.h"

namespace ovhost {
namespace {

std::string keyText(DescriptorKeyID key)
{
    // Character i takes the byte at shift 24 - 8i, so the most significant byte comes first and
    // the lowest byte last.
    std::string s(4, ' ');
    for (int i = 0; i < 4; ++i)
        s[std::size_t(i)] = char((key >> (24 - 8 * i)) & 0xFF);
    return s;
}

std::string_view trimmed(std::string_view s)
{
    // Text of only spaces, tabs and carriage returns, or no text, gives an empty view; stripping
    // '\r' lets CRLF lines read like LF lines.
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Never returns, so callers need no code after a fault.
[[noreturn]] void fault(std::size_t lineNumber, const std::string& what)
{
    throw ParamsTextError("line " + std::to_string(lineNumber) + ": " + what);
}

// Text of the file in a message, in quotes and escaped: a key or value may hold any byte.
std::string quoted(std::string_view text)
{
    std::string out(1, '"');
    out += escapedText(text);
    out += '"';
    return out;
}

// A real as strtod reads it in the C locale (decimal or hexadecimal), taking the whole text. A
// value too small for a normal double reads as the nearest subnormal or zero, as the writer's
// shortest texts of subnormals need; a value beyond the largest double, infinity and NaN are
// refused: no parameter takes them.
std::optional<double> realValue(const std::string& value)
{
    // Made on the first call and kept; with it strtod_l takes '.' as the decimal point whatever
    // the process locale is. If it cannot be made, every real is refused.
    static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", locale_t(0));
    if (value.empty() || !cLocale)
        return std::nullopt;
    char* end = nullptr;
    // Cleared so that an ERANGE seen below comes from this call alone.
    errno = 0;
    const double v = ::strtod_l(value.c_str(), &end, cLocale);
    // Trailing text such as "1.5x" leaves end short of the value's end and is refused, as are
    // "inf" and "nan".
    if (end != value.c_str() + value.size() || !std::isfinite(v))
        return std::nullopt;
    // ERANGE with a magnitude of at most 1 is underflow and is kept: "1e-310" reads as a
    // subnormal.
    if (errno == ERANGE && std::fabs(v) > 1.0)
        return std::nullopt;  // overflow where the rounding mode gives the largest double, not infinity
    return v;
}

DescriptorItem parseLine(std::string_view line, std::size_t lineNumber)
{
    // The key ends at the first space or tab; the caller has trimmed the line, so a key with no
    // value finds no blank and faults.
    const auto blank = line.find_first_of(" \t");
    if (blank == std::string_view::npos)
        fault(lineNumber, "expected \"key value\"");
    const std::string_view keyName = line.substr(0, blank);
    // The value is everything after the key, trimmed; a blank inside it stays and makes it fail to
    // parse.
    const std::string value(trimmed(line.substr(blank)));
    if (keyName.size() != 4)
        fault(lineNumber, "unknown key " + quoted(keyName));
    const DescriptorKeyID key = fourcc({keyName[0], keyName[1], keyName[2], keyName[3], 0});
    const ov::ParamDef* entry = ov::findParamByKey(key);
    // A four-character key missing from the table gets the same message as a key of the wrong
    // length.
    if (!entry)
        fault(lineNumber, "unknown key " + quoted(keyName));

    if (entry->isInt()) {
        std::int32_t v = 0;
        // from_chars takes a leading minus but no plus sign; a value beyond int32_t gives
        // result_out_of_range and faults.
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
        if (ec != std::errc() || end != value.data() + value.size() || value.empty())
            fault(lineNumber, quoted(value) + " is no integer");
        return DescriptorItem::ofInteger(key, v);
    }
    const std::optional<double> v = realValue(value);
    if (!v)
        fault(lineNumber, quoted(value) + " is no number");
    return DescriptorItem::ofFloat(key, *v);
}

}  // namespace

std::vector<DescriptorItem> parseParamsText(std::string_view text)
{
    // Checked before any line is read, so this error carries no line number.
    if (text.size() > kMaxParamsTextBytes)
        throw ParamsTextError(tooLongText());
    std::vector<DescriptorItem> items;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const auto eol = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, eol));
        // A last line with no newline leaves nothing, ending the loop after it.
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        // Counted before skipping, so blank and comment lines still count toward later line
        // numbers.
        ++lineNumber;
        // A '#' after a value is part of the value, not a comment.
        if (line.empty() || line.front() == '#')
            continue;
        items.push_back(parseLine(line, lineNumber));
    }
    return items;
}

std::string tooLongText()
{
    return "longer than " + std::to_string(kMaxParamsTextBytes / 1024) +
           " KiB: no parameter text is that long (20 lines hold every parameter)";
}

std::string formatParamsText(const std::vector<DescriptorItem>& items)
{
    std::string text;
    for (const DescriptorItem& item : items) {
        char value[64];
        // to_chars with no format writes the shortest text that reads back as the same double,
        // which realValue accepts.
        const auto [end, ec] = item.type == typeInteger ? std::to_chars(value, value + sizeof value, item.integer)
                                                        : std::to_chars(value, value + sizeof value, item.real);
        // On a to_chars error the value text is empty.
        text += keyText(item.key) + " " + std::string(value, ec == std::errc() ? end : value) + "\n";
    }
    return text;
}

std::vector<DescriptorItem> defaultParamsItems()
{
    const piParam defaults = ov::defaultParams();
    std::vector<DescriptorItem> items;
    // Items follow kScriptWriteOrder, not table order; each entry's member pointer picks its field
    // out of the defaults.
    for (std::size_t index : ov::kScriptWriteOrder) {
        const ov::ParamDef& entry = ov::kParamTable[index];
        items.push_back(entry.isInt() ? DescriptorItem::ofInteger(entry.key, defaults.*entry.intField)
                                      : DescriptorItem::ofFloat(entry.key, defaults.*entry.realField));
    }
    return items;
}

}  // namespace ovhost
