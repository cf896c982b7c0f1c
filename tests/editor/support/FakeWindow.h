// The main window as the image data sees it: parameters, progress, failure, all recorded.
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "image/OvWindowApi.h"
#include "ovbridge/ParamsTable.h"

class FakeWindow : public OvWindowApi {
public:
    const piParam& currentParameters() const override { return params; }
    void setParams(const piParam& p) override;
    void setProgressText(const QString& text) override { progressText = text; }
    void showProgress(int done, int total) override;
    void failRun(const std::optional<QString>& thrownText) override;
    const QWidget* displayWidget() const override { return widget; }

    piParam params = ov::defaultParams();
    QString progressText;
    const QWidget* widget = nullptr;
    // Every call of setParams, showProgress and failRun, in order ("setParams", "progress 100/100",
    // "failRun <text>").
    std::vector<std::string> log;
    std::vector<piParam> paramsSet;
    std::optional<std::optional<QString>> failure;  // set by failRun
    // Runs inside showProgress, as events served by the progress display would.
    std::function<void(int done, int total)> onProgress;
};
