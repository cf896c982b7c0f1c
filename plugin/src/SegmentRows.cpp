#include "ovbridge/SegmentRows.h"

#include <limits.h>
#include <sys/uio.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace ov {
namespace {

// Rows per system call: two pieces each (the row's bytes, the rest of the stride).
constexpr std::size_t kRowsPerCall = IOV_MAX / 2;

// Moves all pieces at offset, going on after a short transfer; false on an error or the
// end of the file.
bool transferAll(int file, std::vector<iovec>& pieces, off_t offset, bool write)
{
    iovec* next = pieces.data();
    std::size_t left = pieces.size();
    while (left > 0) {
        const int count = int(std::min<std::size_t>(left, IOV_MAX));
        const ssize_t done = write ? ::pwritev(file, next, count, offset) : ::preadv(file, next, count, offset);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        offset += done;
        std::size_t rest = std::size_t(done);
        while (left > 0 && rest >= next->iov_len) {
            rest -= next->iov_len;
            ++next;
            --left;
        }
        if (rest > 0) {
            next->iov_base = static_cast<std::uint8_t*>(next->iov_base) + rest;
            next->iov_len -= rest;
        }
    }
    return true;
}

// Moves height rows in batches: each row's bytes at row y's pointer, and the rest of its
// stride from or into tail.
template <class RowPointer>
bool transferRows(const SegmentRows& rows, std::size_t height, std::size_t bytes, std::uint8_t* tail, bool write,
                  RowPointer rowPointer)
{
    if (rows.file < 0 || bytes > rows.stride)
        return false;
    const std::size_t tailBytes = rows.stride - bytes;
    std::vector<iovec> pieces;
    pieces.reserve(std::min(height, kRowsPerCall) * 2);
    for (std::size_t first = 0; first < height; first += kRowsPerCall) {
        pieces.clear();
        const std::size_t end = std::min(height, first + kRowsPerCall);
        for (std::size_t y = first; y < end; ++y) {
            if (bytes > 0)
                pieces.push_back({rowPointer(y), bytes});
            if (tailBytes > 0)
                pieces.push_back({tail, tailBytes});
        }
        if (!transferAll(rows.file, pieces, off_t(first * rows.stride), write))
            return false;
    }
    return true;
}

}  // namespace

bool writeSegmentRows(const SegmentRows& rows, const std::uint8_t* src, std::size_t srcStride, std::size_t height,
                      std::size_t bytes, std::uint8_t filler)
{
    std::vector<std::uint8_t> tail(rows.stride > bytes ? rows.stride - bytes : 0, filler);
    // pwritev only reads the pieces.
    auto* from = const_cast<std::uint8_t*>(src);
    return transferRows(rows, height, bytes, tail.data(), true, [&](std::size_t y) { return from + y * srcStride; });
}

bool readSegmentRows(const SegmentRows& rows, std::uint8_t* dst, std::size_t dstStride, std::size_t height,
                     std::size_t bytes)
{
    // The filler behind each row is read into one scratch tail and dropped.
    std::vector<std::uint8_t> tail(rows.stride > bytes ? rows.stride - bytes : 0);
    return transferRows(rows, height, bytes, tail.data(), false, [&](std::size_t y) { return dst + y * dstStride; });
}

}  // namespace ov
