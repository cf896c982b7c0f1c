// The fatal-error box: its code, title, detail and buttons, and what each button does (the error
// line, the trace dump to the desktop, the knowledge-base search).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>

#include "core/FatalErrorBox.h"
#include "core/MakerSite.h"
#include "core/Trace.h"

namespace {

// The paragraph the box puts after the detail and a "<p>"; it is compared character for character,
// line breaks included, so it must stay exactly as the box writes it.
const QString kParagraph =
    "The plug-in has encounterred an error, and it will terminate. \n<p>Please contact our techincal support "
    "with the dumped trace file, or \nSearch Orvel Knowledge Base for possible solution.";

// One box's inputs (code, title, detail) and the main text it must show; with an empty title the
// main text is only "Error Code: N".
struct BoxCase {
    int code;
    const char* title;
    const char* detail;
    const char* mainText;
};

// Lets gtest name a failing case by its code and title instead of printing the struct's raw bytes.
void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.code << " " << c.title; }

class FatalBoxContent : public testing::TestWithParam<BoxCase> {};

// The informative text is always detail + "<p>" + paragraph, so an empty detail leaves it starting
// with "<p>".
TEST_P(FatalBoxContent, ShowsCodeTitleDetailAndTheThreeButtons)
{
    const BoxCase c = GetParam();
    const std::unique_ptr<QMessageBox> box = buildFatalErrorBox(c.code, c.title, c.detail);
    EXPECT_EQ(box->parent(), nullptr);
    EXPECT_EQ(box->windowTitle(), "");
    EXPECT_EQ(box->text(), c.mainText);
    EXPECT_EQ(box->informativeText(), QString(c.detail) + "<p>" + kParagraph);

    const QList<QAbstractButton*> buttons = box->buttons();
    // Cancel is a standard button and the other two are custom action-role buttons; Dump Trace is
    // the default, so Enter dumps the trace.
    ASSERT_EQ(buttons.size(), 3);
    QAbstractButton* dump = fatalChoiceButton(*box, FatalChoice::DumpTrace);
    QAbstractButton* search = fatalChoiceButton(*box, FatalChoice::SearchKnowledgeBase);
    QAbstractButton* cancel = fatalChoiceButton(*box, FatalChoice::Cancel);
    ASSERT_TRUE(dump && search && cancel);
    EXPECT_EQ(dump->text(), "Dump Trace");
    EXPECT_EQ(search->text(), "Search Knowledge Base");
    EXPECT_EQ(box->buttonRole(dump), QMessageBox::ActionRole);
    EXPECT_EQ(box->buttonRole(search), QMessageBox::ActionRole);
    EXPECT_EQ(box->standardButton(cancel), QMessageBox::Cancel);
    EXPECT_EQ(box->defaultButton(), dump);
}

// 1000 - 4 is shown as 996, the code an engine error of -4 gets below; the first case, with no
// title, checks that "Error Code: 2002" then stands alone.
INSTANTIATE_TEST_SUITE_P(
    Codes, FatalBoxContent,
    testing::Values(BoxCase{2002, "", "libxyz: cannot open", "Error Code: 2002"},
                    BoxCase{1000 - 4, "Proc Engine Error", "", "Proc Engine Error - Error Code: 996"},
                    BoxCase{2000, "Proc Engine Not Found", "cannot load image processing engine",
                            "Proc Engine Not Found - Error Code: 2000"},
                    BoxCase{1005, "GetInRectData failure", "", "GetInRectData failure - Error Code: 1005"}));

// Replaces the box's user with scripted answers for one test.
class FatalErrorChoices : public testing::Test {
protected:
    // The first hook runs the box: it records the main text and returns the scripted choice. The
    // second answers the save dialog: it records the proposed path and returns fileName, where
    // empty acts as a cancelled dialog. The hooks in force before are kept so TearDown can put
    // them back for the other tests.
    void SetUp() override
    {
        previous = setFatalErrorHooks({[this](QMessageBox& box) {
                                           shownTexts.push_back(box.text());
                                           return choice;
                                       },
                                       [this](const QString& proposed) {
                                           proposals.push_back(proposed);
                                           return fileName;
                                       },
                                       {}});
    }
    void TearDown() override { setFatalErrorHooks(previous); }

    FatalErrorHooks previous;
    FatalChoice choice = FatalChoice::Cancel;
    QString fileName;
    QStringList shownTexts;
    QStringList proposals;
    // Gives each test a fresh trace, so the trace contents checked below hold only what that test
    // wrote.
    ScopedTrace trace;
};

TEST_F(FatalErrorChoices, TheBoxWritesItsErrorLineAndCancelDoesNothingMore)
{
    // With the default Cancel choice, the box is shown once, its error line "Error - " + main text
    // goes to the trace, and no file is ever proposed.
    showFatalError(1000 - 4, "Proc Engine Error", "");
    EXPECT_EQ(shownTexts, QStringList{"Proc Engine Error - Error Code: 996"});
    EXPECT_EQ(traceDevice->contents(), "Error - Proc Engine Error - Error Code: 996\n");
    EXPECT_TRUE(proposals.isEmpty());
}

// The callers name their failure; the table gives its code and title.
TEST_F(FatalErrorChoices, AFailureOfTheTableShowsItsCodeAndTitle)
{
    // Named failures take their code and title from the table, e.g. kImageIoNotLoaded gives 2002
    // "Library Not Loaded", and engineError(-4) gives 1000 + (-4) = 996.
    showFatalError(ov::fatal::kImageIoNotLoaded, "libxyz: cannot open");
    showFatalError(ov::fatal::kMemoryVerifyFailedAfter, "");
    showFatalError(ov::fatal::engineError(-4), "");
    EXPECT_EQ(shownTexts, (QStringList{"Library Not Loaded - Error Code: 2002",
                                       "IPC Memory Verify Failed after processing - Error Code: 2005",
                                       "Proc Engine Error - Error Code: 996"}));
}

// The error line is written before the dump, so the file runs from the first trace entry to that
// line.
TEST_F(FatalErrorChoices, DumpProposesTheDesktopFileAndWritesTheTraceUpToTheErrorLine)
{
    QTemporaryDir dir;
    fileName = dir.filePath("ovtrace.txt");
    choice = FatalChoice::DumpTrace;
    // A value entry ends in " - " and the time, which changes on every run, so only its start is
    // checked.
    traceValue("OQ-Main() Brevinor 3 - begin", QDateTime::currentDateTime());
    traceAddr("OQ-OvImProc() - load library", kBegin);
    showFatalError(2000, "Proc Engine Not Found", "cannot load image processing engine");

    EXPECT_EQ(proposals, QStringList{proposedTraceFile()});
    EXPECT_TRUE(proposedTraceFile().endsWith("/Desktop/ovtrace.txt")) << proposedTraceFile().toStdString();
    QFile dumped(fileName);
    ASSERT_TRUE(dumped.open(QIODevice::ReadOnly));
    const QByteArray text = dumped.readAll();
    EXPECT_TRUE(text.startsWith("OQ-Main() Brevinor 3 - begin - ")) << text.constData();
    EXPECT_TRUE(text.endsWith("Error - Proc Engine Not Found - Error Code: 2000\n")) << text.constData();
}

// Sets an environment variable for the scope of the object.
class ScopedEnv {
public:
    // Keeps both whether the variable was set and its old value, so the destructor can tell a
    // variable that was set to empty from one that was never set and either restore it or unset
    // it.
    ScopedEnv(const char* name, const QByteArray& value)
        : name(name), had(qEnvironmentVariableIsSet(name)), previous(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (had)
            qputenv(name, previous);
        else
            qunsetenv(name);
    }

private:
    const char* name;
    bool had;
    QByteArray previous;
};

// The user-dirs.dirs file names the desktop "Schreibtisch", yet the proposal must still be
// $HOME/Desktop.
TEST(FatalErrorDump, ProposesDesktopInTheHomeFolderWhateverTheUserDirectoriesName)
{
    QTemporaryDir home;
    QTemporaryDir config;
    ASSERT_TRUE(home.isValid() && config.isValid());
    QFile dirs(config.filePath("user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    dirs.close();
    QDir(home.path()).mkpath("Schreibtisch");
    const ScopedEnv homeEnv("HOME", QFile::encodeName(home.path()));
    const ScopedEnv configEnv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));

    EXPECT_EQ(proposedTraceFile().toStdString(), (home.path() + "/Desktop/ovtrace.txt").toStdString());
}

// An empty fileName stands for a cancelled save dialog: exactly one line goes to standard error,
// starting "Could not open  for writing: " with two spaces where the empty name would be, and no
// file is written.
TEST_F(FatalErrorChoices, ACancelledSaveDialogWritesOneLineOnStandardErrorAndNoFile)
{
    choice = FatalChoice::DumpTrace;
    fileName.clear();
    testing::internal::CaptureStderr();
    showFatalError(2005, "IPC Memory Verify Failed", "");
    const std::string text = testing::internal::GetCapturedStderr();
    EXPECT_EQ(text.rfind("Could not open  for writing: ", 0), 0u) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
}

// Receives the addresses the desktop would open.
class UrlCatcher : public QObject {
    Q_OBJECT
public slots:
    // setUrlHandler finds this slot by its name "open", so it must keep that name and its QUrl
    // parameter; the moc include at the end of the file builds it.
    void open(const QUrl& url) { urls.push_back(url); }

public:
    QList<QUrl> urls;
};

TEST_F(FatalErrorChoices, SearchOpensTheKnowledgeBaseWithTheMainTextEncoded)
{
    UrlCatcher catcher;
    // Every http address the box opens is sent to the catcher instead of the desktop; the handler
    // is removed straight after, before the catcher goes out of scope.
    QDesktopServices::setUrlHandler("http", &catcher, "open");
    choice = FatalChoice::SearchKnowledgeBase;
    // The title holds &, #, + and %, which would split the query, start a fragment or be read as a
    // space or an escape if the box did not percent-encode them.
    const QString title = "Library Not Loaded & more #1 + 50%";
    showFatalError(2002, title, "");
    QDesktopServices::unsetUrlHandler("http");

    ASSERT_EQ(catcher.urls.size(), 1);
    const QUrl url = catcher.urls.front();
    EXPECT_EQ(url.scheme(), "http");
    EXPECT_EQ(url.host(), kMakerWebHost);
    EXPECT_EQ(url.path(), "/support/kb/index.php");
    EXPECT_FALSE(url.hasFragment());
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue("View"), "search");
    EXPECT_EQ(query.queryItemValue("s"), "1");
    EXPECT_EQ(query.queryItemValue("sb"), "Go");
    EXPECT_EQ(QUrl::fromPercentEncoding(query.queryItemValue("q", QUrl::FullyEncoded).toLatin1()),
              title + " - Error Code: 2002");
    // Spaces must be %20 and not "+", and "&" must be %26, so the whole main text stays in the
    // single q item.
    EXPECT_TRUE(url.toEncoded().contains("q=Library%20Not%20Loaded%20%26%20more%20%231%20%2B%2050%25%20-%20Error"))
        << url.toEncoded().constData();
}

// The default way of running the box: modal, answered by a click from outside.
TEST(FatalErrorBoxModal, TheClickedButtonIsTheChoice)
{
    // Keeps the hooks in force before this call, whose runBox shows the box modally.
    const FatalErrorHooks defaults = setFatalErrorHooks({});
    for (FatalChoice expected : {FatalChoice::Cancel, FatalChoice::DumpTrace, FatalChoice::SearchKnowledgeBase}) {
        const std::unique_ptr<QMessageBox> box = buildFatalErrorBox(2003, "Cannot Load Image", "");
        // The zero-delay timer only fires once runBox's modal loop is running, so the click comes
        // from inside the loop, while the box is the active modal widget.
        QTimer::singleShot(0, box.get(), [&box, expected] {
            EXPECT_EQ(QApplication::activeModalWidget(), box.get());
            fatalChoiceButton(*box, expected)->click();
        });
        EXPECT_EQ(defaults.runBox(*box), expected);
    }
}

}  // namespace

#include "FatalErrorBoxTest.moc"
