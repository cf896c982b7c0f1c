// The image segment's rows moved through the segment's file instead of its mapping.
//
// Each page of a fresh mapping costs a page fault when it is first touched, and each side
// of a run touches the 24 MP image's rows once: written by the system from the source
// rows, they cost no fault at all. The bytes in the segment are the same either way.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ov {

// Where a segment's rows lie: the data object's file and the stride of its rows (the
// first row at offset 0).
struct SegmentRows {
    int file = -1;
    std::size_t stride = 0;
};

// Writes height rows of bytes each, taken srcStride apart from src, as the segment's rows,
// each followed by filler up to the stride. False when the system did not write them all.
bool writeSegmentRows(const SegmentRows& rows, const std::uint8_t* src, std::size_t srcStride, std::size_t height,
                      std::size_t bytes, std::uint8_t filler);

// Reads the first bytes of height segment rows into dst, dstStride apart. False when the
// system did not read them all.
bool readSegmentRows(const SegmentRows& rows, std::uint8_t* dst, std::size_t dstStride, std::size_t height,
                     std::size_t bytes);

}  // namespace ov
