// The editor's settings store and the keys that more than one part of the editor reads.
// Open the store as QSettings(kSettingsOrganization, kSettingsApplication).
#pragma once

#include <QEvent>
#include <QSettings>

inline constexpr char kSettingsOrganization[] = "OrvelWorks";
inline constexpr char kSettingsApplication[] = "orvelbrevinor3";

// 1: tool tips are shown, 0: they are not. Missing counts as 1.
inline constexpr char kEnableTooltipKey[] = "ENABLE_TOOLTIP";
// 1: the automatic update check runs, 0: it does not. Missing counts as 1.
inline constexpr char kEnableAutoUpdateKey[] = "ENABLE_AUTOUPD";
// The date of the last automatic update check, "yyyyMMdd".
inline constexpr char kLastAutoUpdateKey[] = "LAST_AUTOUPD";

// Whether the automatic update check runs: a missing value counts as enabled.
inline bool autoUpdateEnabled(const QSettings& settings)
{
    return settings.value(kEnableAutoUpdateKey, 1).toInt() != 0;
}

// Whether tool tips are shown, read from the store now: a missing value counts as enabled.
inline bool toolTipsEnabled()
{
    return QSettings(kSettingsOrganization, kSettingsApplication).value(kEnableTooltipKey, true).toBool();
}

// Whether an event is a tool tip that the preferences switch off; whoever sees it then consumes
// it. The setting is read at every tool tip, so that a change in the preferences takes effect at once.
inline bool isSuppressedToolTip(const QEvent* event) { return event->type() == QEvent::ToolTip && !toolTipsEnabled(); }
