// The text form of a registry store, a subset of the registry editor's export format:
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Orvel Works\Orvel Brevinor 3\InstallPath]
//   @="/opt/orvelworks/brevinor3/"
//   "Count"=dword:0000002a
//   "Blob"=hex:01,02,ff
//   "List"=hex(7):61,00,62,00,00
//
// Strings take the escapes \\ and \"; string data is 8-bit (UTF-8) text. Comments
// start with ';'. Hex data may continue on the next line after a trailing '\'.
// Malformed lines, deletions ("[-...]", "=-") and values outside a section are skipped.
#pragma once

#include <string>
#include <string_view>

#include "ovbridge/RegDocument.h"

namespace ov {

RegDocument parseRegText(std::string_view text);
std::string formatRegText(const RegDocument& document);

}  // namespace ov
