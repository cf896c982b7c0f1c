// The parameter history on its own, over a fake owner: the states it keeps, the status bits, the
// order of preview and window on undo and redo, and what a failed preview leaves.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "image/EditorModes.h"
#include "image/HistoryStack.h"
#include "ovbridge/ParamsTable.h"

namespace {

piParam withSize(int bvsz)
{
    piParam p = ov::defaultParams();
    p.BVSZ = bvsz;
    return p;
}

std::string sizeOf(const piParam& p) { return std::to_string(int(p.BVSZ)); }

// Records every call as "preview N" or "show N", N the state's BVSZ.
class FakeOwner : public HistoryOwner {
public:
    bool previewHistoryState(const piParam& state) override
    {
        calls.push_back("preview " + sizeOf(state));
        if (duringPreview)
            duringPreview();
        return !previewFails;
    }
    void showHistoryState(const piParam& state) override { calls.push_back("show " + sizeOf(state)); }

    std::vector<std::string> calls;
    bool previewFails = false;
    std::function<void()> duringPreview;  // events served while the preview is computed
};

constexpr int kUndo = modeValue(HistoryStatus::CanUndo);
constexpr int kRedo = modeValue(HistoryStatus::CanRedo);

struct Step {
    const char* op;  // "push N", "undo", "redo"
    bool result;     // of undo and redo; push always counts as true
    int status;
    std::size_t undoCount;
    std::size_t redoCount;
    std::vector<std::string> calls;
};

TEST(HistoryStack, StepsThroughPushesUndoAndRedo)
{
    const std::vector<Step> steps = {
        {"push 1", true, 0, 1, 0, {}},
        {"undo", false, 0, 1, 0, {}},  // only the initial state: nothing to go back to
        {"redo", false, 0, 1, 0, {}},
        {"push 2", true, kUndo, 2, 0, {}},
        {"push 3", true, kUndo, 3, 0, {}},
        {"undo", true, kUndo | kRedo, 2, 1, {"preview 2", "show 2"}},  // the preview first, then the window
        {"undo", true, kRedo, 1, 2, {"preview 1", "show 1"}},
        {"undo", false, kRedo, 1, 2, {}},
        {"redo", true, kUndo | kRedo, 2, 1, {"preview 2", "show 2"}},
        {"push 4", true, kUndo, 3, 0, {}},  // a change after an undo forgets every redo state
        {"redo", false, kUndo, 3, 0, {}},
        {"undo", true, kUndo | kRedo, 2, 1, {"preview 2", "show 2"}},
    };
    FakeOwner owner;
    HistoryStack history(&owner);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.op);
        owner.calls.clear();
        const std::string op = step.op;
        bool result = true;
        if (op == "undo")
            result = history.undo();
        else if (op == "redo")
            result = history.redo();
        else
            history.push(withSize(std::stoi(op.substr(5))));
        EXPECT_EQ(result, step.result);
        EXPECT_EQ(history.status(), step.status);
        EXPECT_EQ(history.undoCount(), step.undoCount);
        EXPECT_EQ(history.redoCount(), step.redoCount);
        EXPECT_EQ(owner.calls, step.calls);
    }
}

TEST(HistoryStack, AFailedPreviewLeavesTheWindowAlone)
{
    FakeOwner owner;
    HistoryStack history(&owner);
    history.push(withSize(1));
    history.push(withSize(2));
    owner.previewFails = true;
    EXPECT_TRUE(history.undo());
    EXPECT_EQ(owner.calls, std::vector<std::string>{"preview 1"});
    // The states moved all the same.
    EXPECT_EQ(history.undoCount(), 1u);
    EXPECT_EQ(history.redoCount(), 1u);
}

TEST(HistoryStack, TheWindowGetsTheStateThatWasPreviewedWhateverHappensMeanwhile)
{
    FakeOwner owner;
    HistoryStack history(&owner);
    history.push(withSize(1));
    history.push(withSize(2));
    owner.duringPreview = [&] {
        owner.duringPreview = nullptr;
        history.push(withSize(7));
    };
    EXPECT_TRUE(history.undo());
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"preview 1", "show 1"}));
}

TEST(HistoryStack, AtTheCapacityTheOldestStateGoes)
{
    FakeOwner owner;
    HistoryStack history(&owner);
    const int pushes = int(HistoryStack::kCapacity) + 1;
    for (int i = 1; i <= pushes; ++i)
        history.push(withSize(i));
    EXPECT_EQ(history.undoCount(), HistoryStack::kCapacity);
    while (history.undo()) {}
    EXPECT_EQ(owner.calls.back(), "show 2");  // state 1 was dropped
    EXPECT_EQ(history.redoCount(), HistoryStack::kCapacity - 1);
}

}  // namespace
