// Writes the content of one open file over another file's own bytes: from its first byte, cut
// to the new length and flushed to disk. The file written keeps its inode, so its owner, group,
// mode, ACLs and hard links stay; what a cut-short copy leaves is the caller's to tell.
#pragma once

namespace ov::imageio {

struct InPlaceCopyResult {
    int error = 0;         // errno of the step that failed, 0 when the copy is complete and on disk
    bool touched = false;  // whether the target's bytes may have changed
};

// Copies everything of from (read from its start) over to. The room the new content needs
// beyond the target's length is claimed first, so that a full disk refuses the copy before any
// byte of the target is written.
InPlaceCopyResult copyOver(int from, int to) noexcept;

namespace testing {
// Makes the next copy fail with EIO once this many bytes of the target have been overwritten.
void failCopyAfter(long long bytes);
}  // namespace testing

}  // namespace ov::imageio
