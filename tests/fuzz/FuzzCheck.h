// The property checks of the fuzz harnesses. A check that fails prints what did not hold and
// the harness's description of the case at hand, and aborts; libFuzzer then saves the input.
#pragma once

#include <sanitizer/common_interface_defs.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace ov {

// What the harness is doing, printed with a failed check (set it once the input is decoded).
inline std::string& fuzzCase()
{
    static std::string text;
    return text;
}

// Printed to standard error and as the sanitizers' summary line, which reaches the log also
// when a run discards the code's own standard error (-close_fd_mask=2).
[[noreturn]] inline void fuzzCheckFailed(const char* condition, const char* file, int line)
{
    char text[1024];
    std::snprintf(text, sizeof text, "property does not hold: %s (%s:%d); case: %s", condition, file, line,
                  fuzzCase().c_str());
    std::fprintf(stderr, "%s\n", text);
    __sanitizer_report_error_summary(text);
    std::abort();
}

}  // namespace ov

#define OV_FUZZ_CHECK(condition)                                                                                       \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            ov::fuzzCheckFailed(#condition, __FILE__, __LINE__);                                                       \
    } while (0)
