#include "app/RuntimeFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace ov {

RuntimeFolder::RuntimeFolder()
{
    const char* named = std::getenv("XDG_RUNTIME_DIR");
    if (named && *named)
        return;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ovbrevinor3-runtime-XXXXXX";
    if (!::mkdtemp(pattern.data()))  // mkdtemp makes the folder with mode 0700
        return;
    created_ = pattern;
    ::setenv("XDG_RUNTIME_DIR", created_.c_str(), 1);
}

RuntimeFolder::~RuntimeFolder()
{
    if (created_.empty())
        return;
    ::unsetenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    std::filesystem::remove_all(created_, ec);
}

}  // namespace ov
