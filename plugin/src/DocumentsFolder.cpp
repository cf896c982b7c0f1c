/*
 * Finds the user's home and documents folders on a POSIX system. The home folder comes from HOME,
 * or from the password database when HOME is unset or empty. The documents folder comes from
 * XDG_DOCUMENTS_DIR in the user-dirs file under the config folder, with Documents in the home
 * folder as the fallback. It is returned only if it exists as a directory.
 */
#include "ovbridge/DocumentsFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string_view>
#include <vector>

namespace ov {
namespace {

bool isDirectory(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// An unset variable gives an empty string, and so does a variable set to the empty string.
std::string nonEmptyEnv(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// The value of XDG_DOCUMENTS_DIR in a user-dirs.dirs file: a shell assignment whose
// value is "$HOME/..." or an absolute path, in double quotes.
std::optional<std::string> documentsEntry(const std::string& file, const std::string& home)
{
    std::ifstream in(file);
    std::string line;
    constexpr std::string_view key = "XDG_DOCUMENTS_DIR=";
    while (std::getline(in, line)) {
        std::string_view l = line;
        // Leading spaces and tabs are skipped; comment lines starting with '#' then fail the key
        // check.
        while (!l.empty() && (l.front() == ' ' || l.front() == '\t'))
            l.remove_prefix(1);
        if (!l.starts_with(key))
            continue;
        l.remove_prefix(key.size());
        // Unquoted values are skipped.
        if (l.size() < 2 || l.front() != '"')
            continue;
        // Text after the closing quote is ignored, and backslash escapes are not interpreted.
        const auto close = l.find('"', 1);
        if (close == std::string_view::npos)
            continue;
        std::string_view value = l.substr(1, close - 1);
        std::string path;
        if (value.starts_with("$HOME")) {
            // With home "/home/u", "$HOME/Docs" becomes "/home/u/Docs".
            path = home + std::string(value.substr(5));
        } else if (value.starts_with("/")) {
            path = std::string(value);
        } else {
            continue;
        }
        // The first usable assignment wins, and the rest of the file is not read.
        return path;
    }
    return std::nullopt;
}

}  // namespace

std::string homeFolder()
{
    std::string home = nonEmptyEnv("HOME");
    if (!home.empty())
        return home;
    // sysconf returns -1 when there is no fixed limit; 16384 bytes are used in that case.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
    passwd pw{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

std::optional<std::string> documentsFolder()
{
    const std::string home = homeFolder();
    std::string config = nonEmptyEnv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is treated as unset.
    if (config.empty() || config.front() != '/') {
        if (home.empty())
            return std::nullopt;
        config = home + "/.config";
    }
    std::optional<std::string> folder = documentsEntry(config + "/user-dirs.dirs", home);
    if (!folder) {
        if (home.empty())
            return std::nullopt;
        folder = home + "/Documents";
    }
    // A configured folder that does not exist gives nullopt, with no fallback to the Documents
    // folder in that case.
    if (!isDirectory(*folder))
        return std::nullopt;
    return folder;
}

}  // namespace ov
