// Stand-alone mode: the editor on an image file named on its command line. The file is read
// through the image-file library ovImageIO (libovImageIO.so in the program's folder), the main
// window runs on it, and on OK the result is saved into the same file (the library writes a new
// file and renames it over the old one).
#pragma once

#include <string>

#include "app/EditorMain.h"

class OVApp;

namespace ov {

// path: the file (the second argument), or nothing when the process got fewer than two.
// argv: the process's argument vector, handed to the library's load call. 0 after a completed
// run (saved or cancelled), -1 after a failure.
int runStandaloneMode(OVApp& app, const std::string* path, char** argv, const EditorRunHooks& hooks);

}  // namespace ov
