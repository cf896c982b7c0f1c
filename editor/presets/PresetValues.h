// The conversions between the values of a preset and the attribute texts of a preset file.
#pragma once

#include <QString>

#include <cstdint>

#include "ovbridge/ParamsTable.h"
#include "ovbridge/PiParam.h"

namespace ov {

// How a file stores the 20 parameters: format 1 as they are, formats 2 and 3 times 1000.
enum class PresetScale { AsIs, Thousandfold };

// The written text of one parameter (stored times 1000): an integer is multiplied in 64 bits and
// written in decimal; a real is multiplied by 1000.0 and written in the general format with 6
// significant digits ("500", "12345.7", "1.23457e+06", "1e-05"), whatever the locale.
QString presetParamText(const piParam& params, const ParamDef& entry);

// Sets one parameter from its attribute text (a missing attribute is an empty text).
// Integers (OMD, DMD, DINV) are decimal integers, divided by 1000 toward zero when stored
// thousandfold; SCS is read as a real, divided by 1000.0 and truncated toward zero; the reals are
// divided by 1000.0. Empty, unparsable or non-finite text ("nan", "inf", "1e400"), and an integer
// that does not fit the field, give the parameter its default; finite values outside the
// controls' ranges are kept.
void readPresetParam(const QString& text, const ParamDef& entry, PresetScale scale, piParam& params);

// "SEQNUM", "MyRating", "SharedRating": a decimal integer; empty or not an integer gives 0.
std::int32_t presetInteger(const QString& text);

// "Mod": a decimal integer other than 0 is a user preset; empty or not a number is predefined.
bool presetModifiable(const QString& text);

// The format major of a "Version" text: the value of its first character, 0 when that is no
// digit or the text is empty ("3.0.2" gives 3, "10.0" gives 1).
int presetFormatMajor(const QString& version);

}  // namespace ov
