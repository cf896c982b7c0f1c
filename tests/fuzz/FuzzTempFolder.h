// A folder of this process's own for the files a harness writes, removed when the process
// ends normally. It lies in /dev/shm where that exists, so that the libraries' flushes to disk
// cost nothing.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace ov {

class FuzzTempFolder {
public:
    explicit FuzzTempFolder(const char* prefix)
    {
        std::error_code ec;
        const char* tmp = std::getenv("TMPDIR");
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : (tmp && *tmp ? tmp : "/tmp");
        std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
    }
    ~FuzzTempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    FuzzTempFolder(const FuzzTempFolder&) = delete;
    FuzzTempFolder& operator=(const FuzzTempFolder&) = delete;

    std::filesystem::path file(const char* name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace ov
