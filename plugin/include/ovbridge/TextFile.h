// Whole text files: read at once, and replaced atomically. A replacement goes to a
// temporary file in the same folder, flushed to disk and then renamed over the file, so
// a reader sees either the old or the new contents, whole; a failed replacement leaves
// the file as it was and no temporary file behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ov {

// Reads the whole regular file into text: 0, or an errno value (EISDIR for a folder,
// EINVAL for any other file that is not a regular file, EFBIG for a file of more than
// maxBytes, found before anything is read). Never blocks on a FIFO.
int readTextFile(const std::string& path, std::string& text, std::size_t maxBytes = SIZE_MAX);

// Replaces the file's contents with text: 0, or the errno value of the step that failed.
// The new file keeps the permission bits of the file it replaces (0644 for a new file).
int replaceTextFile(const std::string& path, std::string_view text);

}  // namespace ov
