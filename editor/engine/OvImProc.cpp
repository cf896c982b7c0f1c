/*
 * Binds the engine library through QLibrary and resolves both exports up front, so a missing
 * symbol fails at construction and not at first use. It also holds the source and display ICC
 * profiles that each conversion passes on. The global imProc points at the binding in use.
 * ScopedImProc installs a binding and restores the previous pointer when it ends, so scopes must
 * nest.
 */
#include "engine/OvImProc.h"

#include <QCoreApplication>

#include "core/ThrownText.h"
#include "core/Trace.h"
#include "platform/DisplayProfile.h"

OvImProc* imProc = nullptr;

OvImProc::OvImProc() : OvImProc(programFolderLibraryPath()) {}

OvImProc::OvImProc(const QString& libraryPath)
{
    traceAddr("OQ-OvImProc() - load library", kBegin);
    auto loader = std::make_unique<QLibrary>(libraryPath);
    if (!loader->load())
        throw ThrownText(QT_TRANSLATE_NOOP("OvMain", "cannot load image processing engine"));
    ovBrevinorRGB2 = reinterpret_cast<OvBrevinorRGB2Func>(loader->resolve("ovBrevinorRGB2"));
    if (!ovBrevinorRGB2)
        throw ThrownText(QT_TRANSLATE_NOOP("OvMain", "Failed to get ovBrevinorRGB2 function!"));
    PSImageICC2QImage = reinterpret_cast<PSImageICC2QImageFunc>(loader->resolve("PSImageICC2QImage"));
    if (!PSImageICC2QImage)
        throw ThrownText(QT_TRANSLATE_NOOP("OvMain", "Failed to get PSImageICC2QImage function!"));
    library = std::move(loader);
    traceAddr("OQ-OvImProc() - load library", kEnd);
}

// The library stays loaded until the process ends: nothing unloads it.
OvImProc::~OvImProc() = default;

QString OvImProc::programFolderLibraryPath() { return QCoreApplication::applicationDirPath() + "/ovibrevinor30"; }

void OvImProc::setSourceProfile(const uchar* profile, int size)
{
    // A positive size with a null profile gives null and size 0, as does any size of 0 or less, so
    // the engine sees sRGB.
    srcIcc = size > 0 ? profile : nullptr;
    srcIccSize = srcIcc ? size : 0;
}

int OvImProc::filter(PSFilterJob& job, const OvFilterValues& v) const
{
    return callFilterExport(ovBrevinorRGB2, &job, v);
}

int OvImProc::PS2QImage(const QWidget* widget, const PSImage& image, uchar* dst, int dstBytesPerLine, int dstWidth,
                        int dstHeight, float scale)
{
    return convertForDisplay(readDisplayProfile(widget), image, dst, dstBytesPerLine, dstWidth, dstHeight, scale);
}

int OvImProc::convertForDisplay(const QByteArray& displayProfile, const PSImage& image, uchar* dst, int dstBytesPerLine,
                                int dstWidth, int dstHeight, float scale)
{
    // Stored in the member so the pointer handed to the engine stays valid for the call and
    // displayProfile() reports it afterwards.
    displayIcc = displayProfile;
    IccProfilePair profiles{};
    profiles.srcProfile = srcIcc;
    profiles.srcProfileSize = srcIccSize;
    // An empty profile goes to the engine as null with size 0.
    profiles.dstProfile = displayIcc.isEmpty() ? nullptr : reinterpret_cast<const uint8_t*>(displayIcc.constData());
    profiles.dstProfileSize = int32_t(displayIcc.size());
    return PSImageICC2QImage(&profiles, &image, dst, dstBytesPerLine, dstWidth, dstHeight, scale);
}

ScopedImProc::ScopedImProc(std::unique_ptr<OvImProc> installed) : binding(std::move(installed)), previous(imProc)
{
    // The destructor restores the saved pointer: with an outer binding A and an inner B, imProc is
    // A again once B's scope ends.
    imProc = binding.get();
}

ScopedImProc::~ScopedImProc() { imProc = previous; }
