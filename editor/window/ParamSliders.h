// The 16 sliders of the parameter panel, in the order they are built and stand in their groups.
// Labels and tool tips are marked for translation in the main window's context; the defaults are
// the parameter table's.
#pragma once

#include <QtGlobal>

#include <array>

#include "ovbridge/ParamsTable.h"

enum class ParamGroup { Brevinor, Adjust, Edges };

struct ParamSliderRow {
    ParamGroup group;
    const char* name;  // the parameter code the value is stored under
    const char* label;
    double minimum;
    double maximum;
    const char* format;
    const char* toolTip;

    // The parameter's default, from the parameter table.
    constexpr double defaultValue() const { return ov::findParamByCode(name)->defaultValue; }
};

inline constexpr std::array<ParamSliderRow, 16> kParamSliders{{
    {ParamGroup::Brevinor, "BVSZ", QT_TRANSLATE_NOOP("MyMainWindow", "Brevinor Size"), 0, 1, "%5.2f",
     QT_TRANSLATE_NOOP("MyMainWindow", "Brevinor image by removing features with size smaller than this number.")},
    {ParamGroup::Brevinor, "FTBT", QT_TRANSLATE_NOOP("MyMainWindow", "Feature Boost"), 0, 10, "%5.1f",
     QT_TRANSLATE_NOOP("MyMainWindow", "Exaggerate features. Can also be used to sharpen image.")},
    {ParamGroup::Brevinor, "DTK", QT_TRANSLATE_NOOP("MyMainWindow", "Details Strength"), 0, 2, "%5.2f",
     QT_TRANSLATE_NOOP("MyMainWindow", "Control how much details to put back after brevinor. \nA value less than "
                                       "1.0 put 100% details back, \nwhile >1.0 increase details.")},
    {ParamGroup::Brevinor, "DTBT", QT_TRANSLATE_NOOP("MyMainWindow", "Details Boost"), 0.2, 5, "%5.2f",
     QT_TRANSLATE_NOOP("MyMainWindow", "Boost or reduce weak details. A value less than 1.0 suppresses \nweak "
                                       "details while a value greater than 1.0 boost weak details.")},
    {ParamGroup::Brevinor, "DTLG", QT_TRANSLATE_NOOP("MyMainWindow", "Details Size"), 0, 1, "%5.2f",
     QT_TRANSLATE_NOOP("MyMainWindow", "Set the maximum size of details.")},
    {ParamGroup::Brevinor, "DTSM", QT_TRANSLATE_NOOP("MyMainWindow", "Remove Small"), 0, 0.5, "%5.2f",
     QT_TRANSLATE_NOOP("MyMainWindow", "Exclude small features from details, relative to Details Size.")},
    {ParamGroup::Brevinor, "DTTH", QT_TRANSLATE_NOOP("MyMainWindow", "Remove Weak"), 0, 1, "%5.2f",
     QT_TRANSLATE_NOOP("MyMainWindow", "Remove details with strength less than the threshold specified.")},
    {ParamGroup::Adjust, "LB", QT_TRANSLATE_NOOP("MyMainWindow", "Brightness"), -1, 1, "%5.2f",
     QT_TRANSLATE_NOOP("MyMainWindow",
                       "Increase or decrease brightness. Value greater than 0.0 increases the brightness.")},
    {ParamGroup::Adjust, "LK", QT_TRANSLATE_NOOP("MyMainWindow", "Contrast"), 0, 4, "%5.2f",
     QT_TRANSLATE_NOOP("MyMainWindow",
                       "Increase or decrease contrast. Value greater than 1.0 increases the contrast.")},
    {ParamGroup::Adjust, "SAT", QT_TRANSLATE_NOOP("MyMainWindow", "Saturation"), 0, 4, "%5.2f",
     QT_TRANSLATE_NOOP("MyMainWindow", "Increase or decrease color saturation.")},
    {ParamGroup::Adjust, "STBT", QT_TRANSLATE_NOOP("MyMainWindow", "Saturation Boost"), 0.2, 5, "%5.2f",
     QT_TRANSLATE_NOOP("MyMainWindow", "Boost or suppress the saturation of less saturated colors.")},
    {ParamGroup::Edges, "DK", QT_TRANSLATE_NOOP("MyMainWindow", "Edge Strength"), 0, 5, "%5.2f",
     QT_TRANSLATE_NOOP("MyMainWindow", "The strength of edge smoothness.")},
    {ParamGroup::Edges, "DBRV", QT_TRANSLATE_NOOP("MyMainWindow", "Brevinor Edge"), 0, 1, "%5.2f",
     QT_TRANSLATE_NOOP("MyMainWindow", "Reduce the total number of edges.")},
    {ParamGroup::Edges, "DT", QT_TRANSLATE_NOOP("MyMainWindow", "Reduce Weak"), 0, 100, "%5.0f",
     QT_TRANSLATE_NOOP("MyMainWindow", "The threshold under which weak edges are removed.")},
    {ParamGroup::Edges, "DS", QT_TRANSLATE_NOOP("MyMainWindow", "Reduce Small"), 0, 1, "%5.2f",
     QT_TRANSLATE_NOOP("MyMainWindow", "Remove edges whose size is smaller than this threshold.")},
    {ParamGroup::Edges, "EFTN", QT_TRANSLATE_NOOP("MyMainWindow", "Fatten Edge"), 0, 10, "%5.1f",
     QT_TRANSLATE_NOOP("MyMainWindow", "Increase or decrease the width of edges.")},
}};

// Every slider stands for a parameter of the table (checked by the parameter panel's tests: GCC's
// sanitizer builds cannot evaluate the table search at compile time).

// The entries of the edge type box; the index is the edge type.
inline constexpr std::array<const char*, 8> kEdgeTypes{{
    QT_TRANSLATE_NOOP("MyMainWindow", "Color Edge - Normal"),
    QT_TRANSLATE_NOOP("MyMainWindow", "Color Edge - Fine"),
    QT_TRANSLATE_NOOP("MyMainWindow", "Color Line - Normal"),
    QT_TRANSLATE_NOOP("MyMainWindow", "Color Line - Fine"),
    QT_TRANSLATE_NOOP("MyMainWindow", "Mono Edge - Normal"),
    QT_TRANSLATE_NOOP("MyMainWindow", "Mono Edge - Fine"),
    QT_TRANSLATE_NOOP("MyMainWindow", "Mono Line - Normal"),
    QT_TRANSLATE_NOOP("MyMainWindow", "Mono Line - Fine"),
}};
