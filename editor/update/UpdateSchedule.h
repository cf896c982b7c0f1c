// When the automatic update check runs: at most once a day, while it is enabled.
#pragma once

#include <QDate>
#include <QString>

// The form of the stored date of the last automatic check.
inline constexpr char kUpdateDateFormat[] = "yyyyMMdd";
// The stored date when there is none.
inline constexpr char kFirstUpdateDate[] = "20100101";

// Whether an automatic check is due today: enabled, and the last check's date earlier than today.
// A text that is no valid date counts as earlier than any date.
bool automaticCheckDue(bool enabled, const QString& lastCheck, const QDate& today);
