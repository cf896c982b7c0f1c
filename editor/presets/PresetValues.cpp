/*
 * Converts between preset attribute texts and piParam fields. The public functions choose a parser
 * from the ParamDef entry's field kind. The hidden helpers parse the text, undo the thousandfold
 * storage and check the range. Any failure becomes std::nullopt, so readPresetParam can fall back
 * to the entry's default.
 */
#include "presets/PresetValues.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace ov {

namespace {

constexpr double kStoredFactor = 1000.0;

std::optional<qint64> parseInteger(const QString& text)
{
    bool ok = false;
    // Only base 10 is accepted, so "0x10" or "1.5" fail and the caller uses the default.
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// QString::toDouble takes "nan" and "inf" as numbers: they are none here.
std::optional<double> parseReal(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

std::optional<std::int32_t> readInteger(const QString& text, PresetScale scale)
{
    std::optional<qint64> value = parseInteger(text);
    if (!value)
        return std::nullopt;
    if (scale == PresetScale::Thousandfold)
        *value /= 1000;  // toward zero: 2999 gives 2
    // The range check comes after the division, so a stored 3000000000 becomes 3000000 and fits.
    if (*value < std::numeric_limits<std::int32_t>::min() || *value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return std::int32_t(*value);
}

// SCS is stored like an integer but read as a real and truncated; the truncation is clamped to
// the field's range, so that no conversion is undefined.
std::optional<std::int32_t> readTruncatedReal(const QString& text, PresetScale scale)
{
    std::optional<double> value = parseReal(text);
    if (!value)
        return std::nullopt;
    if (scale == PresetScale::Thousandfold)
        *value /= kStoredFactor;
    // Truncation goes toward zero: a stored "-2500" gives -2.5 and then -2.
    const double truncated = std::trunc(*value);
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    return std::int32_t(std::clamp(truncated, lowest, highest));
}

std::optional<double> readReal(const QString& text, PresetScale scale)
{
    std::optional<double> value = parseReal(text);
    if (value && scale == PresetScale::Thousandfold)
        *value /= kStoredFactor;
    return value;
}

}  // namespace

QString presetParamText(const piParam& params, const ParamDef& entry)
{
    if (entry.isInt())
        return QString::number(qint64(params.*entry.intField) * 1000);
    return QString::number(params.*entry.realField * kStoredFactor, 'g', 6);
}

void readPresetParam(const QString& text, const ParamDef& entry, PresetScale scale, piParam& params)
{
    if (entry.isInt()) {
        // SCS is told apart only by comparing the member pointer; every other integer field keeps
        // the strict integer parse.
        const bool isColorspace = entry.intField == &piParam::SCS;
        const std::optional<std::int32_t> value =
            isColorspace ? readTruncatedReal(text, scale) : readInteger(text, scale);
        params.*entry.intField = value.value_or(std::int32_t(entry.defaultValue));
    } else {
        params.*entry.realField = readReal(text, scale).value_or(entry.defaultValue);
    }
}

std::int32_t presetInteger(const QString& text)
{
    bool ok = false;
    // Uses toInt, so "12abc" or a value beyond the int range gives 0.
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

bool presetModifiable(const QString& text)
{
    const std::optional<qint64> value = parseInteger(text);
    // "0" and unparsable text give false; any other integer, negative ones included, gives true.
    return value && *value != 0;
}

int presetFormatMajor(const QString& version)
{
    if (version.isEmpty())
        return 0;
    const QChar first = version.front();
    // The test is on the ASCII code range, so other Unicode digits give 0.
    return first >= u'0' && first <= u'9' ? first.unicode() - u'0' : 0;
}

}  // namespace ov
