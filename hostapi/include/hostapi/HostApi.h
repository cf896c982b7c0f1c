// Our declaration of the host's filter plug-in interface: exactly the records,
// procedures and constants that the plug-in module uses, plus one extension of
// ours (OvHostUi) for what the host's window system provides.
//
// Both sides are ours (the plug-in module and the test host), so the field order
// is ours too; names and meanings follow the host's published interface.
// All procedures are plain C function pointers; an absent procedure is null.
#pragma once

#include <cstdint>

#include "hostapi/FourCharCode.h"

using OSErr = std::int16_t;
using Fixed = std::int32_t;  // 16.16 fixed point
using DescriptorKeyID = std::uint32_t;
using DescriptorTypeID = std::uint32_t;

// A host-owned block of memory; the plug-in only passes it back to the host.
struct OpaqueHostHandle;
using Handle = OpaqueHostHandle*;

// Tokens of an open descriptor, owned by the host between open and close.
struct OpaqueReadDescriptor;
struct OpaqueWriteDescriptor;
using PIReadDescriptor = OpaqueReadDescriptor*;
using PIWriteDescriptor = OpaqueWriteDescriptor*;

struct Rect16 {
    std::int16_t top, left, bottom, right;
};

struct VRect {
    std::int32_t top, left, bottom, right;
};

// ---- selectors -------------------------------------------------------------
constexpr std::int16_t filterSelectorAbout = 0;
constexpr std::int16_t filterSelectorParameters = 1;
constexpr std::int16_t filterSelectorPrepare = 2;
constexpr std::int16_t filterSelectorStart = 3;
constexpr std::int16_t filterSelectorContinue = 4;
constexpr std::int16_t filterSelectorFinish = 5;

// ---- results ---------------------------------------------------------------
constexpr OSErr noErr = 0;
constexpr OSErr readErr = -19;  // a descriptor key the plug-in does not know
constexpr OSErr memFullErr = -108;
constexpr OSErr userCanceledErr = -128;
constexpr OSErr errMissingParameter = -1715;     // a descriptor could not be opened for writing
constexpr OSErr errWrongDescriptorType = -1703;  // a value read with the call of another type
constexpr OSErr filterBadParameters = -30100;
constexpr OSErr filterBadMode = -30101;

// ---- image modes -----------------------------------------------------------
constexpr std::int16_t plugInModeRGBColor = 3;
constexpr std::int16_t plugInModeRGB48 = 11;

// ---- scripting -------------------------------------------------------------
// playInfo: how the host replays an action.
constexpr std::int16_t plugInDialogDontDisplay = 0;
constexpr std::int16_t plugInDialogDisplay = 1;
constexpr std::int16_t plugInDialogSilent = 2;
// recordInfo: how the host records the step.
constexpr std::int16_t plugInDialogOptional = 0;
constexpr std::int16_t plugInDialogRequired = 1;
constexpr std::int16_t plugInDialogNone = 2;

constexpr DescriptorTypeID typeInteger = fourcc("long");
constexpr DescriptorTypeID typeFloat = fourcc("doub");
constexpr DescriptorTypeID typeNull = fourcc("null");
constexpr DescriptorTypeID typeImageReference = fourcc("#ImR");

// ---- padding ---------------------------------------------------------------
constexpr std::int16_t plugInWantsErrorOnBoundsException = -3;

// ---- host procedure sets -----------------------------------------------------
struct HandleProcs {
    Handle (*newProc)(std::int32_t size);
    void (*disposeProc)(Handle h);  // accepts null
    char* (*lockProc)(Handle h, bool moveHigh);
    void (*unlockProc)(Handle h);
    std::int32_t (*getSizeProc)(Handle h);  // optional
};

struct ReadDescriptorProcs {
    // keys: the keys the plug-in expects, ended by 0.
    PIReadDescriptor (*openReadDescriptorProc)(Handle descriptor, const DescriptorKeyID* keys);
    OSErr (*closeReadDescriptorProc)(PIReadDescriptor token);
    // Steps to the next key; false when there is none.
    bool (*getKeyProc)(PIReadDescriptor token, DescriptorKeyID* key, DescriptorTypeID* type, std::int32_t* flags);
    OSErr (*getIntegerProc)(PIReadDescriptor token, std::int32_t* value);
    OSErr (*getFloatProc)(PIReadDescriptor token, double* value);
};

struct WriteDescriptorProcs {
    PIWriteDescriptor (*openWriteDescriptorProc)();
    // Ends the writing and hands the finished descriptor back as a new handle.
    OSErr (*closeWriteDescriptorProc)(PIWriteDescriptor token, Handle* descriptor);
    OSErr (*putIntegerProc)(PIWriteDescriptor token, DescriptorKeyID key, std::int32_t value);
    OSErr (*putFloatProc)(PIWriteDescriptor token, DescriptorKeyID key, const double* value);
};

struct PIDescriptorParameters {
    std::int16_t playInfo;
    std::int16_t recordInfo;
    Handle descriptor;  // the action's descriptor, or null
    WriteDescriptorProcs* writeDescriptorProcs;
    ReadDescriptorProcs* readDescriptorProcs;
};

// ---- suites ----------------------------------------------------------------
struct SPBasicSuite {
    // 0 on success; *suite receives the suite's procedure table.
    std::int32_t (*AcquireSuite)(const char* name, std::int32_t version, const void** suite);
    std::int32_t (*ReleaseSuite)(const char* name, std::int32_t version);
};

constexpr const char* kFileListSuiteName = "Photoshop GetFileList Suite for Plug-ins";
constexpr std::int32_t kFileListSuiteVersion = 1;

struct FileListSuite {
    OSErr (*BrowseUrl)(const char* url);
};

// ---- host window and big documents ------------------------------------------
struct PlatformData {
    void* hwnd;  // the host's window; opaque to the plug-in
};

struct BigDocumentData {
    std::int32_t PluginUsing32BitCoordinates;
    VRect filterRect32;
    VRect inRect32;
    VRect outRect32;
    VRect maskRect32;
};

// ---- our extension: the host's user interface -------------------------------
// Stands in for the window system's message box, the wait dialog's keys and the
// About box. Every procedure is optional; ctx is passed back unchanged.
constexpr int kWaitTickNone = 0;
constexpr int kWaitTickEnter = 1;
constexpr int kWaitTickEscape = 2;
// The host is ending (a termination signal): the plug-in ends the editor's run, waits for the
// editor to end and returns as after a failure, so that nothing of the run outlives the host.
constexpr int kWaitTickQuit = 3;

struct OvHostUi {
    void* ctx;
    // A modal message box with a warning icon and an OK button.
    void (*messageBox)(void* ctx, const char* title, const char* text);
    // Called by the plug-in's wait loop on every tick: kWaitTick* for a key pressed since the last tick.
    int (*waitTick)(void* ctx);
    // The About box: 1 when the user clicked the link, 0 when it was closed.
    int (*about)(void* ctx, const char* text, const char* link);
};

// ---- parameter blocks ----------------------------------------------------------
struct AboutRecord {
    PlatformData* platformData;
    SPBasicSuite* sSPBasic;
    OvHostUi* hostUi;
};

struct FilterRecord {
    Handle parameters;
    std::int32_t maxSpace;
    std::int32_t bufferSpace;
    std::int16_t imageMode;

    Rect16 filterRect;
    Rect16 inRect;
    Rect16 outRect;
    Rect16 maskRect;
    std::int16_t inLoPlane, inHiPlane;
    std::int16_t outLoPlane, outHiPlane;

    const void* inData;
    std::int32_t inRowBytes;
    void* outData;
    std::int32_t outRowBytes;

    OSErr (*advanceState)();

    HandleProcs* handleProcs;
    PlatformData* platformData;
    PIDescriptorParameters* descriptorParameters;
    SPBasicSuite* sSPBasic;
    BigDocumentData* bigDocumentData;

    bool supportsPadding;
    std::int16_t inputPadding;
    std::int16_t outputPadding;
    bool samplingSupport;
    Fixed inputRate;

    bool canUseICCProfiles;
    Handle iCCprofileData;
    std::int32_t iCCprofileSize;

    OvHostUi* hostUi;
};

// ---- entry points of a plug-in module -------------------------------------------
// The host sets *result to 0 before each call; the module only writes errors into it.
// parameterBlock is an AboutRecord* for filterSelectorAbout, a FilterRecord* otherwise.
using PluginEntryProc = void (*)(std::int16_t selector, void* parameterBlock, std::intptr_t* data,
                                 std::int16_t* result);
constexpr const char* kPluginEntryName = "PluginMain";

#define OV_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
