/* The public header compiled as plain C (C11), as a C program would include it: the header's
 * layout assertions hold for the C compiler too. */
#include "ovibrevinor30.h"

/* Bytes per pixel of the 16-bit RGB type, through the header's inline rule. */
int32_t ovCBytesPerPixelRgb16(void) { return psBytesPerPixel(PS_RGB16); }
