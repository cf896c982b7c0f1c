// A new file written beside its target and put in the target's place only when complete.
//
// The constructor creates a temporary file in the target's folder. commit() flushes it to disk,
// gives it the target's permission bits and renames it over the target. Without a successful
// commit the temporary file is removed and the target is left as it was.
#pragma once

#include <string>

namespace ov::imageio {

class AtomicFile {
public:
    // Throws ImageIOError WRITE when the temporary file cannot be created.
    explicit AtomicFile(const std::string& target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    int fd() const { return fd_; }
    const std::string& tempPath() const { return tempPath_; }
    // Throws ImageIOError WRITE; the target is then untouched.
    void commit();

private:
    std::string target_;
    std::string tempPath_;
    int fd_ = -1;
    bool committed_ = false;
};

namespace testing {
// Makes the next commit fail at the given step, to prove that a failed save keeps the target.
enum class CommitFault { None, Sync, Rename };
void injectCommitFault(CommitFault fault);
}  // namespace testing

}  // namespace ov::imageio
