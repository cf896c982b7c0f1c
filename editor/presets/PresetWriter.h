// Writes one preset as a format-3 ".ovp" file:
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <root>
//       <OrvelWorks>
//           <OrvelBrevinor Version="3.0.2">
//               <My__Look NAME="My  Look" AUTHOR=... CATEGORY="MyOrvel">
//                   <Parameters Output_Mode="0" ... Fatten_Edge="0"/>
//               </My__Look>
//           </OrvelBrevinor>
//       </OrvelWorks>
//   </root>
//
// The preset element is named after the preset (see presetElementName); its 14 attributes are
// "NAME", "AUTHOR", "AuthorID", "WEBURL", "DESCRIPTION", "SEQNUM", "Mod" (always "1"), "THUMBURL"
// (always empty), "CreationDate", "GoodFor", "AlsoGoodFor", "MyRating", "SharedRating" and
// "CATEGORY"; the 20 parameters are stored times 1000 (see presetParamText).
//
// The file is written through a temporary file that replaces the old one only when everything
// was written, so a failed rewrite leaves an existing preset file as it was.
#pragma once

#include <QString>

#include "presets/PresetData.h"

class PresetWriter {
public:
    // True when the whole file was written. On failure writes the line
    // "Error: Cannot write file <path>: <cause>" to standard error; a text holding a character
    // that XML cannot hold (a control character) is such a failure.
    bool writeFile(const QString& path, const PresetData& preset);
};
