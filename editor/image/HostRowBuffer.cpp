/*
 * Sizes the reused row buffer, allocating it anew only when the dimensions change or it is empty.
 */
#include "image/HostRowBuffer.h"

#include <utility>

uchar* HostRowBuffer::prepare(int rows, int rowBytes)
{
    if (rows != rows_ || rowBytes != rowBytes_ || bytes_.empty()) {
        // Swapping with an empty vector frees the old block first, so old and new sizes are never
        // held at once.
        std::vector<uchar>().swap(bytes_);
        // 100 rows of 300 bytes take 30300 bytes: the extra row is included and every byte is
        // zero.
        bytes_.assign((std::size_t(rows) + 1) * std::size_t(rowBytes), 0);
        rows_ = rows;
        rowBytes_ = rowBytes;
    }
    return bytes_.data();
}

void HostRowBuffer::swap(HostRowBuffer& other) noexcept
{
    bytes_.swap(other.bytes_);
    std::swap(rows_, other.rows_);
    std::swap(rowBytes_, other.rowBytes_);
}

void HostRowBuffer::release()
{
    std::vector<uchar>().swap(bytes_);
    rows_ = rowBytes_ = 0;
}
