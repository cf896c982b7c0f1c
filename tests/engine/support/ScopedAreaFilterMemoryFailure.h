#pragma once

#include "filters/AreaFilterScratch.h"

namespace ov::test {

// While it exists, the area filter's working memory cannot be obtained whenever `fails`
// returns true (it is asked on every area filter call, on whatever thread makes it).
class ScopedAreaFilterMemoryFailure {
public:
    explicit ScopedAreaFilterMemoryFailure(AreaFilterScratch::FailureHook fails)
    {
        AreaFilterScratch::setFailureHookForTesting(fails);
    }
    ~ScopedAreaFilterMemoryFailure() { AreaFilterScratch::setFailureHookForTesting(nullptr); }
    ScopedAreaFilterMemoryFailure(const ScopedAreaFilterMemoryFailure&) = delete;
    ScopedAreaFilterMemoryFailure& operator=(const ScopedAreaFilterMemoryFailure&) = delete;
};

}  // namespace ov::test
