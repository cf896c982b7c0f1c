// The runtime folder the class library needs (XDG_RUNTIME_DIR) while its platform starts: a
// process started without one (as root, from a service or a host without a login session) gets
// one for that start, so that the library neither warns nor falls back to a folder of its own
// choosing. Nothing else in the program reads it; once the platform has started the environment
// is given back as it was, so that the programs the editor starts (the guide's viewer, the
// installer) get the environment the editor was started with.
//
// The folder is the user's: $TMPDIR (or /tmp) /ovbrevinor3-runtime-<uid>, made with mode 0700,
// used by every run of the user (at the same time or later) and never removed, so that runs that
// end in any order, or are killed, leave this one empty private folder and nothing else. A folder
// of that name is used only when it is a folder (not a symbolic link to one), owned by the user,
// with mode 0700 exactly; otherwise the run says so on standard error and uses the first of
// ovbrevinor3-runtime-<uid>.1 to .8 that passes the same checks (made when missing), kept the same
// way: a refused name does not make folders pile up either.
#pragma once

#include <optional>
#include <string>

namespace ov {

class RuntimeFolder {
public:
    // When XDG_RUNTIME_DIR is unset or empty: prepares the folder and names it in XDG_RUNTIME_DIR.
    // Otherwise leaves everything as it is.
    RuntimeFolder();
    // Gives the environment back (restoreEnvironment); the folder stays.
    ~RuntimeFolder();
    RuntimeFolder(const RuntimeFolder&) = delete;
    RuntimeFolder& operator=(const RuntimeFolder&) = delete;

    // XDG_RUNTIME_DIR as it was before (unset, or empty); for the time after the class library's
    // platform has started. Nothing when the variable was left as it was.
    void restoreEnvironment();

    // The folder named for this run; empty when the environment named one (or none could be used).
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
    bool wasEmpty_ = false;  // the variable was set, to an empty value
    bool named_ = false;     // the variable names folder_ until it is given back
};

// The user's runtime folder in base: base/ovbrevinor3-runtime-<uid>.
std::string userRuntimeFolder(const std::string& base);

// The folders used in its place when the user's is refused, in the order they are tried.
inline constexpr int kRuntimeFolderFallbacks = 8;
std::string fallbackRuntimeFolder(const std::string& base, int number);

// Makes the user's runtime folder at path, or checks the one there. Nothing when it can be used;
// else why not ("a symbolic link", "not a folder", "owned by another user", "mode 0755 instead
// of 0700" or the system's reason).
std::optional<std::string> prepareUserRuntimeFolder(const std::string& path);

}  // namespace ov
