// Every box, dialog and file question of the editor in a run that nobody can answer: none is shown
// (the watcher sees none, and a box that waited would hold the test up), each writes its message
// to standard error and gives its default answer at once.
#include <QMessageBox>
#include <QSettings>

#include <algorithm>
#include <functional>
#include <string>

#include "core/EditorSettings.h"
#include "core/FatalErrorBox.h"
#include "core/UnattendedBoxes.h"
#include "presets/OvPresets.h"
#include "presets/OvSavePresetDialog.h"
#include "presets/PresetPrompter.h"
#include "support/TestLocale.h"
#include "support/UrlCapture.h"
#include "support/WindowBehaviourFixture.h"
#include "update/UpdatePrompter.h"

namespace {

// The run is unattended for the scope's lifetime.
class UnattendedScope {
public:
    // Switches the unattended flag on for the scope and off at its end. Copying is deleted so that
    // a copy's destructor cannot switch the flag off early.
    UnattendedScope() { setUnattendedRun(true); }
    ~UnattendedScope() { setUnattendedRun(false); }
    UnattendedScope(const UnattendedScope&) = delete;
    UnattendedScope& operator=(const UnattendedScope&) = delete;
};

class UnattendedBoxes : public WindowBehaviourFixture {
protected:
    // Collects the URLs read by the guide and fatal-error cases; it is cleared before each case.
    UrlCapture urls;
};

struct BoxCase {
    const char* name;
    // Meets the box; what the box's answer led to, as text.
    std::function<std::string()> meet;
    // The text meet must return.
    std::string answer;
    // The line on standard error (compared outside the Japanese locale, whose texts differ).
    std::string line;
    bool japaneseToo = true;  // the Japanese edition has this box too
};

TEST_F(UnattendedBoxes, EachBoxWritesItsMessageAndGivesItsDefaultAnswer)
{
    TestImage image(40, 30);
    // Suffix shared by the lines of the dialogs and file questions, which are never shown.
    const std::string dialogLine = ": not shown, nobody can answer it\n";
    const BoxCase cases[] = {
        {"preset folder not found at the start, OK",
         [&] {
             // With no install path, the preset folder is not found while the window is made. The
             // path is restored before the folder is read back.
             registry.setInstallPath(std::nullopt);
             const auto window = makeWindow(image);
             registry.setInstallPath(QString("/opt/orvelworks/brevinor3/"));
             return window->presets->presetFolder.toStdString();
         },
         "Presets", "ovbrevinor3_x64: Cannot find preset folder.  Please re-install.\n"},
        {"user's guide not found, OK",
         [&] {
             const auto window = makeWindow(image);
             // The path is cleared only after the window exists, so only the guide lookup lacks
             // it.
             registry.setInstallPath(std::nullopt);
             window->getUserGuide();
             registry.setInstallPath(QString("/opt/orvelworks/brevinor3/"));
             // The guide's folder, whatever the language of the guide.
             return urls.urls().value(0).toString().section('/', 0, -2).toStdString();
         },
         "file:///Docs", "ovbrevinor3_x64: Cannot find User's Guide\n"},
        {"download running at OK, No",
         [&] {
             const auto window = makeStandIn(image);
             window->downloadRunning = true;
             // The default No keeps the run going: the error code stays -1 and no download stop is
             // counted.
             window->okClicked();
             return std::to_string(window->errorCode) + " stops " + std::to_string(window->downloadStops);
         },
         "-1 stops 0",
         "ovbrevinor3_x64: Downloading updates: The plug-in is downloading updates, exiting the plug-in now will "
         "abort the download. Do you want to stop the download and exit the plug-in now?\n",
         false},
        {"about box, OK",
         [&] {
             makeWindow(image)->doAbout();
             return std::string();
         },
         "",
         "ovbrevinor3_x64: Orvel Brevinor V3.0.2 Orvel Brevinor reduces a photograph to flat, uniform regions: it "
         "removes features smaller than the size you choose, can bring back chosen details, and can draw colour or "
         "mono edges over the result. Copyright \u00a9 Orvel Works. All rights reserved.\n"},
        {"preferences, Cancel",
         [&] {
             makeWindow(image)->doPreferences();
             // Cancel writes nothing, so the key reads back as an empty string.
             return settingsHome.settings()->value(kEnableTooltipKey).toString().toStdString();
         },
         "", "ovbrevinor3_x64: Preferences" + dialogLine},
        {"preset message, OK",
         [] {
             // The line shows the HTML with its tags stripped, the heading and the paragraph
             // joined by one space.
             PresetPrompter().inform("<h3>Delete Preset Failed</h3><p>You cannot delete a predefined preset.");
             return std::string();
         },
         "", "ovbrevinor3_x64: Delete Preset Failed You cannot delete a predefined preset.\n"},
        {"preset question, Yes",
         [] { return std::string(PresetPrompter().askYesNo("<p>Overwrite it?") ? "yes" : "no"); }, "yes",
         "ovbrevinor3_x64: Overwrite it?\n"},
        {"preset import file, cancelled",
         [] { return PresetPrompter().openFileName("Open Preset File", "/tmp", "*.ovp").toStdString(); }, "",
         "ovbrevinor3_x64: Open Preset File" + dialogLine},
        {"preset export file, cancelled",
         [] { return PresetPrompter().saveFileName("Save File", "/tmp", "*.ovp").toStdString(); }, "",
         "ovbrevinor3_x64: Save File" + dialogLine},
        {"preset save dialog, cancelled",
         [] {
             OvSavePresetDialog dialog;
             return std::string(PresetPrompter().runSaveDialog(dialog) ? "accepted" : "rejected");
         },
         "rejected", "ovbrevinor3_x64: Save Preset" + dialogLine},
        {"update box, Yes",
         [] {
             // The line joins the text and the informative text with ": ".
             QMessageBox box(QMessageBox::NoIcon, QString(), "Updates available.", QMessageBox::Yes | QMessageBox::No);
             box.setInformativeText("Do you want to download version V3.1 now?");
             box.setDefaultButton(QMessageBox::Yes);
             return std::string(defaultUpdatePrompter().runBox(box) == UpdateButton::Yes ? "yes" : "other");
         },
         "yes", "ovbrevinor3_x64: Updates available.: Do you want to download version V3.1 now?\n"},
        {"update installer file, cancelled",
         [] { return defaultUpdatePrompter().askSaveFileName(nullptr, "/tmp/setup.exe").toStdString(); }, "",
         "ovbrevinor3_x64: Save File" + dialogLine},
        {"fatal-error box, Cancel",
         [&] {
             showFatalError(2006, "Unsupported image type", "3");
             // The answer is the count of captured URLs; 0 means Cancel opened nothing.
             return std::to_string(urls.urls().size());
         },
         "0", "ovbrevinor3_x64: Unsupported image type - Error Code: 2006: 3\n"},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (isJapaneseLocale() && !c.japaneseToo)
            continue;
        urls.clear();
        // Count before the case; a box shown during meet would raise it.
        const std::size_t seen = boxes.seen().size();
        std::string answer;
        std::string written;
        {
            // The scope sits inside the block, so the flag is off again and capture has ended
            // before the checks run.
            const UnattendedScope unattended;
            testing::internal::CaptureStderr();
            answer = c.meet();
            written = testing::internal::GetCapturedStderr();
        }
        EXPECT_EQ(boxes.seen().size(), seen) << "a box was shown";
        EXPECT_EQ(answer, c.answer);
        // rfind from position 0 only matches at the start, so 0 means the output begins with the
        // program prefix.
        EXPECT_EQ(written.rfind("ovbrevinor3_x64: ", 0), 0u) << written;
        // Exactly one newline: each box writes a single line.
        EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1) << written;
        if (!isJapaneseLocale()) {
            EXPECT_EQ(written, c.line);
        }
    }
}

// With somebody to answer, the same helpers show the box and take the answer given in it.
TEST_F(UnattendedBoxes, AnAttendedBoxIsShownAndAnswered)
{
    // Without an UnattendedScope the flag is off. The watcher expects the box and presses No, and
    // nothing with the prefix may reach standard error.
    boxes.expect(ModalWatcher::press(QMessageBox::No));
    testing::internal::CaptureStderr();
    const bool yes = PresetPrompter().askYesNo("<p>Overwrite it?");
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(written.find("ovbrevinor3_x64: "), std::string::npos) << written;
    EXPECT_FALSE(yes);
    ASSERT_EQ(boxes.seen().size(), 1u);
    // The watcher sees the text exactly as passed, HTML tags included.
    EXPECT_EQ(boxes.seen()[0].text, "<p>Overwrite it?");
}

}  // namespace
