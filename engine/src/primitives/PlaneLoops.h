#pragma once

#include <cstdint>

#include "frame/ParallelRows.h"
#include "primitives/PlaneView.h"

namespace ov {

// The loops of the whole-plane primitives, row by row over regions of one size. The loops that
// treat each sample on its own share the rows among the worker threads; a reduction runs in
// order on the calling thread.

// p = op(p) for every sample, in place.
template <class T, class Op>
void transformSamples(PlaneView<T> plane, Op op) noexcept
{
    parallelRows(plane.height, [&](int32_t y) noexcept {
        T* p = plane.row(y);
        for (int32_t x = 0; x < plane.width; ++x)
            p[x] = op(p[x]);
    });
}

// d = op(s, d) for every pair of samples.
template <class S, class T, class Op>
void combineSamples(PlaneView<const S> src, PlaneView<T> dst, Op op) noexcept
{
    parallelRows(dst.height, [&](int32_t y) noexcept {
        const S* s = src.row(y);
        T* d = dst.row(y);
        for (int32_t x = 0; x < dst.width; ++x)
            d[x] = op(s[x], d[x]);
    });
}

// The running result of pick(result, sample) over every sample, from `initial`.
template <class T, class R, class Pick>
R reduceSamples(PlaneView<const T> plane, R initial, Pick pick) noexcept
{
    R result = initial;
    for (int32_t y = 0; y < plane.height; ++y) {
        const T* p = plane.row(y);
        for (int32_t x = 0; x < plane.width; ++x)
            result = pick(result, p[x]);
    }
    return result;
}

}  // namespace ov
