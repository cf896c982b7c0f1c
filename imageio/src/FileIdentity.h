// Which file a name led to: its device and inode. A file replaced under the same name (a new
// file renamed over it, a symbolic link put in its place) has another identity.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

namespace ov::imageio {

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;

    static FileIdentity of(const struct stat& st) { return FileIdentity{st.st_dev, st.st_ino}; }
    bool operator==(const FileIdentity&) const = default;
};

}  // namespace ov::imageio
