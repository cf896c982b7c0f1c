// A host killed with SIGKILL while its editor's window is open, on a private X server (run by
// run_on_xvfb.sh): nobody is left to answer the window, so the editor ends the run as a cancel and
// removes the run's objects by itself. Skips without an X server or xdotool.
#include "HostLifeFixture.h"

namespace {

using namespace ovtest;

class HostLifeWindow : public HostLifeFixture {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY") || std::system("command -v xdotool >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "needs an X server and xdotool";
        HostLifeFixture::SetUp();
        env_.set("QT_QPA_PLATFORM", "xcb");
    }
};

TEST_F(HostLifeWindow, TheEditorEndsWhenItsHostIsKilledUnderTheWindow)
{
    const auto host = startHost(std::string(std::getenv("OV_SOURCE_DIR")) + "/samples/astronaut.png", true);
    const auto editor = editorOf(*host);
    ASSERT_TRUE(editor);
    const std::string search =
        "timeout 120 xdotool search --sync --onlyvisible --pid " + std::to_string(editor->pid()) + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(search.c_str()), 0) << "the editor's window never showed";

    killHost(*host);

    expectTheEditorEndsWithTheRun(*editor, host->pid());
}

}  // namespace
