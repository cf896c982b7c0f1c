#include "app/ImageFileReason.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>

#include "ovImageIO.h"

namespace ov {
namespace {

struct CodeReason {
    int result;
    const char* reason;
};

// Each result code's reason, in the words of the library's ovImageIOResultText.
constexpr CodeReason kReasons[] = {
    {OV_IMAGEIO_ERR_ARGUMENT, QT_TRANSLATE_NOOP("OvImageIO", "invalid argument")},
    {OV_IMAGEIO_ERR_OPEN, QT_TRANSLATE_NOOP("OvImageIO", "cannot open file")},
    {OV_IMAGEIO_ERR_FORMAT, QT_TRANSLATE_NOOP("OvImageIO", "unknown file format")},
    {OV_IMAGEIO_ERR_UNSUPPORTED, QT_TRANSLATE_NOOP("OvImageIO", "unsupported image layout")},
    {OV_IMAGEIO_ERR_CORRUPT, QT_TRANSLATE_NOOP("OvImageIO", "damaged or truncated file")},
    {OV_IMAGEIO_ERR_LIMIT, QT_TRANSLATE_NOOP("OvImageIO", "image too large")},
    {OV_IMAGEIO_ERR_MEMORY, QT_TRANSLATE_NOOP("OvImageIO", "out of memory")},
    {OV_IMAGEIO_ERR_WRITE, QT_TRANSLATE_NOOP("OvImageIO", "cannot write file")},
    {OV_IMAGEIO_ERR_CHANGED, QT_TRANSLATE_NOOP("OvImageIO", "file replaced since it was loaded")},
    {OV_IMAGEIO_ERR_PROTECTED, QT_TRANSLATE_NOOP("OvImageIO", "file is write-protected")},
    {OV_IMAGEIO_ERR_PARTIAL, QT_TRANSLATE_NOOP("OvImageIO", "file partly overwritten, the result is kept beside it")},
};
constexpr const char* kInternalError = QT_TRANSLATE_NOOP("OvImageIO", "internal error");

}  // namespace

QString imageFileReason(int result)
{
    const char* reason = kInternalError;
    for (const CodeReason& entry : kReasons)
        if (entry.result == result)
            reason = entry.reason;
    return QCoreApplication::translate("OvImageIO", reason);
}

QString systemReason(int systemError) { return QString::fromLocal8Bit(std::strerror(systemError)); }

QString loadFailureReason(int result, int systemError)
{
    const QString reason = imageFileReason(result);
    if (systemError == 0)
        return reason;
    // The library opens a FIFO, a device or a socket and refuses it with the error that reading
    // it would give, which alone would say nothing ("Invalid argument").
    if (result == OV_IMAGEIO_ERR_OPEN && systemError == EINVAL)
        return reason + QStringLiteral(": ") + QCoreApplication::translate("OvImageIO", "it is not a regular file");
    return reason + QStringLiteral(": ") + systemReason(systemError);
}

}  // namespace ov
