// Host-format rows of one preview size, kept from one preview to the next so that a change
// neither allocates nor faults in fresh memory: (rows + 1) x rowBytes bytes, the row after the
// last one for the engine, which may read one row past the last. Whenever the size changes the
// rows are allocated anew and all zero, so bytes that no one writes (the padding at the end of
// each row, the extra row) are zero whatever came before.
#pragma once

#include <QtGlobal>

#include <vector>

class HostRowBuffer {
public:
    // The rows for this size; their content is that of the last use of the same size.
    uchar* prepare(int rows, int rowBytes);
    uchar* data() { return bytes_.data(); }
    const uchar* data() const { return bytes_.data(); }
    int rows() const { return rows_; }
    int rowBytes() const { return rowBytes_; }
    void swap(HostRowBuffer& other) noexcept;
    void release();

private:
    std::vector<uchar> bytes_;
    int rows_ = 0;
    int rowBytes_ = 0;
};
