// One control of each kind in the main window's parameter panel (lists, check box, mode button,
// group header, a slider's handle and value box), for the tests of what every control does alike.
#pragma once

#include <QWidget>

struct PanelControl {
    const char* name;
    const char* control;     // the object name in the window
    const char* sliderPart;  // "slider" or "valueEdit" of the OvSlider named control, or null
};

inline const PanelControl kPanelControls[] = {
    {"Colorspace list", "colorspaceCombo", nullptr}, {"Edge Type list", "edgeTypeCombo", nullptr},
    {"Inverse Color", "inverseColorCheck", nullptr}, {"mode button", "modeBaseRadio", nullptr},
    {"group header", "edgesHeader", nullptr},        {"slider handle", "DTBT", "slider"},
    {"slider value box", "DTBT", "valueEdit"},
};

// The control's widget in the window, or null.
inline QWidget* findPanelControl(const QWidget& window, const PanelControl& c)
{
    QWidget* control = window.findChild<QWidget*>(c.control);
    return control && c.sliderPart ? control->findChild<QWidget*>(c.sliderPart) : control;
}
