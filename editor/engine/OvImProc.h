// The editor's one binding to the engine library: loads libovibrevinor30.so by absolute path,
// resolves the filter export and the display conversion, and keeps the two ICC profiles that
// every display conversion needs. Reached through the global imProc.
#pragma once

#include <QByteArray>
#include <QLibrary>
#include <QString>

#include <memory>

#include "ovibrevinor30.h"
#include "parammap/EngineValues.h"

class QWidget;

class OvImProc {
public:
    // Binds the library in the program's folder (applicationDirPath() + "/ovibrevinor30"). On
    // Linux a bare name is not searched there, and the working directory is never searched.
    OvImProc();
    // Binds the library at libraryPath, given without the "lib" prefix and the suffix, as
    // QLibrary takes it.
    explicit OvImProc(const QString& libraryPath);
    ~OvImProc();
    OvImProc(const OvImProc&) = delete;
    OvImProc& operator=(const OvImProc&) = delete;

    static QString programFolderLibraryPath();

    // The image's profile: not owned (it lies in the source-profile segment or in the image-file
    // library's description); null or a size of 0 or less means sRGB.
    void setSourceProfile(const uchar* profile, int size);

    // The display profile of the last conversion (empty: none).
    const QByteArray& displayProfile() const { return displayIcc; }

    // One call of the filter export with the 18 values.
    int filter(PSFilterJob& job, const OvFilterValues& values) const;

    // Colour-managed conversion of a host-format image into 32-bit display pixels for the monitor
    // that shows widget, enlarged by scale. Reads the display profile anew every time (a move to
    // another monitor takes effect at the next conversion). Returns the export's result.
    int PS2QImage(const QWidget* widget, const PSImage& image, uchar* dst, int dstBytesPerLine, int dstWidth,
                  int dstHeight, float scale);
    // The same conversion for a display profile read before (empty: none), which becomes the
    // display profile of the last conversion.
    int convertForDisplay(const QByteArray& displayProfile, const PSImage& image, uchar* dst, int dstBytesPerLine,
                          int dstWidth, int dstHeight, float scale);

private:
    std::unique_ptr<QLibrary> library;
    QByteArray displayIcc;
    const uchar* srcIcc = nullptr;
    int srcIccSize = 0;
    OvBrevinorRGB2Func ovBrevinorRGB2 = nullptr;
    PSImageICC2QImageFunc PSImageICC2QImage = nullptr;
};

// The binding of the run; null before it exists and after it is gone.
extern OvImProc* imProc;

// Installs a binding as imProc for its lifetime.
class ScopedImProc {
public:
    explicit ScopedImProc(std::unique_ptr<OvImProc> binding);
    ~ScopedImProc();
    ScopedImProc(const ScopedImProc&) = delete;
    ScopedImProc& operator=(const ScopedImProc&) = delete;

private:
    std::unique_ptr<OvImProc> binding;
    OvImProc* previous;
};
