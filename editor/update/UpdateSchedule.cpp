/*
 * A disabled check is never due; an unparsable stored date always is.
 */
#include "update/UpdateSchedule.h"

bool automaticCheckDue(bool enabled, const QString& lastCheck, const QDate& today)
{
    if (!enabled)
        return false;
    const QDate last = QDate::fromString(lastCheck, kUpdateDateFormat);
    return !last.isValid() || last < today;
}
