// The system locale as the editor sees it: the Japanese edition differs in a few places (no
// update check, wider view buttons, the Japanese user guide and web links, no icons on the preset
// buttons, the translation).
#pragma once

// True when the system locale's name is "ja_JP" (from LC_ALL, LC_MESSAGES or LANG, in that order).
bool isJapaneseLocale();
