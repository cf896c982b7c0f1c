// The property checks of the fuzz harnesses. A check that fails prints what did not hold and
// the harness's description of the case at hand, and aborts; libFuzzer then saves the input.
#pragma once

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

[[noreturn]] inline void fuzzCheckFailed(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "property does not hold: %s (%s:%d)\n  case: %s\n", condition, file, line, fuzzCase().c_str());
    std::abort();
}

}  // namespace ov

#define OV_FUZZ_CHECK(condition)                                                                                       \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            ov::fuzzCheckFailed(#condition, __FILE__, __LINE__);                                                       \
    } while (0)
