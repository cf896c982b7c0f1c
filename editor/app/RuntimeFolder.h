// The runtime folder the class library needs (XDG_RUNTIME_DIR). A process started without one
// (as root, from a service or a host without a login session) gets one, so that the library
// neither warns nor falls back to a folder of its own choosing.
//
// The folder is the user's: $TMPDIR (or /tmp) /ovbrevinor3-runtime-<uid>, made with mode 0700 and
// reused by every later run, so that runs that were killed leave at most this one folder behind.
// A folder of that name is used only when it is a folder (not a symbolic link to one), owned by
// the user, with mode 0700 exactly; otherwise the run makes a folder of its own beside it
// (ovbrevinor3-runtime-<uid>.XXXXXX, mode 0700) and says so on standard error.
#pragma once

#include <optional>
#include <string>

namespace ov {

class RuntimeFolder {
public:
    // When XDG_RUNTIME_DIR is unset or empty: prepares the folder and names it in XDG_RUNTIME_DIR.
    // Otherwise leaves everything as it is.
    RuntimeFolder();
    // Unsets the variable and removes the folder: the user's folder only when the run left it
    // empty (another run of the user may still use it), the run's own folder with whatever is in
    // it.
    ~RuntimeFolder();
    RuntimeFolder(const RuntimeFolder&) = delete;
    RuntimeFolder& operator=(const RuntimeFolder&) = delete;

    // The folder named for this run; empty when the environment named one.
    const std::string& created() const { return created_; }

private:
    std::string created_;
    bool ownFolder_ = false;  // made for this run alone
};

// The user's runtime folder in base: base/ovbrevinor3-runtime-<uid>.
std::string userRuntimeFolder(const std::string& base);

// Makes the user's runtime folder at path, or checks the one there. Nothing when it can be used;
// else why not ("a symbolic link", "not a folder", "owned by another user", "mode 0755 instead
// of 0700" or the system's reason).
std::optional<std::string> prepareUserRuntimeFolder(const std::string& path);

}  // namespace ov
