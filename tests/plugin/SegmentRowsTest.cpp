#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ShmTestSupport.h"
#include "ovbridge/RunRecord.h"
#include "ovbridge/SegmentRows.h"
#include "ovbridge/SharedMemSegment.h"

namespace {

using Bytes = SharedMemSegment<std::uint8_t>;

// Rows of bytes each, srcStride apart, every byte telling its row and column; the bytes
// behind each row hold a value no row byte has.
std::vector<std::uint8_t> sourceRows(std::size_t height, std::size_t bytes, std::size_t srcStride)
{
    std::vector<std::uint8_t> rows(height * srcStride, 0xA5);
    for (std::size_t y = 0; y < height; ++y)
        for (std::size_t x = 0; x < bytes; ++x)
            rows[y * srcStride + x] = std::uint8_t((y * 7 + x) % 251);
    return rows;
}

// Row counts below, at and across the rows of one system call, strides with and without
// filler, source rows packed and padded.
TEST(SegmentRows, WritesPixelsAndFillerAndReadsThePixelsBack)
{
    const struct {
        std::size_t height, bytes, stride, srcStride;
    } cases[] = {{1, 30, 32, 30}, {3, 48, 64, 56},    {511, 3, 16, 3},
                 {512, 3, 16, 9}, {1500, 18, 32, 21}, {2, 16, 16, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " rows of " << c.bytes << ", stride " << c.stride);
        const auto run = ovtest::testQualifier(std::to_string(c.height) + "-" + std::to_string(c.stride));
        Bytes image(ov::kImageSegmentName, run, ov::imageSegmentCount(std::int64_t(c.stride), std::int64_t(c.height)));
        const ov::SegmentRows rows{image.core().dataFile(), c.stride};
        const std::vector<std::uint8_t> src = sourceRows(c.height, c.bytes, c.srcStride);

        ASSERT_TRUE(ov::writeSegmentRows(rows, src.data(), c.srcStride, c.height, c.bytes, 0xFF));
        // The mapping sees what went through the file; the trailer and guard bytes are untouched.
        const std::uint8_t* mapped = image.getShmData();
        for (std::size_t y = 0; y < c.height; ++y)
            for (std::size_t x = 0; x < c.stride; ++x)
                ASSERT_EQ(mapped[y * c.stride + x], x < c.bytes ? src[y * c.srcStride + x] : 0xFF) << y << "," << x;
        for (std::size_t i = 0; i < ov::kHostRowsTrailerBytes; ++i)
            ASSERT_EQ(mapped[c.height * c.stride + i], 0);
        EXPECT_TRUE(image.guardBytesIntact());

        // Read into rows wider than the pixels: the bytes behind them stay as they were.
        const std::size_t dstStride = c.bytes + 5;
        std::vector<std::uint8_t> back(c.height * dstStride, 0x3C);
        ASSERT_TRUE(ov::readSegmentRows(rows, back.data(), dstStride, c.height, c.bytes));
        for (std::size_t y = 0; y < c.height; ++y)
            for (std::size_t x = 0; x < dstStride; ++x)
                ASSERT_EQ(back[y * dstStride + x], x < c.bytes ? src[y * c.srcStride + x] : 0x3C) << y << "," << x;
    }
}

TEST(SegmentRows, FailsWithoutAFileAndForRowsWiderThanTheStride)
{
    const auto run = ovtest::testQualifier();
    Bytes image(ov::kImageSegmentName, run, ov::imageSegmentCount(16, 2));
    std::vector<std::uint8_t> rows(160, 1);
    EXPECT_FALSE(ov::writeSegmentRows({-1, 16}, rows.data(), 16, 2, 12, 0xFF));
    EXPECT_FALSE(ov::readSegmentRows({-1, 16}, rows.data(), 16, 2, 12));
    EXPECT_FALSE(ov::writeSegmentRows({image.core().dataFile(), 16}, rows.data(), 32, 2, 17, 0xFF));
    // Rows beyond the end of the file (2 rows, the trailer and the guard bytes) cannot be read.
    EXPECT_FALSE(ov::readSegmentRows({image.core().dataFile(), 16}, rows.data(), 16, 10, 16));
}

}  // namespace
