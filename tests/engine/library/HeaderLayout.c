/* The public header compiled as plain C (C11), as a C program would include it. */
#include "ovibrevinor30.h"

#include <stddef.h>

/* The record layouts as the C compiler sees them, in the order of RecordLayout.inc. */
size_t ovCRecordLayout(int index)
{
#define LAYOUT(expression) expression,
    const size_t layout[] = {
#include "RecordLayout.inc"
    };
#undef LAYOUT
    return index >= 0 && index < (int)(sizeof layout / sizeof layout[0]) ? layout[index] : (size_t)-1;
}
