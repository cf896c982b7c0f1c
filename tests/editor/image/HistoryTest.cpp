// The parameter history through the image data over the fake engine: changes, undo and redo, the
// capacity, and a failed preview that leaves the controls alone.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cstring>

#include "support/EditorFixture.h"

namespace {

bool same(const piParam& a, const piParam& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

piParam withSize(double bvsz)
{
    piParam p = ov::defaultParams();
    p.BVSZ = bvsz;
    return p;
}

class History : public EditorFixture {
protected:
    History() : image(40, 30), data(image.imageData(window)), statuses(data.get(), &OvImageData::historyStatusChange)
    {
        data->setInRectDec(data->imageRect(), 1);
    }

    // What the window does for every change: recompute, then record.
    void change(double bvsz)
    {
        window.params = withSize(bvsz);
        data->doParamChanged(&window.params);
        data->historyRequest(modeValue(HistoryCommand::Push));
    }
    int lastStatus() const { return statuses.last()[0].toInt(); }
    float lastPreviewSize() const { return filterCalls().back().values.smoothArea; }

    TestImage image;
    std::unique_ptr<MyImageData> data;
    QSignalSpy statuses;
};

TEST_F(History, TheSequenceOfChangesUndoAndRedo)
{
    data->historyRequest(modeValue(HistoryCommand::Push));  // the window's initial parameters
    EXPECT_EQ(lastStatus(), 0);
    data->historyRequest(modeValue(HistoryCommand::Undo));  // nothing to undo: no change, the status all the same
    EXPECT_EQ(statuses.size(), 2);
    EXPECT_EQ(lastStatus(), 0);
    EXPECT_TRUE(window.paramsSet.empty());

    change(0.5);
    EXPECT_EQ(lastStatus(), 1);

    window.log.clear();
    const std::size_t computed = filterCalls().size();
    data->historyRequest(modeValue(HistoryCommand::Undo));
    EXPECT_EQ(lastStatus(), 2);
    EXPECT_TRUE(same(window.params, withSize(0.0)));
    ASSERT_EQ(filterCalls().size(), computed + 1);
    EXPECT_EQ(lastPreviewSize(), 0.0f);
    // The preview of the restored state is computed before the controls show it.
    ASSERT_GE(window.log.size(), 2u);
    EXPECT_EQ(window.log[window.log.size() - 2], "progress 100/100");
    EXPECT_EQ(window.log.back(), "setParams");

    data->historyRequest(modeValue(HistoryCommand::Redo));
    EXPECT_EQ(lastStatus(), 1);
    EXPECT_TRUE(same(window.params, withSize(0.5)));
    EXPECT_GT(lastPreviewSize(), 0.0f);

    data->historyRequest(modeValue(HistoryCommand::Redo));  // nothing to redo
    EXPECT_EQ(lastStatus(), 1);

    data->historyRequest(modeValue(HistoryCommand::Undo));
    EXPECT_EQ(lastStatus(), 2);
    change(0.25);  // a change after an undo forgets the redo states
    EXPECT_EQ(lastStatus(), 1);
    EXPECT_EQ(data->history().redoCount(), 0u);
    EXPECT_EQ(data->history().undoCount(), 2u);

    data->historyRequest(7);  // unknown command: nothing but the status
    EXPECT_EQ(lastStatus(), 1);
    EXPECT_EQ(data->history().undoCount(), 2u);
}

// At the capacity the oldest state goes: the newest state is always the current one, so an undo
// goes back exactly one step and the current set can be redone.
TEST_F(History, AtTheCapacityTheOldestStateGoes)
{
    window.params = withSize(0.0);
    data->historyRequest(modeValue(HistoryCommand::Push));
    for (int i = 1; i <= 1001; ++i) {
        window.params = withSize(i / 1000.0);
        data->historyRequest(modeValue(HistoryCommand::Push));
    }
    EXPECT_EQ(data->history().undoCount(), HistoryStack::kCapacity);
    EXPECT_EQ(lastStatus(), 1);

    data->historyRequest(modeValue(HistoryCommand::Undo));
    EXPECT_TRUE(same(window.params, withSize(1000 / 1000.0)));
    data->historyRequest(modeValue(HistoryCommand::Redo));
    EXPECT_TRUE(same(window.params, withSize(1001 / 1000.0)));

    for (int i = 0; i < 1000; ++i)
        data->historyRequest(modeValue(HistoryCommand::Undo));
    EXPECT_TRUE(same(window.params, withSize(2 / 1000.0)));  // states 0 and 1 were dropped
    EXPECT_EQ(lastStatus(), 2);
}

TEST_F(History, AFailedPreviewLeavesTheControlsAlone)
{
    data->historyRequest(modeValue(HistoryCommand::Push));
    change(0.5);
    engine.state().filterResult = -3;
    window.log.clear();
    data->historyRequest(modeValue(HistoryCommand::Undo));
    EXPECT_EQ(boxes, QStringList{"Proc Engine Error - Error Code: 997"});
    EXPECT_TRUE(window.paramsSet.empty());
    EXPECT_EQ(window.log.back(), "failRun Proc Engine Error");
}

}  // namespace
