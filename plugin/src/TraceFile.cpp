/*
 * Writes trace lines to ovtrace.txt in the documents folder, only while the OVTRACE environment
 * variable is set; each public Trace function checks it on every call. Every call opens the file,
 * writes its text once and closes it again, so no descriptor stays open between calls.
 * TraceNewSession truncates the file and starts it with a header and the system information block.
 * TraceNewSession, TraceInt and TracePtr are left out when OV_BRIDGE_EDITOR is defined.
 */
#include "ovbridge/TraceFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "hostrows/UniqueFd.h"
#include "ovbridge/DocumentsFolder.h"
#ifndef OV_BRIDGE_EDITOR
#include "ovbridge/SystemInfo.h"
#endif

namespace {

constexpr const char* kTraceFileName = "ovtrace.txt";

bool traceSwitchOn() { return std::getenv("OVTRACE") != nullptr; }

// Opens the trace file (appending, or truncating for a new session) and writes the
// whole text with one write, so that concurrent appends never split a line.
void writeTraceFile(std::string_view text, bool newSession)
{
    const std::optional<std::string> folder = ov::documentsFolder();
    // Without a documents folder the text is dropped silently.
    if (!folder)
        return;
    const std::string path = *folder + "/" + kTraceFileName;
    // The 0644 mode applies only when the file is created.
    const int mode = O_WRONLY | O_CREAT | O_CLOEXEC | (newSession ? O_TRUNC : O_APPEND);
    const ov::UniqueFd fd(::open(path.c_str(), mode, 0644));
    if (!fd)
        return;
    ssize_t written;
    // Only an interrupted write is repeated; any other outcome ends the call.
    do {
        written = ::write(fd.get(), text.data(), text.size());
    } while (written < 0 && errno == EINTR);
}

void traceLine(const char* text, std::string_view value)
{
    // A null text becomes empty, so TraceInt(nullptr, 5) writes " - 5".
    std::string line = text ? text : "";
    line += " - ";
    line += value;
    line += '\n';
    writeTraceFile(line, false);
}

}  // namespace

void TraceStr(const char* text, const char* value)
{
    if (!traceSwitchOn())
        return;
    traceLine(text, value ? value : "");
}

#ifndef OV_BRIDGE_EDITOR

void TraceNewSession(const char* text)
{
    if (!traceSwitchOn())
        return;
    std::string header = text ? text : "";
    header += " new session\n";
    header += ov::systemInformationBlock();
    writeTraceFile(header, true);
}

void TraceInt(const char* text, std::int32_t value)
{
    if (!traceSwitchOn())
        return;
    traceLine(text, std::to_string(value));
}

void TracePtr(const char* text, const void* pointer)
{
    if (!traceSwitchOn())
        return;
    char value[32];
    std::snprintf(value, sizeof value, "%p", pointer);
    traceLine(text, value);
}

#endif
