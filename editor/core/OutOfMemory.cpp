/*
 * Shows the fatal-error box for exhausted memory and returns the fixed host text, so callers end
 * the run as for a thrown text.
 */
#include "core/OutOfMemory.h"

#include <QCoreApplication>

#include "core/FatalError.h"
#include "core/FatalErrorBox.h"

namespace ov {

QString outOfMemoryReason()
{
    return QCoreApplication::translate("OvMain", "The image is too large for the memory available.");
}

QString reportOutOfMemory()
{
    showFatalError(fatal::kUnknownGuiException, outOfMemoryReason());
    return QString::fromLatin1(kOutOfMemoryHostText);
}

}  // namespace ov
