// Text from a file as a message shows it: safe to print on a terminal and whole.
#pragma once

#include <string>
#include <string_view>

namespace ovhost {

// text with every byte that a terminal would act on, or that would cut the message short, written
// as \xNN (lower-case hex): the control bytes 0x00 to 0x1f and 0x7f, the C1 controls U+0080 to
// U+009F in UTF-8, and every byte that is not part of a well-formed UTF-8 sequence. A backslash
// becomes \\, so that the shown text reads back unambiguously; any other character stays as it is.
std::string escapedText(std::string_view text);

}  // namespace ovhost
