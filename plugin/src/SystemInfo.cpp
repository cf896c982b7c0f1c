/*
 * Builds the system-information text block that TraceNewSession writes into a new trace file.
 * uname gives the machine name and the kernel release. /proc/cpuinfo and
 * /proc/sys/vm/mmap_min_addr give processor and address numbers, and sysconf gives the processor
 * count and page size. Each fact becomes one line of at most 127 characters through appendf,
 * appended in a fixed order between two rule lines.
 */
#include "ovbridge/SystemInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>

namespace ov {
namespace {

// The processor architecture code of the trace header: 9 x86-64, 12 ARM64, 0 x86, 0xFFFF unknown.
unsigned architectureCode(std::string_view machine)
{
    if (machine == "x86_64")
        return 9;
    if (machine == "aarch64")
        return 12;
    if (machine == "i386" || machine == "i486" || machine == "i586" || machine == "i686")
        return 0;
    return 0xFFFF;
}

// The highest user-space address of the architecture.
std::uintptr_t maxApplicationAddress(std::string_view machine)
{
    if (machine == "x86_64" || machine == "aarch64")
        return std::uintptr_t(0x7ffffffff000ull - 1);
    return UINTPTR_MAX;
}

// "key : value" of the first processor in /proc/cpuinfo, as an integer; 0 when absent.
unsigned cpuInfoNumber(std::string_view key)
{
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty())
            break;  // end of the first processor
        // The prefix test only skips lines quickly; the exact name match below keeps "model" from
        // taking the "model name" line, whose trimmed name "model name" differs from the key.
        if (!std::string_view(line).starts_with(key))
            continue;
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string_view name = std::string_view(line).substr(0, colon);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
            name.remove_suffix(1);
        if (name != key)
            continue;
        // strtoul skips the blanks after the colon; a value that is not a decimal number gives 0.
        return unsigned(std::strtoul(line.c_str() + colon + 1, nullptr, 10));
    }
    // Also reached when the file cannot be opened, since getline then fails at once.
    return 0;
}

std::uintptr_t minApplicationAddress()
{
    std::ifstream in("/proc/sys/vm/mmap_min_addr");
    unsigned long long v = 0;
    // A missing file or a non-numeric content gives 0.
    return (in >> v) ? std::uintptr_t(v) : 0;
}

void appendf(std::string& out, const char* format, auto... args)
{
    char line[128];
    // snprintf returns the full length it wanted, so a longer line is cut to the 127 characters
    // the buffer holds; a negative result appends nothing.
    const int n = std::snprintf(line, sizeof line, format, args...);
    if (n > 0)
        out.append(line, std::size_t(n) < sizeof line ? std::size_t(n) : sizeof line - 1);
}

}  // namespace

std::string systemInformationBlock()
{
    utsname u{};
    ::uname(&u);
    const unsigned arch = architectureCode(u.machine);
    unsigned major = 0, minor = 0;
    // A release such as "5.15.0-generic" gives 5 and 15; fields that do not parse stay 0.
    std::sscanf(u.release, "%u.%u", &major, &minor);

    std::string out;
    out += "System Information:\n";
    out += "===================\n";
    appendf(out, "OEM ID: %u\n", arch);
    appendf(out, "Processor Architecture: %u\n", arch);
    appendf(out, "CPU Level: %u\n", cpuInfoNumber("cpu family"));
    // Model in the high byte, stepping in the low: model 158 and stepping 10 give 158 * 256 + 10 =
    // 40458. Each cpuInfoNumber call reads the file again.
    appendf(out, "CPU Revision: %u\n", (cpuInfoNumber("model") << 8) | cpuInfoNumber("stepping"));
    appendf(out, "Number of CPUs: %u\n", unsigned(::sysconf(_SC_NPROCESSORS_ONLN)));
    appendf(out, "Min Address: %" PRIxPTR "\n", minApplicationAddress());
    appendf(out, "Max Address: %" PRIxPTR "\n", maxApplicationAddress(u.machine));
    appendf(out, "Page size: %u\n", unsigned(::sysconf(_SC_PAGESIZE)));
    appendf(out, "Windows Version: %d.%d\n", int(major), int(minor));
    out += "===================\n";
    return out;
}

}  // namespace ov
