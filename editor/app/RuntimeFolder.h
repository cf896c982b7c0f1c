// The runtime folder the class library needs (XDG_RUNTIME_DIR). A process started without one
// (as root, from a service or a host without a login session) gets a private folder for the run,
// so that the library neither warns nor falls back to a shared folder in /tmp.
#pragma once

#include <string>

namespace ov {

class RuntimeFolder {
public:
    // When XDG_RUNTIME_DIR is unset or empty: creates a folder only this user can enter (0700) in
    // $TMPDIR or /tmp and names it in XDG_RUNTIME_DIR. Otherwise leaves everything as it is.
    RuntimeFolder();
    // Removes the folder it created, with whatever the run left in it, and unsets the variable.
    ~RuntimeFolder();
    RuntimeFolder(const RuntimeFolder&) = delete;
    RuntimeFolder& operator=(const RuntimeFolder&) = delete;

    // The folder created for this run; empty when the environment named one.
    const std::string& created() const { return created_; }

private:
    std::string created_;
};

}  // namespace ov
