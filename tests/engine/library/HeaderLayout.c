/* The public header compiled as plain C (C11), as a C program would include it. */
#include "ovibrevinor30.h"

#include <stddef.h>

/* The record layouts as the C compiler sees them: sizes and offsets, in a fixed order. */
size_t ovCRecordLayout(int index)
{
    const size_t layout[] = {
        sizeof(PSFilterJob),
        offsetof(PSFilterJob, type), offsetof(PSFilterJob, src), offsetof(PSFilterJob, srcRowBytes),
        offsetof(PSFilterJob, dst), offsetof(PSFilterJob, dstRowBytes), offsetof(PSFilterJob, width),
        offsetof(PSFilterJob, height), offsetof(PSFilterJob, dec), offsetof(PSFilterJob, alloc),
        offsetof(PSFilterJob, free), offsetof(PSFilterJob, progress), offsetof(PSFilterJob, user),
        sizeof(PSImage),
        offsetof(PSImage, type), offsetof(PSImage, pixels), offsetof(PSImage, rowBytes),
        offsetof(PSImage, width), offsetof(PSImage, height), offsetof(PSImage, reserved),
        sizeof(IccProfilePair),
        offsetof(IccProfilePair, srcProfile), offsetof(IccProfilePair, srcProfileSize),
        offsetof(IccProfilePair, dstProfile), offsetof(IccProfilePair, dstProfileSize),
    };
    return index >= 0 && index < (int)(sizeof layout / sizeof layout[0]) ? layout[index] : (size_t)-1;
}
