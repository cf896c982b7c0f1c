// Small helpers of the bridge's tests: a temporary folder and environment changes
// undone at the end of a test.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

namespace ovtest {

// Creates a unique folder under the system temporary directory, aborting if that fails, and
// removes it with all its contents on destruction; copying is deleted so only one object removes
// the folder.
class TempDir {
public:
    TempDir()
    {
        // mkdtemp replaces the six X's in place, so the pattern must be a writable std::string
        // whose data() is passed.
        std::string pattern = (std::filesystem::temp_directory_path() / "ovbridge-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
    }
    ~TempDir()
    {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // With no child this gives the folder itself; str("Dokumente") gives "<folder>/Dokumente".
    std::string str(const std::string& child = {}) const
    {
        return child.empty() ? path_.string() : (path_ / child).string();
    }

private:
    std::filesystem::path path_;
};

// Sets or unsets environment variables and restores them when it goes.
class EnvGuard {
public:
    EnvGuard() = default;
    ~EnvGuard()
    {
        // Puts every touched variable back to its value from before the first change, and unsets
        // one that did not exist then.
        for (auto& [name, old] : saved_) {
            if (old)
                ::setenv(name.c_str(), old->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

    void set(const std::string& name, const std::string& value)
    {
        remember(name);
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    void unset(const std::string& name)
    {
        remember(name);
        ::unsetenv(name.c_str());
    }

private:
    void remember(const std::string& name)
    {
        // Only the first change of a name records the original, so later set or unset calls cannot
        // overwrite what is restored.
        if (saved_.count(name))
            return;
        const char* v = std::getenv(name.c_str());
        saved_[name] = v ? std::optional<std::string>(v) : std::nullopt;
    }
    // nullopt marks a variable that was absent.
    std::map<std::string, std::optional<std::string>> saved_;
};

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const std::filesystem::path& path, const std::string& text)
{
    // trunc replaces any earlier contents, and binary mode writes the text byte for byte.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace ovtest
