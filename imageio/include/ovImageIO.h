/*
 * ovImageIO: the image-file library of the editor's stand-alone mode.
 *
 * Reads and writes PNG and TIFF files with 8 or 16 bits per channel, in RGB or
 * grey, with or without alpha, and with their ICC profile. The caller sees
 * every image as host rows:
 *
 *   - interleaved R, G, B samples; 3 bytes per pixel at 8 bits, three 16-bit
 *     samples in host byte order and in the range 0..32768 at 16 bits;
 *   - rows `rowBytes` apart, `rowBytes` being the smallest multiple of 16 that
 *     is greater than a row's byte count (30 -> 32, 32 -> 48); 64 zero bytes
 *     follow the last row.
 *
 * What the file holds beyond that (grey instead of RGB, alpha and other extra
 * samples, the exact 16-bit file values, a profile that cannot describe RGB
 * rows, the file format and its compression) stays inside the library, keyed
 * by the pixel buffer, and is written back by ovImageSave. The library owns the
 * pixel rows and the profile; the caller writes its result into the rows in
 * place and gives the whole image back with ovImageRelease once it is finished
 * with it (rows, profile and the file details kept aside go together). An image
 * not released lives until the library is unloaded.
 *
 * 16-bit samples. Loading maps a file value v (0..65535) to
 *     s = (v * 32768 + 32767) / 65535          (integer division)
 * which is v * 32768 / 65535 rounded to nearest. Saving writes, for a host
 * value s, one of the file values that load back as exactly s: the value the
 * file held when s is the loaded value, so an untouched image is saved back
 * bit for bit; for an image the library did not load, the value
 *     v = (min(s, 32768) * 65535 + 16384) / 32768.
 * Host values above 32768 are saved as 32768.
 *
 * Grey files are loaded with R = G = B and saved back as grey with the luma
 * (2126 R + 7152 G + 722 B + 5000) / 10000, which is exact for neutral pixels.
 *
 * A save writes a new file in the target's folder, flushes it to disk and
 * renames it over the target, so a failed save leaves the target as it was. On
 * Linux the new file has no name until it is complete (O_TMPFILE), so a crash
 * during the save leaves nothing in the folder; only on a file system that
 * refuses unnamed files is it written as "NAME.ovtmp-XXXXXXXX", which a crash
 * can leave behind. The target must be a regular file that the caller may
 * write (write protection is honoured as by an in-place write) in a folder the
 * caller may write; a symbolic link is followed and kept. A save under the name
 * an image was loaded from checks that the name still leads to the file that
 * was loaded (device and inode).
 *
 * A save never changes the target's owner or group. Where the new file cannot
 * be given them (the caller is not root and the file is another user's, or of
 * a group the caller is not a member of), the complete new file is named
 * "NAME.ovtmp-XXXXXXXX", flushed, and its bytes are then written into the
 * target itself, which keeps its owner, group, mode, ACLs and hard links; the
 * temporary name goes once the copy is on disk. A crash during that copy leaves
 * the target partly overwritten with the complete result beside it under that
 * name; a copy that fails part way keeps it too (OV_IMAGEIO_ERR_PARTIAL).
 *
 * What a file holds besides its pixels is kept where it still describes the
 * new pixels: PNG text (tEXt, zTXt, iTXt), tIME, pHYs, gAMA, cHRM, sRGB, cICP,
 * eXIf, the profile, and every other ancillary chunk marked safe to copy; TIFF
 * descriptive texts (DocumentName, ImageDescription, Make, Model, Software,
 * DateTime, Artist, HostComputer, Copyright), resolution, XMP, IPTC and the
 * EXIF directory. A palette PNG is saved as RGB (or RGBA when it had
 * transparency), since the new colours need not fit a palette.
 *
 * All functions are safe to call from several threads on different images.
 */
#ifndef OV_IMAGEIO_H
#define OV_IMAGEIO_H

#include <stddef.h>
#include <stdint.h>

#if defined(OV_IMAGEIO_BUILDING)
#define OV_IMAGEIO_API __attribute__((visibility("default")))
#else
#define OV_IMAGEIO_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The image description exchanged with the caller: 56 bytes, fixed offsets. */
typedef struct ImageIODesc {
    uint8_t* pixels8;       /*  0: rows when bitsPerChannel is 8, else null */
    uint16_t* pixels16;     /*  8: rows when bitsPerChannel is 16, else null */
    int32_t rowBytes;       /* 16: row stride in bytes */
    int32_t width;          /* 20: pixels */
    int32_t height;         /* 24: pixels */
    int32_t reserved0;      /* 28: zero */
    uint8_t* icc;           /* 32: ICC profile of the RGB rows, or null (sRGB) */
    uint64_t iccSize;       /* 40: profile byte count, 0 without a profile */
    int32_t bitsPerChannel; /* 48: 8 or 16 */
    int32_t reserved1;      /* 52: zero */
} ImageIODesc;

#ifdef __cplusplus
static_assert(sizeof(ImageIODesc) == 56, "ImageIODesc is 56 bytes");
static_assert(offsetof(ImageIODesc, rowBytes) == 16 && offsetof(ImageIODesc, icc) == 32 &&
                  offsetof(ImageIODesc, iccSize) == 40 && offsetof(ImageIODesc, bitsPerChannel) == 48,
              "ImageIODesc field offsets");
#else
_Static_assert(sizeof(ImageIODesc) == 56, "ImageIODesc is 56 bytes");
#endif

/* Results: 0 is success, every other value a failure. */
enum {
    OV_IMAGEIO_OK = 0,
    OV_IMAGEIO_ERR_ARGUMENT = 1,    /* null path or description, unknown flags, inconsistent description */
    OV_IMAGEIO_ERR_OPEN = 2,        /* the file cannot be opened or is not a regular file */
    OV_IMAGEIO_ERR_FORMAT = 3,      /* neither PNG nor TIFF (load); target name of no known format (save) */
    OV_IMAGEIO_ERR_UNSUPPORTED = 4, /* PNG or TIFF in a layout the library does not handle */
    OV_IMAGEIO_ERR_CORRUPT = 5,     /* the decoder failed: damaged or truncated file */
    OV_IMAGEIO_ERR_LIMIT = 6,       /* dimensions, byte count or profile size beyond the limits */
    OV_IMAGEIO_ERR_MEMORY = 7,      /* out of memory */
    OV_IMAGEIO_ERR_WRITE = 8,       /* writing, syncing or renaming the new file failed */
    OV_IMAGEIO_ERR_INTERNAL = 9,    /* any other failure */
    OV_IMAGEIO_ERR_CHANGED = 10,    /* the name no longer leads to the file that was loaded */
    OV_IMAGEIO_ERR_PROTECTED = 11,  /* the file is write-protected: its owner may not write it (any user, root too) */
    OV_IMAGEIO_ERR_PARTIAL = 12     /* a save into the file in place failed part way: the file is partly overwritten,
                                       the complete result is kept beside it (its path is ovImageLastError's text) */
};

/* Limits against hostile files; a file beyond any of them fails with OV_IMAGEIO_ERR_LIMIT. */
#define OV_IMAGEIO_MAX_SIDE 1000000              /* width and height */
#define OV_IMAGEIO_MAX_PIXELS (1ull << 31)       /* width x height */
#define OV_IMAGEIO_MAX_IMAGE_BYTES (8ull << 30)  /* host rows plus the data kept aside */
#define OV_IMAGEIO_MAX_PROFILE_BYTES (16u << 20) /* ICC profile */
#define OV_IMAGEIO_MAX_EXTRA_SAMPLES 4           /* alpha and other samples per pixel beside the colour */

/*
 * Loads the PNG or TIFF file `path` (recognised by its contents) into `desc`.
 * `argv` is not used and may be null; `flags` must be 0. On success fills every
 * field of `desc` and returns 0; on failure returns a code above and leaves
 * `desc` untouched. Only the first image of a file is read; a TIFF with more
 * than one page is refused, since saving it back would drop the other pages.
 */
OV_IMAGEIO_API int ovImageLoad(const char* path, ImageIODesc* desc, char** argv, int flags);

/*
 * Saves the rows of `desc` to `path`; `flags` must be 0. The format follows the
 * name's extension (.png; .tif or .tiff; any case); for another extension the
 * format the image was loaded from. For rows that came from ovImageLoad the
 * file's own layout (grey, alpha, bit depth, extra samples, TIFF compression,
 * orientation and resolution) is written back, with `desc->icc` as profile, or,
 * when that is null, the file's profile that was kept aside at load. Other
 * rows are written as RGB of `desc->bitsPerChannel` with `desc->icc`; the
 * format must then follow from the extension. Returns 0 or a code above.
 */
OV_IMAGEIO_API int ovImageSave(const char* path, const ImageIODesc* desc, int flags);

/*
 * Releases the image that `desc` describes, as ovImageLoad filled it: its rows,
 * its profile and the file details kept aside for ovImageSave. On success sets
 * every field of `desc` to zero and returns 0; the rows and the profile must not
 * be used afterwards. Returns OV_IMAGEIO_ERR_ARGUMENT, leaving `desc` as it was,
 * when `desc` is null or describes no loaded image (never loaded, or released).
 */
OV_IMAGEIO_API int ovImageRelease(ImageIODesc* desc);

/*
 * Why the last call of this thread failed: a short English text, and through
 * `systemError` (when not null) the system's error number (errno) behind the
 * failure, 0 when the system reported none. After a call that succeeded, ""
 * and 0. After OV_IMAGEIO_ERR_PARTIAL the text is the path of the file that
 * holds the complete result. The text stays valid until the thread's next call into the library.
 */
OV_IMAGEIO_API const char* ovImageLastError(int* systemError);

typedef int (*ovImageLoadFn)(const char* path, ImageIODesc* desc, char** argv, int flags);
typedef int (*ovImageSaveFn)(const char* path, const ImageIODesc* desc, int flags);
typedef int (*ovImageReleaseFn)(ImageIODesc* desc);
typedef const char* (*ovImageLastErrorFn)(int* systemError);

/* A short English name of a result code, for messages. */
static inline const char* ovImageIOResultText(int result)
{
    switch (result) {
    case OV_IMAGEIO_OK:
        return "ok";
    case OV_IMAGEIO_ERR_ARGUMENT:
        return "invalid argument";
    case OV_IMAGEIO_ERR_OPEN:
        return "cannot open file";
    case OV_IMAGEIO_ERR_FORMAT:
        return "unknown file format";
    case OV_IMAGEIO_ERR_UNSUPPORTED:
        return "unsupported image layout";
    case OV_IMAGEIO_ERR_CORRUPT:
        return "damaged or truncated file";
    case OV_IMAGEIO_ERR_LIMIT:
        return "image too large";
    case OV_IMAGEIO_ERR_MEMORY:
        return "out of memory";
    case OV_IMAGEIO_ERR_WRITE:
        return "cannot write file";
    case OV_IMAGEIO_ERR_CHANGED:
        return "file replaced since it was loaded";
    case OV_IMAGEIO_ERR_PROTECTED:
        return "file is write-protected";
    case OV_IMAGEIO_ERR_PARTIAL:
        return "file partly overwritten, the result is kept beside it";
    default:
        return "internal error";
    }
}

#ifdef __cplusplus
}
#endif

#endif
