// The About box: the product's text and a link to the maker's web site, opened
// through the host's file-list suite.
// DoAbout follows the host's names.
#pragma once

#include "hostapi/HostApi.h"

namespace ov::plugin {

inline constexpr const char* kAboutText = "Orvel Brevinor 3\n"
                                          "\n"
                                          "Version 3.0 Release 1 (04/01/2010)\n"
                                          "Copyright (C) 2010 Orvel Works. All rights reserved.\n"
                                          "\n"
                                          "Flattens a photograph into uniform regions.";
inline constexpr const char* kAboutLink = "www.orvelworks.com";

// The host lacks a suite the module needs (no basic suite, or the suite cannot be had).
inline constexpr OSErr errPlugInHostInsufficient = -30900;

void DoAbout();

}  // namespace ov::plugin
