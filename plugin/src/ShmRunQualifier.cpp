/*
 * Builds the run qualifier that is appended to shared-memory object names. The text is cut to 64
 * characters, any other character becomes '_', and empty text is replaced by the user id. newRun
 * makes "uid-pid-counter", fromEnvironment reads the qualifier back from kShmRunVariable, and
 * hostPid recovers the pid from such text.
 */
#include "ovbridge/ShmRunQualifier.h"

#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace ov {
namespace {

constexpr std::size_t kMaxQualifierLength = 64;

bool allowed(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '-';
}

// A number in plain decimal as std::to_string writes it (digits only, no sign, no leading zero),
// up to max; nothing for anything else.
std::optional<std::uint64_t> plainNumber(std::string_view text, std::uint64_t max)
{
    // Twenty digits cover the largest uint64 value, and a leading zero is refused so that each
    // number has one spelling.
    if (text.empty() || text.size() > 20 || (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value > max)
        return std::nullopt;
    return value;
}

}  // namespace

ShmRunQualifier::ShmRunQualifier(std::string_view text)
{
    text = text.substr(0, kMaxQualifierLength);
    // "a/b c" becomes "a_b_c".
    for (char c : text)
        text_ += allowed(c) ? c : '_';
    if (text_.empty())
        text_ = std::to_string(::getuid());
}

ShmRunQualifier ShmRunQualifier::fromEnvironment()
{
    const char* v = std::getenv(kShmRunVariable);
    return ShmRunQualifier(v ? v : "");
}

#ifndef OV_BRIDGE_EDITOR
ShmRunQualifier ShmRunQualifier::newRun()
{
    // The counter starts at 1 in every newRun text, which hostPid's nonzero check requires.
    static std::atomic<unsigned> counter{0};
    return ShmRunQualifier(std::to_string(::getuid()) + "-" + std::to_string(::getpid()) + "-" +
                           std::to_string(++counter));
}
#endif

std::optional<pid_t> ShmRunQualifier::hostPid(std::string_view text)
{
    const std::size_t first = text.find('-');
    const std::size_t second = first == std::string_view::npos ? first : text.find('-', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const auto uid = plainNumber(text.substr(0, first), std::numeric_limits<uid_t>::max());
    const auto pid = plainNumber(text.substr(first + 1, second - first - 1), std::numeric_limits<pid_t>::max());
    const auto counter = plainNumber(text.substr(second + 1), std::numeric_limits<unsigned>::max());
    // Only this user's runs with a nonzero pid and counter are accepted: for user 1000,
    // "1000-4242-1" gives 4242 and "1000-4242-0" gives nothing.
    if (!uid || *uid != ::getuid() || !pid || *pid == 0 || !counter || *counter == 0)
        return std::nullopt;
    return pid_t(*pid);
}

std::string ShmRunQualifier::environmentEntry() const { return std::string(kShmRunVariable) + "=" + text_; }

std::string ShmRunQualifier::objectName(std::string_view name) const
{
    // With the qualifier "1000-4242-1", objectName("Seg") gives "Seg.1000-4242-1".
    std::string s(name);
    s += '.';
    s += text_;
    return s;
}

}  // namespace ov
