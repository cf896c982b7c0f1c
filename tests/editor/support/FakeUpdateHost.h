// The main window as the update manager sees it, and a prompter that answers its boxes from a
// script; both record what they were asked.
#pragma once

#include <QLabel>
#include <QMessageBox>
#include <QString>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "update/UpdateHost.h"
#include "update/UpdatePrompter.h"

class FakeUpdateHost : public UpdateHost {
public:
    void setProgressText(const QString& text) override { progressText = text; }
    void showProgress(int done, int total) override
    {
        progress.push_back(std::to_string(done) + "/" + std::to_string(total));
    }
    bool progressActive() const override { return active; }
    bool closingStarted() const override { return closing; }
    void cancelClicked() override { ++cancels; }
    QWidget* dialogParent() override { return nullptr; }

    QString progressText;
    std::vector<std::string> progress;  // "done/total" per showProgress call
    bool active = false;
    bool closing = false;
    int cancels = 0;
};

// One box the manager showed.
struct SeenBox {
    QString text;
    QString informativeText;
    QString detailedText;
    std::vector<UpdateButton> offered;
    bool plainText = true;  // every label with text shows it as plain text
};

class ScriptedPrompter {
public:
    // The answers, in order; a box with no scripted answer gets Cancel, No or Ok, whichever it has.
    std::deque<UpdateButton> answers;
    std::vector<SeenBox> boxes;
    // The file name the save dialog answers, and what it was proposed.
    QString saveAs;
    QString proposedSave;

    UpdatePrompter prompter()
    {
        return {[this](QMessageBox& box) { return answer(box); },
                [this](QWidget*, const QString& proposed) {
                    proposedSave = proposed;
                    return saveAs;
                }};
    }

    std::vector<QString> texts() const
    {
        std::vector<QString> all;
        for (const SeenBox& box : boxes)
            all.push_back(box.text);
        return all;
    }

private:
    UpdateButton answer(QMessageBox& box)
    {
        SeenBox seen{box.text(), box.informativeText(), box.detailedText(), {}, true};
        for (UpdateButton choice : {UpdateButton::Ok, UpdateButton::Yes, UpdateButton::No, UpdateButton::Install,
                                    UpdateButton::Save, UpdateButton::Cancel}) {
            if (updateBoxButton(box, choice))
                seen.offered.push_back(choice);
        }
        for (const QLabel* label : box.findChildren<QLabel*>()) {
            if (!label->text().isEmpty() && label->textFormat() != Qt::PlainText)
                seen.plainText = false;
        }
        boxes.push_back(seen);
        if (!answers.empty()) {
            const UpdateButton next = answers.front();
            answers.pop_front();
            return next;
        }
        for (UpdateButton fallback : {UpdateButton::Cancel, UpdateButton::No, UpdateButton::Ok}) {
            if (updateBoxButton(box, fallback))
                return fallback;
        }
        return UpdateButton::Cancel;
    }
};
