// The preset panel's prompter for tests: records every box and dialog and answers from queues,
// so that no test blocks on a modal dialog. The panel owns it; the test keeps a pointer.
//
//     auto* prompter = ScriptedPrompter::install(panel);
//     prompter->files.push_back("/tmp/x/New.ovp");
//     panel.doImportPreset();
//     EXPECT_EQ(prompter->informed, QStringList{...});
#pragma once

#include <QString>
#include <QStringList>

#include <QLineEdit>

#include <deque>
#include <functional>
#include <memory>

#include "presets/OvPresets.h"
#include "presets/OvSavePresetDialog.h"
#include "presets/PresetPrompter.h"

class ScriptedPrompter : public PresetPrompter {
public:
    // Fills a save dialog in place of the user; returns whether it was accepted.
    using DialogScript = std::function<bool(OvSavePresetDialog& dialog)>;

    static ScriptedPrompter* install(OvPresets& panel)
    {
        auto prompter = std::make_unique<ScriptedPrompter>();
        ScriptedPrompter* raw = prompter.get();
        panel.setPrompter(std::move(prompter));
        return raw;
    }

    // A script that types name (and more) and presses OK.
    static DialogScript typing(const QString& name, std::function<void(OvSavePresetDialog&)> more = {})
    {
        return [name, more](OvSavePresetDialog& dialog) {
            dialog.nameEdit()->setText(name);
            if (more)
                more(dialog);
            dialog.okClicked();
            return true;
        };
    }

    void inform(const QString& text) override { informed << text; }
    bool askYesNo(const QString& text) override
    {
        asked << text;
        const bool answer = answers.empty() ? false : answers.front();
        if (!answers.empty())
            answers.pop_front();
        return answer;
    }
    QString openFileName(const QString& caption, const QString& folder, const QString& filter) override
    {
        return nextFile(caption, folder, filter);
    }
    QString saveFileName(const QString& caption, const QString& folder, const QString& filter) override
    {
        return nextFile(caption, folder, filter);
    }
    bool runSaveDialog(OvSavePresetDialog& dialog) override
    {
        ++dialogsRun;
        if (dialogs.empty())
            return false;
        DialogScript script = std::move(dialogs.front());
        dialogs.pop_front();
        return script(dialog);
    }

    QStringList informed;
    QStringList asked;
    std::deque<bool> answers;          // for askYesNo; No when empty
    std::deque<QString> files;         // for the file dialogs; cancelled when empty
    std::deque<DialogScript> dialogs;  // for the save dialog; cancelled when empty
    int dialogsRun = 0;
    // caption, folder and filter of each file dialog
    QStringList fileDialogs;

private:
    QString nextFile(const QString& caption, const QString& folder, const QString& filter)
    {
        fileDialogs << caption + " | " + folder + " | " + filter;
        if (files.empty())
            return {};
        QString file = files.front();
        files.pop_front();
        return file;
    }
};
