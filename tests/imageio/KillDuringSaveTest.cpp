// A save killed with SIGKILL at any moment leaves the photo either as it was or completely saved,
// and nothing else in its folder. The save runs in a program of its own (SaveChild), killed at
// several moments spread over the time a complete save takes.
#include "RawImage.h"
#include "ovImageIO.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace ovtest;

namespace {

std::string childProgram()
{
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "ov_imageio_save_child").string();
}

// The save program on path, with its standard output on a pipe.
class SaveRun {
public:
    explicit SaveRun(const std::string& path)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(fds[1], 1);
            ::close(fds[0]);
            ::close(fds[1]);
            const std::string program = childProgram();
            ::execl(program.c_str(), program.c_str(), path.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        out_ = fds[0];
    }
    ~SaveRun()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            wait();
        }
        ::close(out_);
    }

    // Waits for the next line of the program's output; false at its end.
    bool waitFor(const std::string& line)
    {
        std::string got;
        char c = 0;
        while (::read(out_, &c, 1) == 1) {
            if (c == '\n') {
                if (got == line)
                    return true;
                got.clear();
            } else {
                got += c;
            }
        }
        return false;
    }
    void kill() { ::kill(pid_, SIGKILL); }
    // The exit status, or 128 + the signal.
    int wait()
    {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
};

class KillDuringSave : public ::testing::TestWithParam<const char*> {};

TEST_P(KillDuringSave, LeavesTheOldOrTheNewPhotoAndNothingElse)
{
    TempFolder folder;
    const std::string name = std::string("photo.") + GetParam();
    const std::string path = folder.file(name);
    const RawImage image = makeImage(1800, 1200, 3, 0, 16);
    name.ends_with("png") ? writePng(path, image) : writeTiff(path, image);
    const std::vector<uint8_t> original = readBytes(path);

    // A complete save: its result and its duration.
    std::chrono::steady_clock::duration saveTime{};
    {
        SaveRun run(path);
        ASSERT_TRUE(run.waitFor("saving"));
        const auto saving = std::chrono::steady_clock::now();
        ASSERT_EQ(run.wait(), 0);
        saveTime = std::chrono::steady_clock::now() - saving;
    }
    const std::vector<uint8_t> saved = readBytes(path);
    ASSERT_NE(saved, original);

    // The moments spread over the measured save; on a busy machine a save's time varies, so rounds
    // at ever shorter scales follow until at least three kills have landed inside a save.
    int killedBeforeTheEnd = 0;
    for (double scale = 1.0; scale > 0.01 && killedBeforeTheEnd < 3; scale /= 4) {
        for (const double moment : {0.0, 0.05, 0.15, 0.3, 0.5, 0.7, 0.85, 0.95, 1.0, 1.3}) {
            writeBytes(path, original);
            SaveRun run(path);
            ASSERT_TRUE(run.waitFor("saving"));
            std::this_thread::sleep_for(
                std::chrono::duration_cast<std::chrono::microseconds>(saveTime * (moment * scale)));
            run.kill();
            killedBeforeTheEnd += run.wait() == 128 + SIGKILL && !run.waitFor("saved");
            EXPECT_EQ(folder.names(), std::vector<std::string>{name})
                << "killed at " << moment * scale << " of the save";
            const std::vector<uint8_t> now = readBytes(path);
            EXPECT_TRUE(now == original || now == saved) << "a broken photo after a kill at " << moment * scale;
        }
    }
    EXPECT_GE(killedBeforeTheEnd, 3) << "the kills came too late to test anything";
}

INSTANTIATE_TEST_SUITE_P(Formats, KillDuringSave, ::testing::Values("png", "tif"));

}  // namespace
