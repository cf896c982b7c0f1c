// A new file written in its target's folder and put in the target's place only when complete.
//
// On Linux the new file has no name while it is written (O_TMPFILE): a crash, even kill -9,
// leaves nothing in the folder. commit() flushes it to disk, links it in under a temporary name
// and renames that over the target at once. Only where the file system refuses unnamed files is
// the new file created under its temporary name ("NAME.ovtmp-XXXXXXXX"); a crash while it is
// written can then leave that file behind. Without a successful commit the target is left as it
// was and nothing of the new file remains.
//
// The new file takes the target's owner, group and mode. Where the process may not give it the
// target's owner or group (another user's file in a shared folder, a group the user is not a
// member of), a rename would take the file over; commit() then writes the complete new file's
// bytes into the target itself instead (in place), which keeps its inode with its owner, group,
// mode, ACLs and hard links. The complete new file is first given its temporary name and kept
// until the copy is on disk: a crash during the copy leaves the target partly overwritten and the
// complete result beside it as "NAME.ovtmp-XXXXXXXX"; a copy that fails part way keeps it too
// (PARTIAL). A full disk is found before the target's first byte is written.
//
// The target must be a regular file the process may write, as an in-place write would need:
// replacing it by rename would otherwise ignore its write protection. A file whose owner may not
// write it (mode 0444) is write-protected for every user, root too. A target given with an
// expected identity must still be that file, at the start and again right before the rename (or
// the in-place copy, checked on the opened file). A symbolic link is followed: the file it points
// to is replaced, the link kept. The folder must be writable in either way, since the new file is
// made there first.
#pragma once

#include "FileIdentity.h"
#include "hostrows/UniqueFd.h"

#include <optional>
#include <string>
#include <sys/stat.h>

namespace ov::imageio {

class AtomicFile {
public:
    // Throws ImageIOError WRITE (with the system's error) when the target cannot be replaced or
    // the new file cannot be created, PROTECTED when it is write-protected, CHANGED when the target
    // is not the expected file.
    explicit AtomicFile(const std::string& target, std::optional<FileIdentity> expected = std::nullopt);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Open for reading and writing.
    int fd() const { return fd_.get(); }
    // True when the new file has no name until commit.
    bool unnamed() const { return unnamed_; }
    // True when commit writes into the target in place, since a new file could not keep the
    // target's owner or group.
    bool inPlace() const { return inPlace_; }
    // Throws ImageIOError WRITE, PROTECTED or CHANGED; the target is then untouched. Throws
    // PARTIAL when an in-place copy failed part way: its text is then the path of the kept
    // complete file.
    void commit();

private:
    void checkTarget();
    void createUnnamed();
    void createNamed();
    void linkIn();
    void writeInPlace();

    std::string target_;  // the file that is replaced, links resolved (for messages)
    std::string name_;    // its name in folder_
    UniqueFd folder_;
    UniqueFd fd_;
    bool unnamed_ = false;
    bool inPlace_ = false;
    std::string tempName_;  // the new file's name in folder_ once it has one
    std::optional<FileIdentity> expected_;
    std::optional<struct stat> existing_;  // the target as first found, when it exists
    bool committed_ = false;               // the target holds the new content: the temporary name goes
    bool keepNew_ = false;                 // the target is partly overwritten: the complete new file stays
};

namespace testing {
// Makes the next commit fail at the given step, to prove that a failed save keeps the target.
enum class CommitFault { None, Sync, Rename };
void injectCommitFault(CommitFault fault);
// Creates the new file under its temporary name, as on a file system without unnamed files.
void forceNamedTemporary(bool named);
}  // namespace testing

}  // namespace ov::imageio
