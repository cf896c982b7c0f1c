// The modes and commands that the editor's parts pass to each other, by name. The window's
// signals and the image data's slots carry them as int, with exactly these values.
#pragma once

// A history request of the window (OvImageData::historyRequest); any other value changes nothing.
enum class HistoryCommand : int { Push = 1, Undo = 2, Redo = 3 };

// What the view shows (OvImageData::modeChange and viewMode).
enum class ViewMode : int { Original = 0, Preview = 1 };

// The bits of the history status (OvImageData::historyStatusChange, HistoryStack::status).
enum class HistoryStatus : int { CanUndo = 1, CanRedo = 2 };

// Whether an engine run drives the window's progress display (procImData's withProgress).
enum class ProgressDisplay : int { Off = 0, On = 1 };

template <class Mode>
constexpr int modeValue(Mode mode)
{
    return static_cast<int>(mode);
}
