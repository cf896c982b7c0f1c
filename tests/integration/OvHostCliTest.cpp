// ovhost end to end: an image file through the plug-in module and the editor.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "../imageio/RawImage.h"
#include "EditorRunFixture.h"

extern char** environ;

namespace {

// A 16-bit file value in the host range, as the image-file library loads it.
std::uint32_t to15(std::uint32_t v) { return (v * 32768 + 32767) / 65535; }

class OvhostCommand : public ovtest::EditorRunFixture {
protected:
    // Runs ovhost with args; the exit status, standard error in errText().
    int ovhost(std::vector<std::string> args)
    {
        const pid_t pid = startOvhost(std::move(args));
        if (pid < 0)
            return -1;
        const int status = waitForOvhost(pid);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Starts ovhost with args and returns at once: its process id, or -1.
    pid_t startOvhost(std::vector<std::string> args)
    {
        args.insert(args.begin(), {ovtest::binDir() + "/ovhost", "--module", ovtest::modulePath()});
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, errPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = -1;
        const int err = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        return err ? -1 : pid;
    }
    // The wait status of the started ovhost once it has ended.
    static int waitForOvhost(pid_t pid)
    {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        return status;
    }
    // Starts ovhost with args so that it stops itself (SIGSTOP) right after the rename that puts
    // the file called name in place: the test sees the stop through waitForStop.
    pid_t startOvhostStoppingAfter(const std::string& name, std::vector<std::string> args)
    {
        const std::string library = (std::filesystem::read_symlink("/proc/self/exe").parent_path() /
                                     "stop-after-rename" / "libov_stop_after_rename.so")
                                        .string();
        if (!std::filesystem::exists(library))
            return -1;
        env_.set("LD_PRELOAD", library);
        env_.set("OV_STOP_AFTER_RENAME", name);
        // Under the sanitizers: their library need not come first.
        const char* asan = std::getenv("ASAN_OPTIONS");
        env_.set("ASAN_OPTIONS", std::string(asan ? asan : "") + ":verify_asan_link_order=0");
        const pid_t pid = startOvhost(std::move(args));
        env_.unset("LD_PRELOAD");
        env_.unset("OV_STOP_AFTER_RENAME");
        return pid;
    }
    // The wait status once the started ovhost has stopped or ended.
    static int waitForStop(pid_t pid)
    {
        int status = 0;
        while (::waitpid(pid, &status, WUNTRACED) < 0 && errno == EINTR) {}
        return status;
    }
    // Whether path holds the fake editor's result for the image: every sample inverted.
    static bool holdsTheResult(const std::string& path, const ovtest::RawImage& in)
    {
        if (!std::filesystem::exists(path))
            return false;
        const ovtest::RawImage out = ovtest::readPng(path);
        if (out.samples.size() != in.samples.size())
            return false;
        for (std::size_t i = 0; i < in.samples.size(); ++i)
            if (out.samples[i] != 255 - in.samples[i])
                return false;
        return true;
    }
    std::string errPath() const { return dir_.str("ovhost-stderr.txt"); }
    std::string errText() const { return ovtest::readFile(errPath()); }
    std::string file(const std::string& name) const { return dir_.str(name); }
};

TEST_F(OvhostCommand, Filters8BitFileWithProfileAndParameters)
{
    ovtest::RawImage in = ovtest::makeImage(7, 5, 3, 0, 8);
    in.profile = ovtest::srgbProfile();
    ovtest::writePng(file("in put.png"), in);
    ovtest::writeFile(file("params.txt"), "# an action\nbvsz 12.5\nomd_ 1\n");

    ASSERT_EQ(ovhost({"--params", file("params.txt"), "--save-params", file("saved.txt"), file("in put.png"),
                      file("out.png")}),
              0)
        << errText();
    const ovtest::RawImage out = ovtest::readPng(file("out.png"));
    ASSERT_EQ(out.samples.size(), in.samples.size());
    for (std::size_t i = 0; i < in.samples.size(); ++i)
        ASSERT_EQ(out.samples[i], 255 - in.samples[i]) << i;
    EXPECT_EQ(out.profile, in.profile);

    const auto r = report();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->at("showUI"), "0");
    EXPECT_EQ(r->at("iccSize"), std::to_string(in.profile.size()));
    EXPECT_EQ(r->at("param.OMD"), "1");
    const std::string saved = ovtest::readFile(file("saved.txt"));
    EXPECT_NE(saved.find("bvsz 37.5\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("omd_ 1\n"), std::string::npos) << saved;
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 20);
}

TEST_F(OvhostCommand, Filters16BitFileWithoutProfile)
{
    const ovtest::RawImage in = ovtest::makeImage(1, 6, 3, 0, 16);
    ASSERT_EQ(ovhost({file("in.png"), file("out.png")}), 2) << "no input file yet";
    ovtest::writePng(file("in.png"), in);
    ASSERT_EQ(ovhost({file("in.png"), file("out.png")}), 0) << errText();
    const ovtest::RawImage out = ovtest::readPng(file("out.png"));
    ASSERT_EQ(out.bits, 16);
    ASSERT_EQ(out.samples.size(), in.samples.size());
    for (std::size_t i = 0; i < in.samples.size(); ++i)
        ASSERT_EQ(to15(out.samples[i]), 32768 - to15(in.samples[i])) << i;
    const auto r = report();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->at("iccSize"), "0");
}

TEST_F(OvhostCommand, FiltersTheSamplePhotograph)
{
    const std::string sample = std::string(std::getenv("OV_SOURCE_DIR")) + "/samples/astronaut.png";
    ASSERT_EQ(ovhost({"--ui", sample, file("astronaut.png")}), 0) << errText();
    const ovtest::RawImage in = ovtest::readPng(sample);
    const ovtest::RawImage out = ovtest::readPng(file("astronaut.png"));
    ASSERT_EQ(out.samples.size(), in.samples.size());
    for (std::size_t i = 0; i < in.samples.size(); ++i)
        ASSERT_EQ(out.samples[i], 255 - in.samples[i]) << i;
    const auto r = report();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->at("showUI"), "1");
    EXPECT_EQ(r->at("width"), "512");
}

// What --save-params writes, --params reads back: the saved file of a run on it is the same.
TEST_F(OvhostCommand, SavedParametersReadBackToTheSameValues)
{
    ovtest::writePng(file("in.png"), ovtest::makeImage(3, 3, 3, 0, 8));
    ovtest::writeFile(file("params.txt"), "ftbt 0x1p-1044\ndtk_ -0\ndtbt 0.69\ndtlg 1e308\nlb__ 4.9e-324\n");
    ASSERT_EQ(
        ovhost({"--params", file("params.txt"), "--save-params", file("saved.txt"), file("in.png"), file("out.png")}),
        0)
        << errText();
    const std::string saved = ovtest::readFile(file("saved.txt"));
    for (const char* line : {"ftbt 5.304989477e-315\n", "dtk_ -0\n", "dtbt 0.69\n", "dtlg 1e+308\n", "lb__ 5e-324\n"})
        EXPECT_NE(saved.find(line), std::string::npos) << line << " in\n" << saved;

    ASSERT_EQ(
        ovhost({"--params", file("saved.txt"), "--save-params", file("again.txt"), file("in.png"), file("out.png")}), 0)
        << errText();
    EXPECT_EQ(ovtest::readFile(file("again.txt")), saved);
}

// A parameter file far beyond what 20 parameters take is refused before it is read: a sparse
// file of 180 MB costs no memory and no time.
TEST_F(OvhostCommand, OversizedParameterFileIsRefusedUnread)
{
    ovtest::writePng(file("in.png"), ovtest::makeImage(3, 3, 3, 0, 8));
    for (const std::uintmax_t size : {std::uintmax_t(64 * 1024 + 1), std::uintmax_t(180) << 20}) {
        SCOPED_TRACE(size);
        ovtest::writeFile(file("big.txt"), "bvsz 1\n");
        std::filesystem::resize_file(file("big.txt"), size);
        EXPECT_EQ(ovhost({"--params", file("big.txt"), file("in.png"), file("out.png")}), 2);
        EXPECT_NE(errText().find("big.txt: longer than 64 KiB"), std::string::npos) << errText();
        EXPECT_FALSE(std::filesystem::exists(file("out.png")));
        EXPECT_FALSE(report()) << "the filter ran";
    }
}

TEST_F(OvhostCommand, ExitStatusTellsCancelFromFailure)
{
    ovtest::writePng(file("in.png"), ovtest::makeImage(3, 3, 3, 0, 8));

    setScenario("cancel");
    EXPECT_EQ(ovhost({"--ui", file("in.png"), file("out.png")}), 1) << errText();
    EXPECT_FALSE(std::filesystem::exists(file("out.png")));

    setScenario("error:boom");
    EXPECT_EQ(ovhost({file("in.png"), file("out.png")}), 2);
    EXPECT_NE(errText().find("Cannot Proceed: Error: please report this error to Orvel Works.\n"), std::string::npos)
        << errText();
    EXPECT_FALSE(std::filesystem::exists(file("out.png")));

    setScenario("ok");
    ovtest::writeFile(file("bad.txt"), "bvsz twelve\n");
    EXPECT_EQ(ovhost({"--params", file("bad.txt"), file("in.png"), file("out.png")}), 2);
    EXPECT_NE(errText().find("line 1"), std::string::npos) << errText();
    EXPECT_EQ(ovhost({"--bogus", file("in.png"), file("out.png")}), 2);
}

// What a command left at OUTPUT.
enum class Output { Absent, Unchanged, Written };

struct CommandRow {
    const char* name;
    std::vector<std::string> args;  // "@dir" is a folder, "@in" the input, "@out" OUTPUT, "@x" a file x of the test
    bool outputExists;              // OUTPUT holds a file before the command
    int exitStatus;
    Output output;
    const char* message;  // a part of standard error
};

// Exit status 2 always means that OUTPUT was not touched, and a command that cannot
// finish fails before the filter runs.
TEST_F(OvhostCommand, ExitStatusAndOutputAsTheTableSays)
{
    const CommandRow rows[] = {
        {"params: a folder", {"--params", "@dir", "@in", "@out"}, false, 2, Output::Absent, "a folder"},
        {"save-params: a folder", {"--save-params", "@dir", "@in", "@out"}, true, 2, Output::Unchanged, "a folder"},
        {"OUTPUT: a folder", {"@in", "@dir"}, false, 2, Output::Absent, "a folder"},
        {"OUTPUT: in no folder", {"@in", "@missing/out.png"}, false, 2, Output::Absent, "No such file"},
        {"OUTPUT: write-protected", {"@in", "@protected.png"}, false, 2, Output::Unchanged, "write-protected"},
        {"a value of 1e308", {"--params", "@big.txt", "@in", "@out"}, true, 0, Output::Written, ""},
        {"a value of 1e309", {"--params", "@huge.txt", "@in", "@out"}, true, 2, Output::Unchanged, "no number"},
    };
    ovtest::writePng(file("in.png"), ovtest::makeImage(4, 3, 3, 0, 8));
    ovtest::writeFile(file("big.txt"), "bvsz 1e308\n");
    ovtest::writeFile(file("huge.txt"), "bvsz 1e309\n");
    std::filesystem::create_directory(file("dir"));
    const std::string before = "not an image";
    // Refused for every user, root too.
    ovtest::writeFile(file("protected.png"), before);
    ASSERT_EQ(::chmod(file("protected.png").c_str(), 0444), 0);

    for (const CommandRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove(file("out.png"));
        std::filesystem::remove(reportPath());
        if (row.outputExists)
            ovtest::writeFile(file("out.png"), before);
        std::vector<std::string> args;
        std::string output;
        for (const std::string& a : row.args) {
            args.push_back(a == "@in"    ? file("in.png")
                           : a == "@out" ? file("out.png")
                           : a[0] == '@' ? file(a.substr(1))
                                         : a);
            output = args.back();
        }

        EXPECT_EQ(ovhost(args), row.exitStatus) << errText();
        EXPECT_NE(errText().find(row.message), std::string::npos) << errText();
        switch (row.output) {
        case Output::Absent:
            EXPECT_FALSE(std::filesystem::is_regular_file(output));
            break;
        case Output::Unchanged:
            EXPECT_EQ(ovtest::readFile(output), before);
            break;
        case Output::Written:
            EXPECT_EQ(ovtest::readPng(output).width, 4);
            break;
        }
        EXPECT_TRUE(std::filesystem::is_empty(file("dir")));
        const auto r = report();
        if (row.exitStatus == 2) {
            EXPECT_FALSE(r) << "the filter ran";
        } else {
            // The plug-in hands a real value on as it is; what the editor makes of it is the editor's.
            ASSERT_TRUE(r);
            EXPECT_EQ(std::stod(r->at("param.BVSZ")), 1e308);
        }
    }
}

// An input that cannot be loaded says why: the system's reason for a file that cannot be opened,
// without hanging on a FIFO that nobody writes; the filter does not run. (A file of mode 000 is
// readable by root, as whom the tests run in CI; its row runs only for other users.)
TEST_F(OvhostCommand, AnInputThatCannotBeLoadedSaysWhy)
{
    struct InputRow {
        const char* name;
        std::string input;
        const char* reason;
    };
    std::filesystem::create_directory(file("folder.png"));
    ASSERT_EQ(::mkfifo(file("fifo.png").c_str(), 0600), 0);
    ovtest::writeFile(file("text.png"), "not an image");
    ovtest::writePng(file("unreadable.png"), ovtest::makeImage(3, 3, 3, 0, 8));
    ASSERT_EQ(::chmod(file("unreadable.png").c_str(), 0), 0);
    std::vector<InputRow> rows = {
        {"missing", file("missing.png"), std::strerror(ENOENT)},
        {"a folder", file("folder.png"), "it is a folder"},
        {"a FIFO", file("fifo.png"), "it is not a regular file"},
        {"no image", file("text.png"), "unknown file format"},
    };
    if (::geteuid() != 0)
        rows.push_back({"unreadable (mode 000)", file("unreadable.png"), std::strerror(EACCES)});
    else
        std::printf("skipped \"unreadable (mode 000)\": root reads the file\n");
    for (const InputRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove(reportPath());
        EXPECT_EQ(ovhost({row.input, file("out.png")}), 2);
        EXPECT_NE(errText().find("ovhost: cannot load " + row.input + ": " + row.reason + "\n"), std::string::npos)
            << errText();
        EXPECT_FALSE(std::filesystem::exists(file("out.png")));
        EXPECT_FALSE(report()) << "the filter ran";
    }
}

// ovhost ended by a termination signal while the editor runs ends the editor's run first: no
// editor is left running and none of the run's shared-memory objects (named with ovhost's process
// id) is left in /dev/shm; OUTPUT stays as it was, and ovhost ends by the signal.
TEST_F(OvhostCommand, EndedBySignalLeavesNoEditorAndNoSharedMemory)
{
    ovtest::writePng(file("in.png"), ovtest::makeImage(5, 4, 3, 0, 8));
    setScenario("hang:600000");
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(::strsignal(signal));
        std::filesystem::remove(reportPath());
        const pid_t host = startOvhost({file("in.png"), file("out.png")});
        ASSERT_GT(host, 0);
        // The editor has the run's segments open and waits.
        std::optional<ovtest::EditorReport> r;
        for (int i = 0; i < 12000 && !(r && r->count("pid")); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            r = report();
        }
        ASSERT_TRUE(r && r->count("pid")) << errText();
        const pid_t editor = std::stoi(r->at("pid"));
        EXPECT_FALSE(ovtest::leftoverSegments(host).empty()) << "the run's objects are not where the test looks";

        ::kill(host, signal);
        const int status = waitForOvhost(host);

        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status << errText();
        const bool editorEnded = ovtest::waitUntilEnded(editor);
        EXPECT_TRUE(editorEnded) << "the editor still runs";
        EXPECT_EQ(ovtest::leftoverSegments(host), std::vector<std::string>{});
        EXPECT_FALSE(std::filesystem::exists(file("out.png")));
        if (!editorEnded)
            ::kill(editor, SIGKILL);
        for (const std::string& name : ovtest::leftoverSegments(host))
            std::filesystem::remove("/dev/shm/" + name);
    }
}

// A termination signal that comes once OUTPUT has been written stops nothing any more: the
// parameter file is still written, ovhost says that OUTPUT holds the result and ends by the
// signal. ovhost stops itself right after OUTPUT's rename; the stop is the evidence that OUTPUT
// was written, and the signal goes to the stopped process, which handles it when it goes on.
TEST_F(OvhostCommand, ASignalAfterOutputWasWrittenSaysThatOutputHoldsTheResult)
{
    const ovtest::RawImage in = ovtest::makeImage(5, 4, 3, 0, 8);
    ovtest::writePng(file("in.png"), in);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(::strsignal(signal));
        std::filesystem::remove(file("out.png"));
        std::filesystem::remove(file("saved.txt"));
        const pid_t host =
            startOvhostStoppingAfter("out.png", {"--save-params", file("saved.txt"), file("in.png"), file("out.png")});
        ASSERT_GT(host, 0);
        int status = waitForStop(host);
        ASSERT_TRUE(WIFSTOPPED(status)) << status << errText();
        EXPECT_TRUE(holdsTheResult(file("out.png"), in));
        EXPECT_FALSE(std::filesystem::exists(file("saved.txt"))) << "the parameters come after OUTPUT";

        ::kill(host, signal);
        ::kill(host, SIGCONT);
        status = waitForOvhost(host);

        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status << errText();
        EXPECT_NE(errText().find(std::string("ovhost: ") + ::strsignal(signal) + " after " + file("out.png") +
                                 " was written: " + file("out.png") + " holds the result\n"),
                  std::string::npos)
            << errText();
        EXPECT_EQ(errText().find("left as it was"), std::string::npos) << errText();
        EXPECT_TRUE(holdsTheResult(file("out.png"), in));
        EXPECT_NE(ovtest::readFile(file("saved.txt")).find("bvsz 37.5\n"), std::string::npos);
    }
}

// The parameter file is written after OUTPUT, and checked again then: one that has become
// write-protected while the filter ran is refused, not replaced, and OUTPUT keeps the result
// (exit status 3, which says so).
TEST_F(OvhostCommand, AParameterFileWriteProtectedMeanwhileIsRefusedAfterOutput)
{
    const ovtest::RawImage in = ovtest::makeImage(5, 4, 3, 0, 8);
    ovtest::writePng(file("in.png"), in);
    const std::string before = "bvsz 0.5\n";
    ovtest::writeFile(file("saved.txt"), before);
    const pid_t host =
        startOvhostStoppingAfter("out.png", {"--save-params", file("saved.txt"), file("in.png"), file("out.png")});
    ASSERT_GT(host, 0);
    int status = waitForStop(host);
    ASSERT_TRUE(WIFSTOPPED(status)) << status << errText();
    EXPECT_TRUE(holdsTheResult(file("out.png"), in));
    EXPECT_EQ(ovtest::readFile(file("saved.txt")), before) << "the parameters come after OUTPUT";

    ASSERT_EQ(::chmod(file("saved.txt").c_str(), 0444), 0);
    ::kill(host, SIGCONT);
    status = waitForOvhost(host);

    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status << errText();
    EXPECT_NE(errText().find("ovhost: cannot write " + file("saved.txt") + ": file is write-protected; " +
                             file("out.png") + " holds the result\n"),
              std::string::npos)
        << errText();
    EXPECT_EQ(ovtest::readFile(file("saved.txt")), before);
    EXPECT_TRUE(holdsTheResult(file("out.png"), in));
    EXPECT_EQ(std::filesystem::status(file("saved.txt")).permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0444));
}

// A parameter file's unknown key is named with its control bytes escaped: the message neither
// clears the terminal nor ends at a NUL. The filter does not run.
TEST_F(OvhostCommand, AnUnknownKeyIsNamedWithItsControlBytesEscaped)
{
    struct KeyCase {
        const char* name;
        std::string text;
        std::string message;
    };
    const KeyCase cases[] = {
        {"clear screen", "bvsz 0.5\n\x1b[2J 1\n", R"(params.txt: line 2: unknown key "\x1b[2J")"},
        {"NUL", std::string("bv\0z 1\n", 7), R"(params.txt: line 1: unknown key "bv\x00z")"},
    };
    ovtest::writePng(file("in.png"), ovtest::makeImage(3, 3, 3, 0, 8));
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(reportPath());
        ovtest::writeFile(file("params.txt"), c.text);
        EXPECT_EQ(ovhost({"--params", file("params.txt"), file("in.png"), file("out.png")}), 2);
        const std::string err = errText();
        EXPECT_NE(err.find(c.message + "\n"), std::string::npos) << err;
        EXPECT_EQ(err.find_first_of(std::string("\x1b\0", 2)), std::string::npos) << err;
        EXPECT_FALSE(std::filesystem::exists(file("out.png")));
        EXPECT_FALSE(report()) << "the filter ran";
    }
}

}  // namespace
