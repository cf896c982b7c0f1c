/*
 * Rejects a filter job before any work: a null job or buffer, a zero row byte count, a dec below 1
 * or a non-positive size fails, and RGB rows must fit their row byte counts.
 */
#include "frame/FilterJobValidation.h"

#include <cstdint>

namespace ov {

namespace {

bool holdsRow(int32_t rowBytes, int32_t width, int32_t bytesPerPixel)
{
    // Widened to 64 bits so that width times bytes per pixel cannot overflow.
    return static_cast<int64_t>(rowBytes) >= static_cast<int64_t>(width) * bytesPerPixel;
}

}  // namespace

bool isUsableFilterJob(const PSFilterJob* job) noexcept
{
    if (job == nullptr || job->src == nullptr || job->dst == nullptr)
        return false;
    if (job->srcRowBytes == 0 || job->dstRowBytes == 0 || job->dec < 1)
        return false;
    if (job->width <= 0 || job->height <= 0)
        return false;
    if (job->type == PS_RGB8 || job->type == PS_RGB16) {
        const int32_t bpp = psBytesPerPixel(job->type);
        if (!holdsRow(job->srcRowBytes, job->width, bpp) || !holdsRow(job->dstRowBytes, job->width, bpp))
            return false;
    }
    return true;
}

}  // namespace ov
