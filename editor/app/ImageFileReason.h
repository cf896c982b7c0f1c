// Why a call of the image-file library failed, as the user reads it. The library is plain C++ and
// reports in English: a result code, the system's error number (errno) behind the failure, and a
// detailed text for the trace. The reason shown is the result code's, from the one table of them
// (translation context "OvImageIO"), followed by the system's reason in the user's language.
#pragma once

#include <QString>

namespace ov {

// The reason of a result code of ovImageLoad or ovImageSave, translated; an unknown code is an
// internal error.
QString imageFileReason(int result);

// The system's reason for an error number, from the C library in the locale's language (its
// messages come with the locale: Debian's libc-l10n).
QString systemReason(int systemError);

// The reason of a failed load: the code's reason, and the system's after a colon when there is one
// ("cannot open file: No such file or directory"); a file that is no regular file (a FIFO, a device)
// says so ("cannot open file: it is not a regular file").
QString loadFailureReason(int result, int systemError);

}  // namespace ov
