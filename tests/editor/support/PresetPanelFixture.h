// The common ground of the preset panel's tests: a private settings store, an install folder of
// the test's own with an empty "Presets" folder (found through a private registry file), the fake
// engine as imProc, a modal-box watcher for boxes shown while a window is built, and helpers to
// put preset files into the folder.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/Trace.h"
#include "ovbridge/ParamsTable.h"
#include "presets/OvPresets.h"
#include "presets/PresetItem.h"
#include "presets/PresetWriter.h"
#include "support/FakeEngineBinding.h"
#include "support/FakeWindow.h"
#include "support/ModalWatcher.h"
#include "support/ScriptedPrompter.h"
#include "support/TestImage.h"
#include "support/TestRegistryFile.h"
#include "support/TestSettingsHome.h"
#include "window/MyMainWindow.h"

class PresetPanelFixture : public testing::Test {
protected:
    PresetPanelFixture() { QDir(installDir.path()).mkpath("Presets"); }

    QString presetFolder() const { return installDir.filePath("Presets"); }
    QString presetFile(const QString& name) const { return QDir(presetFolder()).filePath(name); }

    // A preset named name with the defaults and BVSZ = bvsz.
    static PresetData preset(const QString& name, double bvsz = 0.5)
    {
        PresetData data;
        data.name = name;
        data.params = ov::defaultParams();
        data.params.BVSZ = bvsz;
        return data;
    }

    // Writes a one-preset file; a predefined preset gets Mod="0" (the writer always writes "1").
    static void writePreset(const QString& path, const PresetData& data, bool modifiable = true)
    {
        ASSERT_TRUE(PresetWriter().writeFile(path, data));
        if (!modifiable)
            replaceInFile(path, "Mod=\"1\"", "Mod=\"0\"");
    }
    void writeUserPreset(const QString& name, double bvsz = 0.5)
    {
        writePreset(presetFile(QString(name).replace(' ', '_') + ".ovp"), preset(name, bvsz));
    }
    void writePredefinedPreset(const QString& name, double bvsz = 0.5)
    {
        writePreset(presetFile(QString(name).replace(' ', '_') + ".ovp"), preset(name, bvsz), false);
    }
    // A file holding two user presets.
    static void writeTwoPresetFile(const QString& path, const QString& first, const QString& second)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QString("<?xml version=\"1.0\"?>\n<root><OrvelWorks><OrvelBrevinor Version=\"3.0.2\">\n"
                           "<a NAME=\"%1\" Mod=\"1\"><Parameters Brevinor_Size=\"250\" Details_Boost=\"1000\"/></a>\n"
                           "<b NAME=\"%2\" Mod=\"1\"><Parameters Brevinor_Size=\"750\" Details_Boost=\"1000\"/></b>\n"
                           "</OrvelBrevinor></OrvelWorks></root>\n")
                       .arg(first, second)
                       .toUtf8());
    }
    // Copies the predefined presets of the source tree into the preset folder.
    void copyPredefinedPresets()
    {
        const QDir source(qEnvironmentVariable("OV_SOURCE_DIR") + "/editor/presets/predefined");
        const QStringList names = source.entryList({"*.ovp"}, QDir::Files);
        ASSERT_FALSE(names.isEmpty());
        for (const QString& name : names)
            ASSERT_TRUE(QFile::copy(source.filePath(name), presetFile(name)));
    }
    static void replaceInFile(const QString& path, const QByteArray& from, const QByteArray& to)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        bytes.replace(from, to);
        file.resize(0);
        file.seek(0);
        file.write(bytes);
    }
    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The main window on image, with the panel's prompter scripted.
    std::unique_ptr<MyMainWindow> makeWindow(TestImage& image)
    {
        piParam params = ov::defaultParams();
        auto window =
            std::make_unique<MyMainWindow>(image.width(), image.height(), image.displayBits(), image.displayRowBytes(),
                                           image.rows(), image.rowBytes(), image.pixelType(), &params);
        panel = window->presets;
        prompter = ScriptedPrompter::install(*panel);
        return window;
    }

    // A panel without a window, over an image data of image; reads the preset folder.
    std::unique_ptr<OvPresets> makePanel(TestImage& image)
    {
        imageData = image.imageData(fakeWindow);
        auto made = std::make_unique<OvPresets>(imageData->viewImage(), nullptr);
        made->imageData = imageData.get();
        prompter = ScriptedPrompter::install(*made);
        made->loadPresets(presetFolder(), "OrvelBrevinor");
        panel = made.get();
        return made;
    }

    // The names of the visible rows, in order.
    QStringList visibleNames() const
    {
        QStringList names;
        for (int row = 0; row < panel->presetList->count(); ++row)
            if (!panel->presetList->isRowHidden(row))
                names << panel->presetList->item(row)->text();
        return names;
    }
    int rowOf(const QString& name) const
    {
        for (int row = 0; row < panel->presetList->count(); ++row)
            if (panel->presetList->item(row)->text() == name && !panel->presetList->isRowHidden(row))
                return row;
        return -1;
    }
    PresetItem* item(const QString& name) const { return panel->presetAt(rowOf(name)); }
    // Makes the preset current and clicks it.
    void click(const QString& name)
    {
        const int row = rowOf(name);
        ASSERT_GE(row, 0) << name.toStdString();
        panel->presetList->setCurrentRow(row);
        panel->doPresetClicked(panel->presetList->item(row));
    }
    std::size_t engineRuns() const { return engine.state().filterCalls.size(); }
    // Equal within the six significant digits that a preset file keeps.
    static bool sameParams(const piParam& a, const piParam& b)
    {
        for (const ov::ParamDef& entry : ov::kParamTable) {
            const double x = ov::paramValue(a, entry), y = ov::paramValue(b, entry);
            if (std::abs(x - y) > 5e-6 * std::max(1.0, std::abs(x)))
                return false;
        }
        return true;
    }

    TestSettingsHome settingsHome;
    QTemporaryDir installDir;
    TestRegistryFile registry{installDir.path() + "/"};
    ModalWatcher boxes;
    ScopedTrace trace;
    FakeEngineBinding engine;
    FakeWindow fakeWindow;
    std::unique_ptr<MyImageData> imageData;
    OvPresets* panel = nullptr;
    ScriptedPrompter* prompter = nullptr;
};
