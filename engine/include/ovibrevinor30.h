/*
 * ovibrevinor30.h - the public interface of the engine library libovibrevinor30.so.
 *
 * Plain C, shared by the engine and by every program that loads it. Programs load the
 * library at run time (by absolute path) and resolve the exports by name; always call an
 * export through the function-pointer type declared here, so that floats travel as floats.
 *
 * Callbacks handed to the engine are plain functions and must not throw.
 */
#ifndef OVIBREVINOR30_H
#define OVIBREVINOR30_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define OV_EXPORT __attribute__((visibility("default")))
#else
#define OV_EXPORT
#endif

/* ---- Pixel types ------------------------------------------------------------------------
 * Samples are interleaved; rows follow each other at a caller-given row byte count; 16-bit
 * samples are in the machine's byte order, in the host's range 0 ... 32768. */
typedef int32_t PSPixelType;
enum {
    PS_RGB8 = 1,   /* R, G, B, 8 bits each: 3 bytes per pixel */
    PS_RGB16 = 3,  /* R, G, B, 16 bits each, 0 ... 32768: 6 bytes per pixel */
    PS_XRGB8 = 5,  /* one sample that is no colour sample, then R, G, B: 4 bytes per pixel */
    PS_XRGB16 = 6, /* the same with 16-bit samples: 8 bytes per pixel */
    PS_GRAY8 = 7,  /* one grey sample: 1 byte per pixel */
    PS_GRAY16 = 8  /* one grey sample: 2 bytes per pixel */
};

/* Bytes per pixel: 3, 6, 4, 8, 1, 2 for codes 1, 3, 5, 6, 7, 8; 0 for every other code. */
static inline int32_t psBytesPerPixel(int32_t type)
{
    switch (type) {
    case PS_RGB8:
        return 3;
    case PS_RGB16:
        return 6;
    case PS_XRGB8:
        return 4;
    case PS_XRGB16:
        return 8;
    case PS_GRAY8:
        return 1;
    case PS_GRAY16:
        return 2;
    default:
        return 0;
    }
}

/* Bytes per sample: 2 for codes 3, 6, 8; 1 for every other code, invalid codes included. */
static inline int32_t psBytesPerSample(int32_t type)
{
    return type == PS_RGB16 || type == PS_XRGB16 || type == PS_GRAY16 ? 2 : 1;
}

/* Offset of the first colour sample within a pixel: 1 for the X-RGB codes 5 and 6, else 0. */
static inline int32_t psFirstColourSample(int32_t type) { return type == PS_XRGB8 || type == PS_XRGB16 ? 1 : 0; }

/* ---- Callbacks ----------------------------------------------------------------------------
 * All three are called only on the thread that called the export. */

/* Returns a block of at least size bytes, or null (the engine then uses its own allocator). */
typedef void* (*AllocCallback)(int32_t size, void* user);
/* Called exactly once for every block that the AllocCallback returned. */
typedef void (*FreeCallback)(void* block, void* user);
/* Returns 0 to cancel, anything else to go on. */
typedef int32_t (*ProgressCallback)(int32_t done, int32_t total, void* user);

/* ---- Records --------------------------------------------------------------------------- */

/* The call record of ovBrevinorRGB2; only read by the engine. */
typedef struct PSFilterJob {
    int32_t type; /* PSPixelType of both buffers */
    uint8_t* src; /* first byte of the source's top row */
    int32_t srcRowBytes;
    uint8_t* dst; /* first byte of the destination's top row */
    int32_t dstRowBytes;
    int32_t width;
    int32_t height;
    int32_t dec;               /* preview decimation, at least 1 (1 = full scale) */
    AllocCallback alloc;       /* or null */
    FreeCallback free;         /* or null */
    ProgressCallback progress; /* or null */
    void* user;                /* handed to the callbacks */
} PSFilterJob;

/* A host-format image handed to the display conversions. */
typedef struct PSImage {
    int32_t type;    /* PSPixelType */
    uint8_t* pixels; /* first byte of the top row */
    int32_t rowBytes;
    int32_t width;
    int32_t height;
    int32_t reserved; /* not read */
} PSImage;

/* Source and destination ICC profiles as raw bytes; a null or empty side means sRGB. */
typedef struct IccProfilePair {
    const uint8_t* srcProfile;
    int32_t srcProfileSize;
    const uint8_t* dstProfile;
    int32_t dstProfileSize;
} IccProfilePair;

/* ---- Results of ovBrevinorRGB2 -----------------------------------------------------------
 * 1 done; 0 cancelled by the progress callback; -1 tiling or first tile failed (pixel types
 * other than 1 and 3); -3 unusable job; an internal code e gives e - 1000; any other failure
 * gives -1000. */
enum {
    OV_RESULT_DONE = 1,
    OV_RESULT_CANCELLED = 0,
    OV_RESULT_NO_TILE = -1,
    OV_RESULT_BAD_JOB = -3,
    OV_RESULT_GUARD_OVERWRITTEN = -896,  /* internal code 104 */
    OV_RESULT_NO_WORK_BUFFER = -892,     /* internal code 108 */
    OV_RESULT_AREA_FILTER_FAILED = -891, /* internal code 109 */
    OV_RESULT_FAILURE = -1000
};

/* ---- Exports ------------------------------------------------------------------------------
 * Every export has C linkage and returns a 32-bit signed integer. The 18 filter values are
 * colorSpace, featureBoost, smoothArea, contrast, brightness, saturation, saturationBoostInv,
 * detailStrength, detailBoostInv, detailArea, smallDetailArea, weakDetail, edgeFlags,
 * edgeSmoothArea, edgeStrength, weakEdgeLevel, smallEdgeLength, edgeFatten. */

#define OV_FILTER_VALUES_PARAMS                                                                                        \
    int32_t colorSpace, float featureBoost, float smoothArea, float contrast, float brightness, float saturation,      \
        float saturationBoostInv, float detailStrength, float detailBoostInv, float detailArea, float smallDetailArea, \
        float weakDetail, int32_t edgeFlags, float edgeSmoothArea, float edgeStrength, int32_t weakEdgeLevel,          \
        float smallEdgeLength, float edgeFatten

/* The 18 filter values as one record, in argument order. Areas are in square pixels and lengths
 * in pixels of the full-scale image. */
typedef struct OvFilterValues {
    int32_t colorSpace; /* 1: the smoothing stage works on luma and chroma; else on R, G, B */
    float featureBoost;
    float smoothArea;
    float contrast;
    float brightness;
    float saturation;
    float saturationBoostInv;
    float detailStrength;
    float detailBoostInv;
    float detailArea;
    float smallDetailArea;
    float weakDetail;
    int32_t edgeFlags; /* kind 0 ... 3, + 4 for mono edges, + 1000 for inverse colour */
    float edgeSmoothArea;
    float edgeStrength;
    int32_t weakEdgeLevel;
    float smallEdgeLength;
    float edgeFatten;
} OvFilterValues;

/* The names of OV_FILTER_VALUES_PARAMS, to gather them into an OvFilterValues inside an export. */
#define OV_FILTER_VALUES_NAMES                                                                                         \
    colorSpace, featureBoost, smoothArea, contrast, brightness, saturation, saturationBoostInv, detailStrength,        \
        detailBoostInv, detailArea, smallDetailArea, weakDetail, edgeFlags, edgeSmoothArea, edgeStrength,              \
        weakEdgeLevel, smallEdgeLength, edgeFatten

/* The fields of an OvFilterValues v as the 18 arguments of a filter export. */
#define OV_FILTER_VALUES_ARGS(v)                                                                                       \
    (v).colorSpace, (v).featureBoost, (v).smoothArea, (v).contrast, (v).brightness, (v).saturation,                    \
        (v).saturationBoostInv, (v).detailStrength, (v).detailBoostInv, (v).detailArea, (v).smallDetailArea,           \
        (v).weakDetail, (v).edgeFlags, (v).edgeSmoothArea, (v).edgeStrength, (v).weakEdgeLevel, (v).smallEdgeLength,   \
        (v).edgeFatten

typedef int32_t (*OvBrevinorRGB2Func)(PSFilterJob* job, int32_t reserved, OV_FILTER_VALUES_PARAMS);
typedef int32_t (*OvBrevinorRGBFunc)(uint8_t* pixels, int32_t type, int32_t rowBytes, int32_t width, int32_t height,
                                     int32_t dec, AllocCallback alloc, FreeCallback free, ProgressCallback progress,
                                     void* user, OV_FILTER_VALUES_PARAMS);
typedef int32_t (*PSImage2QImageFunc)(const PSImage* image, uint8_t* dst, int32_t dstRowBytes, int32_t dstWidth,
                                      int32_t dstHeight, float scale);
typedef int32_t (*PSImageICC2QImageFunc)(const IccProfilePair* profiles, const PSImage* image, uint8_t* dst,
                                         int32_t dstRowBytes, int32_t dstWidth, int32_t dstHeight, float scale);
typedef int32_t (*OvPreviewAutoLevelFunc)(uint8_t* rgb, int32_t rowBytes, int32_t width, int32_t height, float target);
typedef int32_t (*OvRGB2YCbCrAutoLevelFunc)(uint8_t* rgb, int32_t rowBytes, int32_t width, int32_t height, int32_t mode,
                                            int32_t target);
typedef int32_t (*PsC1U8toU15Func)(const uint8_t* src, int32_t srcRowBytes, int32_t width, int32_t height,
                                   uint16_t* dst, int32_t dstRowBytes);
typedef int32_t (*PsC1U15toU8Func)(const uint16_t* src, int32_t srcRowBytes, int32_t width, int32_t height,
                                   uint8_t* dst, int32_t dstRowBytes);
typedef int32_t (*OvSetupLibFunc)(int32_t unused);
typedef int32_t (*SetDebugTraceFunc)(void);

/* Filters a whole 8-bit or 16-bit RGB image tile by tile (see the results above). */
OV_EXPORT int32_t ovBrevinorRGB2(PSFilterJob* job, int32_t reserved, OV_FILTER_VALUES_PARAMS);
/* The older single-pass filter, in place on one buffer. */
OV_EXPORT int32_t ovBrevinorRGB(uint8_t* pixels, int32_t type, int32_t rowBytes, int32_t width, int32_t height,
                                int32_t dec, AllocCallback alloc, FreeCallback free, ProgressCallback progress,
                                void* user, OV_FILTER_VALUES_PARAMS);
/* Host-format image to 32-bit display pixels B, G, R, 255, resized by scale. */
OV_EXPORT int32_t PSImage2QImage(const PSImage* image, uint8_t* dst, int32_t dstRowBytes, int32_t dstWidth,
                                 int32_t dstHeight, float scale);
/* The same after a colour transform between the two ICC profiles. */
OV_EXPORT int32_t PSImageICC2QImage(const IccProfilePair* profiles, const PSImage* image, uint8_t* dst,
                                    int32_t dstRowBytes, int32_t dstWidth, int32_t dstHeight, float scale);
/* Automatic gain of an interleaved 8-bit RGB preview, in place. */
OV_EXPORT int32_t ovPreviewAutoLevel(uint8_t* rgb, int32_t rowBytes, int32_t width, int32_t height, float target);
/* One YCbCr component of an interleaved 8-bit RGB preview, in place. */
OV_EXPORT int32_t ovRGB2YCbCrAutoLevel(uint8_t* rgb, int32_t rowBytes, int32_t width, int32_t height, int32_t mode,
                                       int32_t target);
/* One 8-bit channel into the host's 16-bit range: v becomes 128 v. Returns 1. */
OV_EXPORT int32_t psC1U8toU15(const uint8_t* src, int32_t srcRowBytes, int32_t width, int32_t height, uint16_t* dst,
                              int32_t dstRowBytes);
/* One 16-bit channel in the host's range into 8 bits. Returns 1 (-1000 on a failure). */
OV_EXPORT int32_t psC1U15toU8(const uint16_t* src, int32_t srcRowBytes, int32_t width, int32_t height, uint8_t* dst,
                              int32_t dstRowBytes);
/* Returns 0; has no effect. */
OV_EXPORT int32_t ovSetupLib(int32_t unused);
/* Returns 0; has no effect. */
OV_EXPORT int32_t setDebugTrace(void);

/* ---- Layouts on x86-64 (the same as on Win64) --------------------------------------------- */
#if defined(__x86_64__) || defined(_M_X64)
#ifdef __cplusplus
#define OV_STATIC_ASSERT static_assert
#else
#define OV_STATIC_ASSERT _Static_assert
#endif
OV_STATIC_ASSERT(sizeof(PSFilterJob) == 80, "PSFilterJob size");
OV_STATIC_ASSERT(offsetof(PSFilterJob, type) == 0, "PSFilterJob.type");
OV_STATIC_ASSERT(offsetof(PSFilterJob, src) == 8, "PSFilterJob.src");
OV_STATIC_ASSERT(offsetof(PSFilterJob, srcRowBytes) == 16, "PSFilterJob.srcRowBytes");
OV_STATIC_ASSERT(offsetof(PSFilterJob, dst) == 24, "PSFilterJob.dst");
OV_STATIC_ASSERT(offsetof(PSFilterJob, dstRowBytes) == 32, "PSFilterJob.dstRowBytes");
OV_STATIC_ASSERT(offsetof(PSFilterJob, width) == 36, "PSFilterJob.width");
OV_STATIC_ASSERT(offsetof(PSFilterJob, height) == 40, "PSFilterJob.height");
OV_STATIC_ASSERT(offsetof(PSFilterJob, dec) == 44, "PSFilterJob.dec");
OV_STATIC_ASSERT(offsetof(PSFilterJob, alloc) == 48, "PSFilterJob.alloc");
OV_STATIC_ASSERT(offsetof(PSFilterJob, free) == 56, "PSFilterJob.free");
OV_STATIC_ASSERT(offsetof(PSFilterJob, progress) == 64, "PSFilterJob.progress");
OV_STATIC_ASSERT(offsetof(PSFilterJob, user) == 72, "PSFilterJob.user");
OV_STATIC_ASSERT(sizeof(PSImage) == 32, "PSImage size");
OV_STATIC_ASSERT(offsetof(PSImage, type) == 0, "PSImage.type");
OV_STATIC_ASSERT(offsetof(PSImage, pixels) == 8, "PSImage.pixels");
OV_STATIC_ASSERT(offsetof(PSImage, rowBytes) == 16, "PSImage.rowBytes");
OV_STATIC_ASSERT(offsetof(PSImage, width) == 20, "PSImage.width");
OV_STATIC_ASSERT(offsetof(PSImage, height) == 24, "PSImage.height");
OV_STATIC_ASSERT(offsetof(PSImage, reserved) == 28, "PSImage.reserved");
OV_STATIC_ASSERT(sizeof(OvFilterValues) == 72, "OvFilterValues size");
OV_STATIC_ASSERT(sizeof(IccProfilePair) == 32, "IccProfilePair size");
OV_STATIC_ASSERT(offsetof(IccProfilePair, srcProfile) == 0, "IccProfilePair.srcProfile");
OV_STATIC_ASSERT(offsetof(IccProfilePair, srcProfileSize) == 8, "IccProfilePair.srcProfileSize");
OV_STATIC_ASSERT(offsetof(IccProfilePair, dstProfile) == 16, "IccProfilePair.dstProfile");
OV_STATIC_ASSERT(offsetof(IccProfilePair, dstProfileSize) == 24, "IccProfilePair.dstProfileSize");
#undef OV_STATIC_ASSERT
#endif

#ifdef __cplusplus
}
#endif

#endif /* OVIBREVINOR30_H */
