// The trace file: "ovtrace.txt" in the user's Documents folder, one line per call,
// written only while the environment variable OVTRACE exists (its value is not read).
//
// Every call opens, writes one whole line with a single append and closes, so lines
// from the plug-in module and the editor never interleave and each reaches the disk
// even when the process dies right after. Every failure drops the line silently.
// The editor's build has TraceStr only.
// The writers keep the host-side names TraceStr, TraceInt, TracePtr and TraceNewSession.
#pragma once

#include <cstdint>

// "<text> - <value>"
void TraceStr(const char* text, const char* value);

#ifndef OV_BRIDGE_EDITOR
// Starts a new file: "<text> new session", then the system information block.
void TraceNewSession(const char* text);
// "<text> - <value>" with value in decimal.
void TraceInt(const char* text, std::int32_t value);
// "<text> - <pointer>"
void TracePtr(const char* text, const void* pointer);
#endif
