// The update check end to end against a server on 127.0.0.1: the once-a-day rule, the version
// rule, the download with its checksum, the installer's two runs from a private folder, and
// every way a check or a download fails.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QProgressDialog>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <memory>
#include <optional>

#include "core/EditorSettings.h"
#include "support/Artifacts.h"
#include "support/FakeUpdateHost.h"
#include "support/LoopbackHttpServer.h"
#include "update/OvUpdateManager.h"

namespace {

// The day the manager takes as today through options.today; the rows below store last-check days
// as yyyyMMdd text before, on and after it.
const QDate kToday(2026, 12, 13);
// Paths on the loopback server: the description the manager fetches, and the installer that
// description links to.
constexpr char kDescriptionPath[] = "/updates/orvelbrevinor3_win.txt";
constexpr char kInstallerPath[] = "/setup.sh";
// How long a test waits for a reply, an installer run or a box: only a failure waits that long.
constexpr int kReplyWaitMs = 30000;

// Lower-case hex digest, the form the description's sha256 attribute carries.
QByteArray sha256Hex(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file reads as empty, so tests compare content without a separate
    // existence check.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Empty lines are dropped, so the log's trailing newline adds no entry and the line count equals
// the number of installer runs.
QStringList readLines(const QString& path) { return QString::fromUtf8(readFile(path)).split('\n', Qt::SkipEmptyParts); }

// The file's mode bits, as rwx for owner, group and others.
std::filesystem::perms modeOf(const QString& path)
{
    // symlink_status reports a link's own mode rather than its target's, and the mask keeps only
    // permission bits, so the result compares directly with owner_all (0700).
    return std::filesystem::symlink_status(path.toStdString()).permissions() & std::filesystem::perms::mask;
}

constexpr std::filesystem::perms kPrivateMode = std::filesystem::perms::owner_all;

// The description with a version, and a link when an address is given.
QByteArray description(const QString& version, const std::optional<QString>& link = std::nullopt,
                       const std::optional<QByteArray>& sha256 = std::nullopt, const QString& notes = "Fixes.")
{
    // Version, link and notes are escaped, so test strings with markup reach the parser as text;
    // the digest goes in unescaped.
    QString xml = "<OrvelBrevinor><version>" + version.toHtmlEscaped() + "</version>";
    if (link) {
        xml += "<link win_setup=\"" + link->toHtmlEscaped() + "\"";
        if (sha256)
            xml += " sha256=\"" + QString::fromLatin1(*sha256) + "\"";
        xml += "/>";
    }
    xml += "<notes>" + notes.toHtmlEscaped() + "</notes></OrvelBrevinor>";
    return xml.toUtf8();
}

class UpdateManagerTest : public testing::Test {
protected:
    UpdateManagerTest()
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        // Native user-scope settings now live in the temporary folder, and the store is cleared so
        // each test starts with nothing stored.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QSettings(kSettingsOrganization, kSettingsApplication).clear();
        runLog = work.filePath("runs.txt");
        // A shell script that appends one line per run, "run <argument count>:<arguments>", to the
        // run log; the tests read that log to count runs and check their arguments.
        installer = "#!/bin/sh\necho \"run $#:$*\" >> '" + runLog.toUtf8() + "'\n";
    }

    // The default transport {true, {}} lets the manager talk to the plain-http loopback server; a
    // default-constructed policy refuses it, as PlainHttpDescriptionIsRefusedOutsideTests shows.
    std::unique_ptr<OvUpdateManager> makeManager(LoopbackHttpServer& host, UpdateTransportPolicy transport = {true, {}})
    {
        UpdateManagerOptions options;
        options.baseUrl = host.baseUrl();
        options.today = [] { return kToday; };
        options.tempRoot = tempRoot.path();
        options.transport = std::move(transport);
        options.prompter = prompts.prompter();
        options.installerWaitMs = installerWaitMs;
        // A short retry, so a box held back while a progress run is active appears soon after that
        // run ends.
        options.boxRetryMs = 10;
        auto manager = std::make_unique<OvUpdateManager>(&window, std::move(options));
        // Each QNetworkAccessManager child present now counts its finished replies into
        // finishedReplies; connecting before any check starts means no reply is missed.
        for (QNetworkAccessManager* network : manager->findChildren<QNetworkAccessManager*>())
            QObject::connect(network, &QNetworkAccessManager::finished, [this] { ++finishedReplies; });
        return manager;
    }

    // Serves the description, and the installer at /setup.sh.
    void serve(const QByteArray& document)
    {
        // Both routes answer 200 with the whole body; the installer route takes the fixture's
        // current script, so a test that changes installer must do so before calling serve.
        server.setRoute(kDescriptionPath, {200, document, {}, HttpRoute::Delivery::Whole});
        server.setRoute(kInstallerPath, {200, installer, {}, HttpRoute::Delivery::Whole});
    }

    QString installerUrl() const { return server.url(kInstallerPath).toString(); }

    bool waitForReplies(int count)
    {
        // count is a total since the fixture began, not an increment, which is why callers add
        // their own earlier count.
        return QTest::qWaitFor([&] { return finishedReplies >= count; }, kReplyWaitMs);
    }

    // Runs an asked-for check to its end and answers its boxes from the script.
    void checkByUser(OvUpdateManager& manager, int replies = 1)
    {
        // false marks the check as asked for by the user; one reply covers the description alone,
        // two also cover the installer download.
        manager.autoUpd_Check(false);
        ASSERT_TRUE(waitForReplies(replies));
    }

    QTemporaryDir settingsDir;
    QTemporaryDir tempRoot;
    QTemporaryDir work;
    QString runLog;
    QByteArray installer;
    int installerWaitMs = kReplyWaitMs;  // the first installer run's end, which comes at once
    FakeUpdateHost window;
    ScriptedPrompter prompts;
    LoopbackHttpServer server;
    int finishedReplies = 0;
};

// Automatic checks: once a day while enabled; a missing setting counts as enabled.
TEST_F(UpdateManagerTest, AutomaticCheckRunsAtMostOnceADayWhileEnabled)
{
    // Each row gives the stored enable flag and last-check day (nullopt means the key is absent)
    // and whether a check should follow.
    struct Row {
        const char* name;
        std::optional<int> enabled;
        std::optional<QString> last;
        bool checks;
    };
    const Row rows[] = {
        {"nothing stored", std::nullopt, std::nullopt, true},
        {"checked yesterday", std::nullopt, QString("20261212"), true},
        {"checked today", std::nullopt, QString("20261213"), false},
        {"date in the future", 1, QString("20270101"), false},
        {"not a date", 1, QString("garbage"), true},
        {"enabled", 1, std::nullopt, true},
        {"disabled", 0, std::nullopt, false},
    };
    // Every row serves a newer version, so each check that runs ends in exactly one offer box.
    serve(description("3.1", installerUrl()));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QSettings settings(kSettingsOrganization, kSettingsApplication);
        // Cleared per row so a value left by the previous row cannot decide this one.
        settings.clear();
        if (row.enabled)
            settings.setValue(kEnableAutoUpdateKey, *row.enabled);
        if (row.last)
            settings.setValue(kLastAutoUpdateKey, *row.last);
        settings.sync();
        // Counts taken before the row, so the checks below look only at what this row caused.
        const qsizetype before = server.requests().size();
        const int repliesBefore = finishedReplies;
        prompts.boxes.clear();

        auto manager = makeManager(server);
        manager->autoUpd_Check(true);
        if (row.checks) {
            // A check made one more finished reply, and afterwards the last-check key holds the
            // fixed today whatever the row stored.
            ASSERT_TRUE(waitForReplies(repliesBefore + 1));
            ASSERT_EQ(server.requests().size(), before + 1);
            EXPECT_EQ(server.requests().last(), QString("GET ") + kDescriptionPath);
            EXPECT_EQ(QSettings(kSettingsOrganization, kSettingsApplication).value(kLastAutoUpdateKey).toString(),
                      "20261213");
            // An automatic check offers a newer version too (answered No here).
            ASSERT_EQ(prompts.boxes.size(), 1u);
            EXPECT_EQ(prompts.boxes[0].text, "Updates available.");
        } else {
            // Gives a stray request time to arrive, so an unchanged request count means no check
            // was made; the stored day stays exactly as the row put it, or absent.
            QTest::qWait(50);
            EXPECT_EQ(server.requests().size(), before);
            EXPECT_TRUE(prompts.boxes.empty());
            QSettings after(kSettingsOrganization, kSettingsApplication);
            EXPECT_EQ(after.value(kLastAutoUpdateKey), row.last ? QVariant(*row.last) : QVariant());
        }
        EXPECT_TRUE(window.progress.empty()) << "an automatic check never touches the progress display";
    }
}

// The version in the description against "3.0.2", compared as text; a description of another
// product gives a line on standard error, and the user who asked for the check a box that says
// what was found, as does a description without a version.
TEST_F(UpdateManagerTest, VersionRuleForUserAndAutomaticChecks)
{
    struct Row {
        QByteArray document;
        bool automatic;
        const char* box;  // nullptr: no box
        const char* errorLine;
    };
    const QString link = installerUrl();
    // Compared as text with 3.0.2: 3.0.10 differs first at its fifth character, '1' against '2',
    // so it sorts lower and counts as no update; " 3.1 " still gets an offer, so its spaces do not
    // decide the comparison.
    const Row rows[] = {
        {description("3.0.2", link), false, "Updates Not Available", ""},
        {description("3.0.2", link), true, nullptr, ""},
        {description("3.1", link), false, "Updates available.", ""},
        {description("3.1", link), true, "Updates available.", ""},
        {description("3.0.10", link), false, "Updates Not Available", ""},
        {description(" 3.1 ", link), false, "Updates available.", ""},
        {"<OrvelOther><version>9</version></OrvelOther>", false, "Check For Update failed",
         "Orvel Other is Not a OrvelBrevinorupdate file, \n"},
        {"<OrvelOther><version>9</version></OrvelOther>", true, nullptr,
         "Orvel Other is Not a OrvelBrevinorupdate file, \n"},
        {"<OrvelBrevinor><notes>x</notes><version>9</version></OrvelBrevinor>", false, "Check For Update failed", ""},
        {"<OrvelBrevinor><notes>x</notes><version>9</version></OrvelBrevinor>", true, nullptr, ""},
        {"<OrvelBrevinor><!-- first --><version>9</version><link win_setup=\"" + link.toUtf8() + "\"/></OrvelBrevinor>",
         false, "Updates available.", ""},
        {"<OrvelBrevinor><version>3.1", false, "Check For Update failed", ""},
    };
    // A description whose first element is not the version fails like one without a version, a
    // comment before the version is passed over, and an unterminated document fails the check.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.document.toStdString() + (row.automatic ? " automatic" : " asked for"));
        QSettings(kSettingsOrganization, kSettingsApplication).clear();
        serve(row.document);
        prompts.boxes.clear();
        window.progress.clear();
        const qsizetype before = server.requests().size();
        const int repliesBefore = finishedReplies;
        auto manager = makeManager(server);

        // Standard error is captured around the check: only a description of another product
        // writes a line, and it does so for automatic checks too, where no box appears; an empty
        // expected text means nothing was written.
        testing::internal::CaptureStderr();
        manager->autoUpd_Check(row.automatic);
        const bool finished = waitForReplies(repliesBefore + 1);
        const std::string errors = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(finished);

        ASSERT_EQ(server.requests().size(), before + 1);
        EXPECT_EQ(server.requests().last(), QString("GET ") + kDescriptionPath);
        EXPECT_EQ(errors, row.errorLine);
        if (row.box) {
            ASSERT_EQ(prompts.boxes.size(), 1u);
            EXPECT_EQ(prompts.boxes[0].text, row.box);
            EXPECT_TRUE(prompts.boxes[0].plainText);
            if (row.document.startsWith("<OrvelOther>")) {
                EXPECT_EQ(prompts.boxes[0].informativeText,
                          "The update information found is for Orvel Other, not for this program. \n");
            }
        } else {
            EXPECT_TRUE(prompts.boxes.empty());
        }
        // Only a check asked for by the user shows progress, in two steps of 10 and 100 out of
        // 100; an automatic one leaves the display untouched.
        if (row.automatic) {
            EXPECT_TRUE(window.progress.empty());
        } else {
            EXPECT_EQ(window.progressText, "Checking for updates ...");
            EXPECT_EQ(window.progress, (std::vector<std::string>{"10/100", "100/100"}));
        }
    }
}

TEST_F(UpdateManagerTest, OfferShowsTheServersTextsAsPlainText)
{
    // The version and notes carry markup, escaped in the XML by description(); the offer shows
    // them back literally and as plain text, so the server's tags are never rendered.
    serve(description("3.1<b>bold</b>", installerUrl(), std::nullopt, "<i>notes</i>"));
    auto manager = makeManager(server);
    checkByUser(*manager);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    const SeenBox& offer = prompts.boxes[0];
    EXPECT_EQ(offer.informativeText, "Do you want to download version V3.1<b>bold</b> now?");
    EXPECT_EQ(offer.detailedText, "<i>notes</i>");
    EXPECT_EQ(offer.offered, (std::vector<UpdateButton>{UpdateButton::Yes, UpdateButton::No}));
    EXPECT_TRUE(offer.plainText);
}

// A check that fails: a box for the user's check only, never for an automatic one. The reason ends
// with one full stop, whether or not it came with one.
TEST_F(UpdateManagerTest, FailedChecksReportOnlyToTheUser)
{
    struct Row {
        const char* name;
        HttpRoute route;
        const char* informativeStart;
    };
    // An empty informativeStart accepts any reason, since every string starts with the empty one;
    // the too-large rows put 64 × 1024 + 1 = 65537 spaces, or 70000 without a length, ahead of a
    // valid description, so the 65536-byte limit also applies to a body that announced no length.
    const Row rows[] = {
        {"not found", {404, "gone", {}, HttpRoute::Delivery::Whole}, ""},
        {"redirect",
         {302, "", "Location: /elsewhere\r\n", HttpRoute::Delivery::Whole},
         "The server answered with the status 302. \n"},
        {"empty", {200, "", {}, HttpRoute::Delivery::Whole}, "The server sent no data. \n"},
        {"cut short", {200, description("3.1"), {}, HttpRoute::Delivery::Truncated}, ""},
        {"too large",
         {200, QByteArray(64 * 1024 + 1, ' ') + description("3.1"), {}, HttpRoute::Delivery::Whole},
         "The file is larger than 65536 bytes. \n"},
        {"too large, no length",
         {200, QByteArray(70000, ' ') + description("3.1"), {}, HttpRoute::Delivery::NoLength},
         "The file is larger than 65536 bytes. \n"},
        {"not XML",
         {200, "<<<", {}, HttpRoute::Delivery::Whole},
         "The software has encountered an internal error with checking for updates."},
    };
    for (const Row& row : rows) {
        for (bool automatic : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (automatic ? " automatic" : " asked for"));
            QSettings(kSettingsOrganization, kSettingsApplication).clear();
            server.setRoute(kDescriptionPath, row.route);
            prompts.boxes.clear();
            const qsizetype before = server.requests().size();
            const int repliesBefore = finishedReplies;
            auto manager = makeManager(server);
            manager->autoUpd_Check(automatic);
            ASSERT_TRUE(waitForReplies(repliesBefore + 1));
            // Exactly one request per check: the 302 is not followed to /elsewhere, and no row
            // causes a second fetch.
            EXPECT_EQ(server.requests().mid(before), QStringList{QString("GET ") + kDescriptionPath});
            if (automatic) {
                EXPECT_TRUE(prompts.boxes.empty());
            } else {
                ASSERT_EQ(prompts.boxes.size(), 1u);
                const QString informative = prompts.boxes[0].informativeText;
                EXPECT_EQ(prompts.boxes[0].text, "Check For Update failed");
                EXPECT_TRUE(informative.startsWith(row.informativeStart)) << informative.toStdString();
                // Whether or not the reason came with its own full stop, the text ends in ". \n"
                // and never holds two dots in a row.
                EXPECT_TRUE(informative.endsWith(". \n")) << informative.toStdString();
                EXPECT_FALSE(informative.contains("..")) << informative.toStdString();
            }
        }
    }
}

TEST_F(UpdateManagerTest, InstallRunsTheVerifiedInstallerTwiceFromAPrivateFolder)
{
    // The description carries the installer's own digest, so the download verifies; Yes accepts
    // the offer and Install answers the completed download.
    serve(description("3.1", installerUrl(), sha256Hex(installer)));
    prompts.answers = {UpdateButton::Yes, UpdateButton::Install};
    auto manager = makeManager(server);
    checkByUser(*manager, 2);
    // The installer runs on its own, so the test waits for both log lines rather than for the
    // manager.
    ASSERT_TRUE(QTest::qWaitFor([&] { return readLines(runLog).size() >= 2; }, kReplyWaitMs));

    EXPECT_EQ(server.requests(), (QStringList{QString("GET ") + kDescriptionPath, QString("GET ") + kInstallerPath}));
    EXPECT_EQ(prompts.texts(), (std::vector<QString>{"Updates available.", "Download completed"}));
    EXPECT_EQ(prompts.boxes[1].offered,
              (std::vector<UpdateButton>{UpdateButton::Install, UpdateButton::Save, UpdateButton::Cancel}));
    // The first run gets four arguments and the second none, each line showing its arguments in
    // order.
    EXPECT_EQ(readLines(runLog), (QStringList{"run 4:/s MODIFY=FALSE REMOVE=TRUE UNINSTALL=YES", "run 0:"}));
    // The window records one cancel during an install with both runs, against none in the tests
    // below where no second run happens.
    EXPECT_EQ(window.cancels, 1);
    EXPECT_FALSE(manager->downloadInProgress());

    const QFileInfo file(manager->installerTempPath());
    EXPECT_EQ(file.fileName(), "setup.sh");
    EXPECT_EQ(readFile(file.filePath()), installer);
    // The saved installer and the folder holding it are both 0700, and that folder sits directly
    // in the temporary root, so the file does not lie in the root itself.
    EXPECT_EQ(modeOf(file.filePath()), kPrivateMode);
    EXPECT_EQ(modeOf(file.path()), kPrivateMode);
    EXPECT_EQ(QFileInfo(file.path()).dir().absolutePath(), QDir(tempRoot.path()).absolutePath());
}

TEST_F(UpdateManagerTest, InstallerNeverWritesThroughALinkPlantedInTheTemporaryFolder)
{
    const QString victim = work.filePath("victim.txt");
    QFile(victim).open(QIODevice::WriteOnly);
    // A symbolic link named setup.sh already sits in the temporary root, pointing at a file
    // outside it.
    ASSERT_TRUE(QFile::link(victim, QDir(tempRoot.path()).filePath("setup.sh")));
    serve(description("3.1", installerUrl(), sha256Hex(installer)));
    prompts.answers = {UpdateButton::Yes, UpdateButton::Install};
    auto manager = makeManager(server);
    checkByUser(*manager, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return readLines(runLog).size() >= 2; }, kReplyWaitMs));

    // The link's target stays empty and the installer lies in a folder other than the root, so the
    // download never wrote through the link.
    EXPECT_TRUE(readFile(victim).isEmpty());
    EXPECT_NE(QFileInfo(manager->installerTempPath()).absolutePath(), QDir(tempRoot.path()).absolutePath());
}

TEST_F(UpdateManagerTest, FirstRunThatOutlastsTheWaitIsLeftRunning)
{
    // The script sleeps 0.4 s before logging, longer than the 100 ms wait set below, so the first
    // run is still going when that wait ends.
    installer = "#!/bin/sh\nsleep 0.4\necho \"run $#:$*\" >> '" + runLog.toUtf8() + "'\n";
    installerWaitMs = 100;
    serve(description("3.1", installerUrl(), sha256Hex(installer)));
    prompts.answers = {UpdateButton::Yes, UpdateButton::Install};
    auto manager = makeManager(server);
    checkByUser(*manager, 2);

    // The first run ends on its own after the wait (it was not killed); no second run follows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return readLines(runLog).size() >= 1; }, kReplyWaitMs));
    // (the wait also lets the finished process object be deleted)
    QTest::qWait(200);
    // Only the first run's line appears, and the window got no cancel.
    EXPECT_EQ(readLines(runLog), QStringList{"run 4:/s MODIFY=FALSE REMOVE=TRUE UNINSTALL=YES"});
    EXPECT_EQ(window.cancels, 0);
}

TEST_F(UpdateManagerTest, ChecksumMismatchRefusesInstallAndSave)
{
    // The announced digest belongs to other bytes, so the downloaded installer fails the check.
    serve(description("3.1", installerUrl(), sha256Hex("something else")));
    prompts.answers = {UpdateButton::Yes};
    auto manager = makeManager(server);
    checkByUser(*manager, 2);

    EXPECT_EQ(prompts.texts(), (std::vector<QString>{"Updates available.", "Download Failed"}));
    EXPECT_TRUE(prompts.boxes[1].informativeText.endsWith("The downloaded file does not match its checksum."));
    // Nothing ran and the temporary root holds nothing, so the rejected download was not left
    // behind.
    EXPECT_FALSE(QFile::exists(runLog));
    EXPECT_TRUE(QDir(tempRoot.path()).isEmpty());
    EXPECT_EQ(window.cancels, 0);
}

TEST_F(UpdateManagerTest, WithoutChecksumOnlySaveIsOffered)
{
    serve(description("3.1", installerUrl()));
    prompts.answers = {UpdateButton::Yes, UpdateButton::Save};
    prompts.saveAs = work.filePath("saved.sh");
    auto manager = makeManager(server);
    checkByUser(*manager, 2);

    ASSERT_EQ(prompts.texts(), (std::vector<QString>{"Updates available.", "Download completed"}));
    // Without a digest the completed box offers only Save and Cancel, never Install.
    EXPECT_EQ(prompts.boxes[1].offered, (std::vector<UpdateButton>{UpdateButton::Save, UpdateButton::Cancel}));
    // The proposed path is setup.sh in the home folder's Desktop; the prompter then saves to
    // saveAs, whose content must equal the served script.
    EXPECT_EQ(prompts.proposedSave, QDir::homePath() + "/Desktop/setup.sh");
    EXPECT_EQ(readFile(prompts.saveAs), installer);
    EXPECT_FALSE(QFile::exists(runLog));
    EXPECT_EQ(window.cancels, 0);
}

// An update whose installer may not be fetched is never offered: the user's check says why at
// once, an automatic one stays silent, and nothing but the description is fetched.
TEST_F(UpdateManagerTest, AddressesOtherThanHttpsAreRefusedBeforeTheUpdateIsOffered)
{
    struct Row {
        QString link;
        QByteArray sha256;
        const char* reason;
    };
    const QByteArray digest = sha256Hex(installer);
    const Row rows[] = {
        {"", digest, "No download address was given"},
        {"file:///bin/sh", digest, "The download address is not valid"},
        {"data:application/octet-stream;base64,IyEvYmluL3NoCg==", digest, "The download address is not valid"},
        {"ftp://127.0.0.1/setup.sh", digest, "Only secure (https) download addresses are accepted"},
        {"http://www.orvelworks.com/setup.sh", digest, "Only secure (https) download addresses are accepted"},
        {QString("http://localhost:%1/setup.sh").arg(server.baseUrl().port()), digest,
         "Only secure (https) download addresses are accepted"},
        {installerUrl(), "not a digest", "The update's checksum is not valid"},
    };
    for (const Row& row : rows) {
        for (bool automatic : {false, true}) {
            SCOPED_TRACE(row.link.toStdString() + (automatic ? " automatic" : " asked for"));
            QSettings(kSettingsOrganization, kSettingsApplication).clear();
            serve(description("3.1", row.link, row.sha256));
            prompts.boxes.clear();
            prompts.answers = {UpdateButton::Yes};
            const qsizetype before = server.requests().size();
            const int repliesBefore = finishedReplies;
            auto manager = makeManager(server);
            manager->autoUpd_Check(automatic);
            ASSERT_TRUE(waitForReplies(repliesBefore + 1));
            // Gives any download request time to reach the server before the counts below are
            // checked.
            QTest::qWait(20);

            EXPECT_EQ(server.requests().mid(before), QStringList{QString("GET ") + kDescriptionPath});
            // Exactly one reply finished, so no download was even started.
            EXPECT_EQ(finishedReplies, repliesBefore + 1);
            if (automatic) {
                EXPECT_TRUE(prompts.boxes.empty());
            } else {
                ASSERT_EQ(prompts.texts(), std::vector<QString>{"Check For Update failed"});
                // The reason sits inside a fixed sentence naming the version, closed by ". \n".
                EXPECT_EQ(prompts.boxes[0].informativeText,
                          QString("Version V3.1 is available, but it cannot be downloaded: ") + row.reason + ". \n");
            }
            // Neither a download nor its progress dialog is left behind.
            EXPECT_FALSE(manager->downloadInProgress());
            EXPECT_EQ(manager->progressDialog(), nullptr);
        }
    }
}

TEST_F(UpdateManagerTest, FailedDownloadsInstallNothing)
{
    struct Row {
        const char* name;
        HttpRoute route;
    };
    const Row rows[] = {
        {"redirect", {302, "", "Location: /setup2.sh\r\n", HttpRoute::Delivery::Whole}},
        {"not found", {404, "gone", {}, HttpRoute::Delivery::Whole}},
        {"cut short", {200, installer, {}, HttpRoute::Delivery::Truncated}},
        {"empty", {200, "", {}, HttpRoute::Delivery::Whole}},
        {"server error", {500, installer, {}, HttpRoute::Delivery::Whole}},
    };
    // This route serves a good installer, so the redirect row fails only because its 302 is not
    // followed; the 500 row fails on its status although its body is the right script.
    server.setRoute("/setup2.sh", {200, installer, {}, HttpRoute::Delivery::Whole});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        server.setRoute(kDescriptionPath, HttpRoute::ok(description("3.1", installerUrl(), sha256Hex(installer))));
        server.setRoute(kInstallerPath, row.route);
        prompts.boxes.clear();
        prompts.answers = {UpdateButton::Yes, UpdateButton::Install};
        const qsizetype before = server.requests().size();
        const int repliesBefore = finishedReplies;
        auto manager = makeManager(server);
        // checkByUser takes a total, hence repliesBefore + 2.
        checkByUser(*manager, repliesBefore + 2);

        EXPECT_EQ(server.requests().mid(before),
                  (QStringList{QString("GET ") + kDescriptionPath, QString("GET ") + kInstallerPath}));
        EXPECT_EQ(prompts.texts(), (std::vector<QString>{"Updates available.", "Download Failed"}));
        EXPECT_TRUE(prompts.boxes[1].informativeText.startsWith("Download of the update has encountered a problem."));
        EXPECT_FALSE(manager->downloadInProgress());
    }
    EXPECT_FALSE(QFile::exists(runLog));
    // Across every row nothing ran and no file stayed in the temporary root.
    EXPECT_TRUE(QDir(tempRoot.path()).isEmpty());
}

TEST_F(UpdateManagerTest, SlowDownloadShowsProgressAndEndsWell)
{
    server.setRoute(kDescriptionPath, HttpRoute::ok(description("3.1", installerUrl())));
    // Slow delivery keeps the download going long enough to see the progress dialog.
    server.setRoute(kInstallerPath, {200, installer, {}, HttpRoute::Delivery::Slow});
    // Yes accepts the offer; Cancel answers the completed box, so nothing is installed or saved.
    prompts.answers = {UpdateButton::Yes, UpdateButton::Cancel};
    auto manager = makeManager(server);
    manager->autoUpd_Check(false);
    // The dialog is made and shown only after the offer is accepted, hence the wait for both.
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->progressDialog() && manager->progressDialog()->isVisible(); },
                                kReplyWaitMs));
    QProgressDialog* dialog = manager->progressDialog();
    EXPECT_EQ(dialog->windowTitle(), "Download In Progress");
    EXPECT_EQ(dialog->labelText(), "Downloading setup.sh ...");
    EXPECT_EQ(dialog->size(), QSize(400, 80));
    EXPECT_TRUE(manager->downloadInProgress());
    saveScreenshot(*dialog, "update_download_progress");

    ASSERT_TRUE(waitForReplies(2));
    EXPECT_EQ(prompts.texts(), (std::vector<QString>{"Updates available.", "Download completed"}));
    // Once the download ends the dialog is gone and the manager returns nullptr for it.
    EXPECT_EQ(manager->progressDialog(), nullptr);
    EXPECT_FALSE(manager->downloadInProgress());
}

class HeldDownloadTest : public UpdateManagerTest {
protected:
    // Starts a download that the server never completes; the progress dialog is shown.
    void startHeldDownload()
    {
        server.setRoute(kDescriptionPath, HttpRoute::ok(description("3.1", installerUrl(), sha256Hex(installer))));
        // Hold never finishes the response, so the download stays open until cancelled.
        server.setRoute(kInstallerPath, {200, QByteArray(4000, 'x'), {}, HttpRoute::Delivery::Hold});
        prompts.answers = {UpdateButton::Yes};
        manager = makeManager(server);
        manager->autoUpd_Check(false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return manager->progressDialog() && manager->progressDialog()->isVisible(); },
                                    kReplyWaitMs));
        // The installer request must have reached the server, so each test's cancel aborts a
        // request already in flight.
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 2; }, kReplyWaitMs));
    }

    // Kept in the fixture so each test body acts on the manager that startHeldDownload() made.
    std::unique_ptr<OvUpdateManager> manager;
};

TEST_F(HeldDownloadTest, CancelInTheProgressDialogAbortsWithoutAFailureBox)
{
    startHeldDownload();
    QProgressDialog* dialog = manager->progressDialog();
    QAbstractButton* cancel = dialog->findChild<QAbstractButton*>();
    ASSERT_NE(cancel, nullptr);
    // Clicking the dialog's button aborts the reply, which still counts as finished, hence
    // waitForReplies(2).
    cancel->click();
    ASSERT_TRUE(waitForReplies(2));
    QTest::qWait(20);

    // A download the user aborted shows no Download Failed box.
    EXPECT_EQ(prompts.texts(), std::vector<QString>{"Updates available."});
    EXPECT_FALSE(manager->downloadInProgress());
    EXPECT_EQ(manager->progressDialog(), nullptr);
}

TEST_F(HeldDownloadTest, ASecondCheckWhileDownloadingIsRefused)
{
    startHeldDownload();
    // The refusal box appears at once, without any network wait, and no third request is sent.
    manager->autoUpd_Check(false);
    EXPECT_EQ(prompts.texts(), (std::vector<QString>{"Updates available.", "Download already started"}));
    EXPECT_EQ(server.requests().size(), 2);

    // The window's own cancel before closing: the same steps, no failure box.
    manager->autoUpd_cancelled();
    ASSERT_TRUE(waitForReplies(2));
    EXPECT_EQ(prompts.boxes.size(), 2u);
    EXPECT_FALSE(manager->downloadInProgress());
}

TEST_F(HeldDownloadTest, ProgressInPercentOrABusyBar)
{
    startHeldDownload();
    QProgressDialog* dialog = manager->progressDialog();
    // 1 of 3 is 33.3 %, shown as 33.
    manager->autoUpd_Progress(1, 3);
    EXPECT_EQ(dialog->value(), 33);
    // Beyond 32 bits: done × 100 would overflow an int.
    manager->autoUpd_Progress(qint64(3) << 30, qint64(4) << 30);
    EXPECT_EQ(dialog->value(), 75);
    // An unknown total (-1) turns the dialog into a busy bar, which QProgressDialog shows when
    // minimum and maximum are both 0.
    manager->autoUpd_Progress(500, -1);
    EXPECT_EQ(dialog->minimum(), 0);
    EXPECT_EQ(dialog->maximum(), 0);
    // Cancels the held download so the test ends with no reply outstanding.
    manager->autoUpd_cancelled();
    ASSERT_TRUE(waitForReplies(2));
}

TEST_F(UpdateManagerTest, InstallerAnnouncedAboveOneGibibyteFails)
{
    server.setRoute(kDescriptionPath, HttpRoute::ok(description("3.1", installerUrl(), sha256Hex(installer))));
    // The announced length is what counts: the body itself never comes.
    server.setRoute(kInstallerPath, {200, installer, "Content-Length: 1073741825\r\n", HttpRoute::Delivery::NoLength});
    prompts.answers = {UpdateButton::Yes};
    auto manager = makeManager(server);
    checkByUser(*manager, 2);
    EXPECT_EQ(prompts.texts(), (std::vector<QString>{"Updates available.", "Download Failed"}));
    EXPECT_TRUE(prompts.boxes[1].informativeText.endsWith("The file is larger than 1073741824 bytes."));
}

// Replies arrive while another caller's progress run is shown: an automatic check leaves that
// run alone and its box waits for the run to end.
TEST_F(UpdateManagerTest, BoxesWaitUntilNoProgressRunIsActive)
{
    serve(description("3.1", installerUrl()));
    // active stands for another caller's progress run; while it is set the manager's box must
    // wait.
    window.active = true;
    auto manager = makeManager(server);
    manager->autoUpd_Check(true);
    ASSERT_TRUE(waitForReplies(1));
    // The reply has finished, yet no box and no progress display appear during this pause.
    QTest::qWait(50);
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_TRUE(window.progress.empty());

    window.active = false;
    // Clearing active lets the held box through on a later retry.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.boxes.empty(); }, kReplyWaitMs));
    EXPECT_EQ(prompts.texts(), std::vector<QString>{"Updates available."});
}

TEST_F(UpdateManagerTest, NothingIsShownOrStartedOnceClosingHasBegun)
{
    serve(description("3.1", installerUrl(), sha256Hex(installer)));
    window.active = true;
    auto manager = makeManager(server);
    manager->autoUpd_Check(true);
    ASSERT_TRUE(waitForReplies(1));
    // closing is set before active is cleared, so when the held box is retried the window is
    // already closing and none appears.
    window.closing = true;
    window.active = false;
    QTest::qWait(50);
    EXPECT_TRUE(prompts.boxes.empty());

    // A check asked for after closing begins sends no request: the count stays at the one
    // description fetched above.
    manager->autoUpd_Check(false);
    QTest::qWait(20);
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(UpdateManagerTest, PlainHttpDescriptionIsRefusedOutsideTests)
{
    serve(description("3.1"));
    // The default-constructed policy refuses the plain-http loopback address before any request is
    // sent, and the user still gets a failure box.
    auto manager = makeManager(server, {});
    manager->autoUpd_Check(false);
    QTest::qWait(20);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(prompts.texts(), std::vector<QString>{"Check For Update failed"});
}

// The https path: a certificate made for this test, trusted only where the test says so.
class HttpsUpdateTest : public UpdateManagerTest {
protected:
    void SetUp() override
    {
        // makeLoopbackIdentity gives nullopt when no certificate could be made; GTEST_SKIP in
        // SetUp then skips the test body.
        identity = makeLoopbackIdentity(work.path());
        if (!identity)
            GTEST_SKIP() << "openssl could not make a test certificate";
        secure = std::make_unique<LoopbackHttpServer>(identity);
        QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
        // The trusted roots become only this test's certificate, and the false first member keeps
        // plain http refused, unlike the fixture's default transport.
        trusting.setCaCertificates({identity->certificate});
        trust = UpdateTransportPolicy{false, trusting};
    }

    std::optional<TlsIdentity> identity;
    std::unique_ptr<LoopbackHttpServer> secure;
    UpdateTransportPolicy trust;
};

TEST_F(HttpsUpdateTest, TrustedCertificateDownloadsOverHttps)
{
    secure->setRoute(kDescriptionPath,
                     HttpRoute::ok(description("3.1", secure->url(kInstallerPath).toString(), sha256Hex(installer))));
    // The description's link points at the https server too, so the whole update, description and
    // installer, runs over https.
    secure->setRoute(kInstallerPath, HttpRoute::ok(installer));
    prompts.answers = {UpdateButton::Yes, UpdateButton::Save};
    prompts.saveAs = work.filePath("saved.sh");
    auto manager = makeManager(*secure, trust);
    checkByUser(*manager, 2);
    EXPECT_EQ(prompts.texts(), (std::vector<QString>{"Updates available.", "Download completed"}));
    EXPECT_EQ(readFile(prompts.saveAs), installer);
}

TEST_F(HttpsUpdateTest, PlainHttpLinkIsRefusedOutsideTests)
{
    // The installer lies on a plain http server on 127.0.0.1; the editor's policy refuses it.
    secure->setRoute(kDescriptionPath, HttpRoute::ok(description("3.1", installerUrl(), sha256Hex(installer))));
    prompts.answers = {UpdateButton::Yes};
    auto manager = makeManager(*secure, trust);
    // Only the description reply: the plain-http link is refused before any download, and the
    // plain server logs no request.
    checkByUser(*manager, 1);
    QTest::qWait(20);
    EXPECT_EQ(prompts.texts(), std::vector<QString>{"Check For Update failed"});
    EXPECT_TRUE(prompts.boxes[0].informativeText.contains("Only secure (https) download addresses are accepted"));
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(HttpsUpdateTest, UntrustedCertificateFailsTheCheck)
{
    secure->setRoute(kDescriptionPath, HttpRoute::ok(description("3.1")));
    // The default policy does not trust the test certificate, so fetching the description over
    // https fails and the user sees the failure box.
    auto manager = makeManager(*secure, {});
    checkByUser(*manager, 1);
    EXPECT_EQ(prompts.texts(), std::vector<QString>{"Check For Update failed"});
}

}  // namespace
