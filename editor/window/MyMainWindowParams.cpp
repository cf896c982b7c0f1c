// The parameter map and the parameter slots: the map and currentParams are kept equal; the
// widgets are set from the map without running a slot; every finished change by the user ends in
// one preview computation and one history entry.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QTime>
#include <QToolButton>

#include "core/Rand15.h"
#include "core/SaturatingInt.h"
#include "core/Trace.h"
#include "ovbridge/ParamsTable.h"
#include "presets/PresetItem.h"
#include "window/MyMainWindow.h"
#include "window/OvSlider.h"

namespace {

// The hundredth toward zero of v + 0.005 (the hundredth nearest to v for v >= 0).
double hundredth(double v) { return ov::truncSat(v * 100.0 + 0.5) / 100.0; }

// Draws in [0, 1], both ends included.
class UnitDraws {
public:
    explicit UnitDraws(unsigned seed) : rand_(seed) {}

    double next() { return rand_.next() / double(ov::Rand15::kMax); }

    // One draw chooses the range, the next one the value in it: high when the first is above 0.5.
    template <typename High, typename Low>
    double either(High high, Low low)
    {
        const double choice = next();
        const double u = next();
        return choice > 0.5 ? high(u) : low(u);
    }

private:
    ov::Rand15 rand_;
};

}  // namespace

void MyMainWindow::setParams(const piParam& params)
{
    for (const ov::ParamDef& entry : ov::kParamTable)
        paramMap[entry.code] = ov::paramValue(params, entry);
    updateParamsFromMap();
    updateWidgetsFromMap();
}

void MyMainWindow::initParams(const piParam& params)
{
    // The run starts from the values as given, shown or replayed: a value beyond a control stays
    // in the map and reaches the engine, which takes a non-finite value or a boost of 0 as its
    // default; the slider stands at its end and its box shows the value.
    setParams(params);
    emit requestUndoRedo(modeValue(HistoryCommand::Push));
}

void MyMainWindow::updateParamsFromMap()
{
    for (const ov::ParamDef& entry : ov::kParamTable) {
        const double value = paramMap[entry.code];
        if (entry.isInt()) {
            currentParams.*entry.intField = ov::truncSat(value);
        } else {
            currentParams.*entry.realField = value;
        }
    }
}

void MyMainWindow::updateWidgetsFromMap()
{
    // A mode outside 0..2 leaves the buttons as they are; an index outside a combo box's entries
    // leaves it without a current entry. currentParams keeps the value either way.
    if (QAbstractButton* mode = modeButtons_->button(ov::truncSat(paramMap["OMD"])))
        mode->setChecked(true);
    colorspaceCombo_->setCurrentIndex(ov::truncSat(paramMap["SCS"]));
    for (OvSlider* slider : sliders_)
        slider->setValue(paramMap[slider->name()]);
    edgeTypeCombo_->setCurrentIndex(ov::truncSat(paramMap["DMD"]));
    inverseColorCheck_->setChecked(paramMap["DINV"] != 0);
}

void MyMainWindow::resetParamMap()
{
    for (const ov::ParamDef& entry : ov::kParamTable)
        paramMap[entry.code] = entry.defaultValue;
    updateParamsFromMap();
    emit requestUndoRedo(modeValue(HistoryCommand::Push));
}

void MyMainWindow::genRandParams(piParam& params, unsigned seed)
{
    UnitDraws draw(seed);
    const auto R = hundredth;
    params.SCS = draw.next() >= 0.495 ? 1 : 0;
    params.BVSZ = R(draw.next());
    params.FTBT = R(10 * draw.next());
    params.DTK = R(2 * draw.next());
    params.DTBT = draw.either([&](double u) { return R(1 + 4 * u); }, [&](double u) { return R(0.2 + 0.8 * u); });
    params.DTLG = draw.either([&](double u) { return R(0.2 + 0.8 * u); }, [&](double u) { return R(0.2 * u); });
    params.DTSM = R(0.5 * draw.next());
    params.DTTH = draw.either([&](double u) { return R(0.1 + 0.9 * u); }, [&](double u) { return R(0.1 * u); });
    params.LK = draw.either([&](double u) { return R(1 + 3 * u); }, [&](double u) { return R(u); });
    params.LB = draw.either([&](double u) { return R(u); }, [&](double u) { return R(u - 1); });
    params.SAT = draw.either([&](double u) { return R(1 + 3 * u); }, [&](double u) { return R(u); });
    params.STBT = draw.either([&](double u) { return R(1 + 4 * u); }, [&](double u) { return R(0.2 + 0.8 * u); });
    params.DMD = ov::truncSat(7 * draw.next() + 0.505);
    params.DINV = draw.next() >= 0.495 ? 1 : 0;
    params.DK = R(5 * draw.next());
    params.DBRV = draw.either([&](double u) { return R(0.3 + 0.7 * u); }, [&](double u) { return R(0.3 * u); });
    params.DT = draw.either([&](double u) { return R(10 + 90 * u); }, [&](double u) { return R(10 * u); });
    params.DS = draw.either([&](double u) { return R(0.2 + 0.8 * u); }, [&](double u) { return R(0.2 * u); });
    params.EFTN = R(10 * draw.next());
}

void MyMainWindow::genRandParams(piParam& params) { genRandParams(params, unsigned(QTime::currentTime().msec())); }

void MyMainWindow::emitParamsChanged()
{
    if (finalRunning_)
        return;
    emit paramsChanged(&currentParams);
}

void MyMainWindow::finishParamChange()
{
    emitParamsChanged();
    emit requestUndoRedo(modeValue(HistoryCommand::Push));
    if (viewMode_ == modeValue(ViewMode::Original))
        previewButton->click();
}

void MyMainWindow::doSliderChange(OvSlider* slider)
{
    traceAddr("OQ-MainWindow::doSliderChange()", kBegin);
    paramMap[slider->name()] = slider->value;
    updateParamsFromMap();
    finishParamChange();
    traceAddr("OQ-MainWindow::doSliderChange()", kEnd);
}

void MyMainWindow::doModeChange(int id)
{
    paramMap["OMD"] = id;
    updateParamsFromMap();
    finishParamChange();
}

void MyMainWindow::doDINVchkChange(bool checked)
{
    paramMap["DINV"] = checked ? 1 : 0;
    updateParamsFromMap();
    finishParamChange();
}

void MyMainWindow::doDMDChange(int idx)
{
    paramMap["DMD"] = idx;
    updateParamsFromMap();
    finishParamChange();
}

void MyMainWindow::doSCSChange(int idx)
{
    paramMap["SCS"] = idx;
    updateParamsFromMap();
    finishParamChange();
}

void MyMainWindow::applyPreset(QListWidgetItem* item)
{
    // Only items of the presets panel carry parameters.
    const auto* preset = dynamic_cast<const PresetItem*>(item);
    if (!preset)
        return;
    traceAddr("OQ-MainWindow::applyPreset()", kBegin);
    const piParam params = preset->params;
    setParams(params);
    finishParamChange();
    traceAddr("OQ-MainWindow::applyPreset()", kEnd);
}

void MyMainWindow::doResetAll()
{
    traceAddr("OQ-MainWindow::doResetAll()", kBegin);
    // The history entry comes before the preview here.
    resetParamMap();
    updateWidgetsFromMap();
    emitParamsChanged();
    if (viewMode_ == modeValue(ViewMode::Original))
        previewButton->click();
    traceAddr("OQ-MainWindow::doResetAll()", kEnd);
}

void MyMainWindow::doRandParams()
{
    traceAddr("OQ-MainWindow::doRandParams()", kBegin);
    piParam params = currentParams;
    genRandParams(params);
    setParams(params);
    finishParamChange();
    traceAddr("OQ-MainWindow::doRandParams()", kEnd);
}
