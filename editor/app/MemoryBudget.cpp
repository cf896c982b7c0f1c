/*
 * Estimates the memory the process can still allocate and the memory an image's display copies
 * will need. availableMemoryBytes takes the smallest of three bounds, each read from the kernel's
 * files: the address-space limit less the space in use, MemAvailable plus SwapFree, and the cgroup
 * v2 limit less current usage. A bound that cannot be read, or has no limit, drops out.
 */
#include "app/MemoryBudget.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace ov {
namespace {

constexpr std::uint64_t kDisplayCopies = 3;
constexpr std::uint64_t kDisplayPixelBytes = 4;

void keepLeast(std::optional<std::uint64_t>& least, std::uint64_t value)
{
    // The first known bound is taken as it is; every later one can only lower it.
    least = least ? std::min(*least, value) : value;
}

// What the address-space limit leaves.
std::optional<std::uint64_t> addressSpaceLeft()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    // The first field of statm is the total program size, counted in pages.
    if (!(statm >> pages))
        return std::nullopt;
    const std::uint64_t used = pages * std::uint64_t(::sysconf(_SC_PAGESIZE));
    // Clamped to zero when use already reaches the limit, so the unsigned subtraction cannot wrap.
    return used < limit.rlim_cur ? limit.rlim_cur - used : 0;
}

// MemAvailable plus SwapFree of /proc/meminfo.
std::optional<std::uint64_t> systemAvailable()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string name;
    std::uint64_t kib = 0;
    std::string unit;
    std::optional<std::uint64_t> available, swapFree;
    while (meminfo >> name >> kib) {
        // Drops the rest of the line (the " kB" unit), so the next read starts at the next field's
        // name.
        std::getline(meminfo, unit);
        if (name == "MemAvailable:")
            available = kib * 1024;
        else if (name == "SwapFree:")
            swapFree = kib * 1024;
    }
    if (!available)
        return std::nullopt;
    return *available + swapFree.value_or(0);
}

// What the limit of this process's control group (version 2) leaves.
std::optional<std::uint64_t> controlGroupLeft()
{
    std::ifstream membership("/proc/self/cgroup");
    std::string line;
    std::string group;
    while (std::getline(membership, line))
        if (line.rfind("0::", 0) == 0)
            group = line.substr(3);
    if (group.empty())
        return std::nullopt;
    // The root group "/" is the hierarchy's folder itself, with no trailing slash added.
    const std::string folder = "/sys/fs/cgroup" + (group == "/" ? std::string() : group);
    std::ifstream maxFile(folder + "/memory.max");
    std::ifstream currentFile(folder + "/memory.current");
    std::uint64_t max = 0, current = 0;
    if (!(maxFile >> max) || !(currentFile >> current))  // "max": no limit
        return std::nullopt;
    return current < max ? max - current : 0;
}

}  // namespace

std::optional<std::uint64_t> availableMemoryBytes()
{
    std::optional<std::uint64_t> least;
    for (const std::optional<std::uint64_t> bound : {addressSpaceLeft(), systemAvailable(), controlGroupLeft()})
        if (bound)
            keepLeast(least, *bound);
    return least;
}

std::uint64_t displayMemoryBytes(int width, int height)
{
    // Negative sizes count as zero; a 1000 x 1000 image gives 3 * 4 * 1,000,000 = 12,000,000
    // bytes.
    return kDisplayCopies * kDisplayPixelBytes * std::uint64_t(std::max(width, 0)) * std::uint64_t(std::max(height, 0));
}

}  // namespace ov
