/*
 * Checks isUsableFilterJob against a table of jobs. Each job is a usable 10 x 4 RGB8 base job with
 * one change applied, paired with the expected verdict. The alloc, free and progress callbacks all
 * share one counter through the job's user pointer, so each test can also prove that validation
 * calls none of them. A null job pointer must be refused.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "frame/FilterJobValidation.h"

namespace ov {
namespace {

// Every callback counts its calls: validation must call none of them.
struct CallCounter {
    int calls = 0;
};
// Returns no memory and only records the call; any nonzero count fails the test.
void* countAlloc(int32_t, void* user)
{
    ++static_cast<CallCounter*>(user)->calls;
    return nullptr;
}
void countFree(void*, void* user) { ++static_cast<CallCounter*>(user)->calls; }
int32_t countProgress(int32_t, int32_t, void* user)
{
    ++static_cast<CallCounter*>(user)->calls;
    return 1;
}

struct JobCase {
    std::string name;
    // Applied to a fresh copy of baseJob; several fields may be set at once with the comma
    // operator.
    std::function<void(PSFilterJob&)> change;
    bool usable;
};
void PrintTo(const JobCase& c, std::ostream* os) { *os << c.name; }

class FilterJobValidation : public ::testing::TestWithParam<JobCase> {
protected:
    // A usable 8-bit job of 10 x 4 pixels with tight rows.
    PSFilterJob baseJob()
    {
        // Rows are 10 pixels x 3 bytes = 30 bytes, with dec 1. The user pointer is the fixture's
        // counter, which every callback increments.
        return PSFilterJob{PS_RGB8, src, 30, dst, 30, 10, 4, 1, countAlloc, countFree, countProgress, &counter};
    }
    // 30 bytes x 4 rows: each buffer holds the base job's image exactly.
    uint8_t src[120] = {};
    uint8_t dst[120] = {};
    CallCounter counter;
};

TEST_P(FilterJobValidation, AcceptsOrRefusesTheJobWithoutCallingBack)
{
    PSFilterJob job = baseJob();
    GetParam().change(job);
    EXPECT_EQ(isUsableFilterJob(&job), GetParam().usable);
    // Holds for refused jobs as well as accepted ones.
    EXPECT_EQ(counter.calls, 0);
}

// A 16-bit RGB row needs width x 6 bytes, so for 10 pixels 60 is enough and 59 is short. Only
// PS_RGB8 and PS_RGB16 get the row-length check; other types are refused only for zero row bytes
// here. In the overflow case, 0x40000000 x 6 = 0x180000000 wraps to 0x80000000, which as a signed
// 32-bit value is negative and would pass a 32-bit compare against 0x7fffffff.
const JobCase kJobCases[] = {
    {"Usable8Bit", [](PSFilterJob&) {}, true},
    {"Usable16Bit", [](PSFilterJob& j) { j.type = PS_RGB16, j.srcRowBytes = 64, j.dstRowBytes = 60; }, true},
    {"UsableWiderRows", [](PSFilterJob& j) { j.srcRowBytes = 32, j.dstRowBytes = 48; }, true},
    {"UsableWithoutCallbacks", [](PSFilterJob& j) { j.alloc = nullptr, j.free = nullptr, j.progress = nullptr; }, true},
    {"UsableLargeDec", [](PSFilterJob& j) { j.dec = 16; }, true},
    // The other pixel types pass here and are refused by the tiling (-1).
    {"OtherTypePasses", [](PSFilterJob& j) { j.type = PS_XRGB8; }, true},
    {"OtherTypeShortRowsPass", [](PSFilterJob& j) { j.type = PS_XRGB16, j.srcRowBytes = 4; }, true},
    {"OtherTypeNegativeRowsPass", [](PSFilterJob& j) { j.type = 99, j.dstRowBytes = -30; }, true},
    // The original rule.
    {"NullSrc", [](PSFilterJob& j) { j.src = nullptr; }, false},
    {"NullDst", [](PSFilterJob& j) { j.dst = nullptr; }, false},
    {"SrcRowBytesZero", [](PSFilterJob& j) { j.srcRowBytes = 0; }, false},
    {"DstRowBytesZero", [](PSFilterJob& j) { j.dstRowBytes = 0; }, false},
    {"WidthZero", [](PSFilterJob& j) { j.width = 0; }, false},
    {"HeightZero", [](PSFilterJob& j) { j.height = 0; }, false},
    {"DecZero", [](PSFilterJob& j) { j.dec = 0; }, false},
    {"DecNegative", [](PSFilterJob& j) { j.dec = -2; }, false},
    {"OtherTypeRowBytesZero", [](PSFilterJob& j) { j.type = PS_GRAY8, j.srcRowBytes = 0; }, false},
    // Negative sizes and rows shorter than a row.
    {"WidthNegative", [](PSFilterJob& j) { j.width = -10; }, false},
    {"HeightNegative", [](PSFilterJob& j) { j.height = -1; }, false},
    {"SrcRowBytesNegative", [](PSFilterJob& j) { j.srcRowBytes = -30; }, false},
    {"DstRowBytesNegative", [](PSFilterJob& j) { j.dstRowBytes = -30; }, false},
    {"SrcRowShort8Bit", [](PSFilterJob& j) { j.srcRowBytes = 29; }, false},
    {"DstRowShort8Bit", [](PSFilterJob& j) { j.dstRowBytes = 29; }, false},
    {"SrcRowShort16Bit", [](PSFilterJob& j) { j.type = PS_RGB16, j.srcRowBytes = 59, j.dstRowBytes = 60; }, false},
    {"DstRowShort16Bit", [](PSFilterJob& j) { j.type = PS_RGB16, j.srcRowBytes = 60, j.dstRowBytes = 30; }, false},
    // A row byte count that only holds the row when width x 6 wraps in 32 bits.
    {"RowOverflowing32Bits",
     [](PSFilterJob& j) { j.type = PS_RGB16, j.width = 0x40000000, j.srcRowBytes = j.dstRowBytes = 0x7fffffff; },
     false},
};

// Test names come from the case's name field.
INSTANTIATE_TEST_SUITE_P(Table, FilterJobValidation, ::testing::ValuesIn(kJobCases),
                         [](const auto& info) { return info.param.name; });

// Passing no job at all must be refused, not read through.
TEST(FilterJobValidationNull, NoJobIsUnusable) { EXPECT_FALSE(isUsableFilterJob(nullptr)); }

}  // namespace
}  // namespace ov
