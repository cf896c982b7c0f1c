#include "ovbridge/ShmRunQualifier.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace ov {
namespace {

constexpr std::size_t kMaxQualifierLength = 64;

bool allowed(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '-';
}

}  // namespace

ShmRunQualifier::ShmRunQualifier(std::string_view text)
{
    text = text.substr(0, kMaxQualifierLength);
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
    static std::atomic<unsigned> counter{0};
    return ShmRunQualifier(std::to_string(::getuid()) + "-" + std::to_string(::getpid()) + "-" +
                           std::to_string(++counter));
}
#endif

std::string ShmRunQualifier::environmentEntry() const { return std::string(kShmRunVariable) + "=" + text_; }

std::string ShmRunQualifier::objectName(std::string_view name) const
{
    std::string s(name);
    s += '.';
    s += text_;
    return s;
}

}  // namespace ov
