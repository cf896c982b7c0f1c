// The failures that end the editor's run through the fatal-error box: one entry of code and title
// for each, so that a code and its title are written once. The box's main text is
// "<title> - Error Code: <code>"; the detail is the caller's. The titles are looked up in the
// translation context "OvMain" when the box is shown; one without a translation stands as it is.
#pragma once

#include <QtGlobal>

namespace ov {

struct FatalError {
    int code;
    const char* title;
};

namespace fatal {

// Binding the engine library failed; the detail is the thrown text, or empty.
inline constexpr FatalError kEngineNotFound{2000, QT_TRANSLATE_NOOP("OvMain", "Proc Engine Not Found")};
// Stand-alone mode: an export of the image-file library is missing.
inline constexpr FatalError kImageIoExportMissing{2001, QT_TRANSLATE_NOOP("OvMain", "Image IO module loading failed")};
// Stand-alone mode: the image-file library cannot be loaded; the detail is the loader's error.
inline constexpr FatalError kImageIoNotLoaded{2002, QT_TRANSLATE_NOOP("OvMain", "Library Not Loaded")};
// Stand-alone mode: no image path, or the image-file library's load call failed.
inline constexpr FatalError kImageNotLoaded{2003, QT_TRANSLATE_NOOP("OvMain", "Cannot Load Image")};
// Stand-alone mode: a text was thrown while loading the image; the detail is the text.
inline constexpr FatalError kImageLoadThrew{2004, QT_TRANSLATE_NOOP("OvMain", "Cannot Load Image")};
// Stand-alone mode: saving the image failed; the detail is the thrown text, if any.
inline constexpr FatalError kImageNotSaved{2004, QT_TRANSLATE_NOOP("OvMain", "Cannot Save Image")};
// Host mode: the guard bytes behind the image rows, or the run record, were wrong before processing.
inline constexpr FatalError kMemoryVerifyFailed{2005, QT_TRANSLATE_NOOP("OvMain", "IPC Memory Verify Failed")};
// Host mode: the guard bytes were wrong after processing.
inline constexpr FatalError kMemoryVerifyFailedAfter{
    2005, QT_TRANSLATE_NOOP("OvMain", "IPC Memory Verify Failed after processing")};
// Host mode: the run record's image type is neither 8-bit nor 16-bit RGB; the detail is the type.
inline constexpr FatalError kUnsupportedImageType{2006, QT_TRANSLATE_NOOP("OvMain", "Unsupported image type")};
// Something other than a text was thrown during the window stage.
inline constexpr FatalError kUnknownGuiException{2007, QT_TRANSLATE_NOOP("OvMain", "Unknown Exception from GUI")};
// Copying the visible region for a preview failed.
inline constexpr FatalError kRegionCopyFailed{1005, QT_TRANSLATE_NOOP("OvMain", "GetInRectData failure")};

// A preview computation returned engineResult, anything but done: the code is 1000 plus the result.
constexpr FatalError engineError(int engineResult)
{
    return {1000 + engineResult, QT_TRANSLATE_NOOP("OvMain", "Proc Engine Error")};
}

}  // namespace fatal

}  // namespace ov
