// The history replay panel: its figures step together, the position text, playback by the
// test clock, jumps to a date, and the end of replay mode when it closes.
#include "chart/drawing/ReplayDlg.h"

#include <gtest/gtest.h>

#include "chart/drawing/ChartAidOpeners.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/objects/ChartObjectsTestSupport.h"
#include "chart/resources/ReplayPanelResources.h"
#include "host/DialogOpeners.h"
#include "platform/controls/SliderCtrl.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/TestSupport.h"

namespace replaydlgtest_local {

// A K-line figure whose replay runs over a number of bars (it has no bars of its own); the
// 15th of a month is bar `found`.
class ReplayFigure : public CDrawTechKLine {
public:
    ReplayFigure(int count, int found) : m_nCount(count), m_nFound(found) { m_nReplayBars = count; }
    void BeginReplay() override
    {
        CDrawTechKLine::BeginReplay();
        m_nReplayBars = m_nCount;
    }
    int FindReplayIndex(const plat::DateTime& when) override { return when.day == 15 ? m_nFound : -1; }
    int m_nCount = 0;
    int m_nFound = -1;
};

class ReplayView : public CKtView {
public:
    int GetViewKind(const formula::FormulaParamInfo*) const override { return kind; }
    int kind = 4;
};

class ReplayPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        charttest::EnsureApp();
        plat::test::useSimulatedTimers(true);
        view.AddDrawObject(&main);
        view.AddDrawObject(&sub);
    }
    void TearDown() override { plat::test::useSimulatedTimers(false); }
    std::string Position(CReplayDlg& dlg) { return dlg.getDlgItemText(IDC_REPLAY_POSITION); }
    void Click(CReplayDlg& dlg, std::uint32_t command) { ASSERT_TRUE(dlg.GetToolBar().clickButton(command)) << command; }

    ReplayFigure main{50, 20};
    ReplayFigure sub{40, -1};
    ReplayView view;
};

TEST_F(ReplayPanel, TwoFiguresStepTogetherAndTheFirstIsShown)
{
    CReplayDlg dlg(&view, nullptr);
    ASSERT_TRUE(dlg.Create(nullptr));
    EXPECT_EQ(dlg.GetFigures().size(), 2u);
    EXPECT_TRUE(main.IsReplaying());
    EXPECT_TRUE(sub.IsReplaying());
    EXPECT_EQ(dlg.layeredOpacity(), 180);
    EXPECT_EQ(Position(dlg), "0/50");
    const struct {
        std::uint32_t command;
        int main, sub;
    } steps[] = {
        {ID_REPLAY_FORWARD, 1, 1},      {ID_REPLAY_FAST_FORWARD, 11, 11}, {ID_REPLAY_BACK, 10, 10},
        {ID_REPLAY_FAST_BACK, 0, 0},    {ID_REPLAY_TO_END, 50, 40},       {ID_REPLAY_FAST_BACK, 40, 30},
        {ID_REPLAY_TO_START, 0, 0},
    };
    for (const auto& s : steps) {
        Click(dlg, s.command);
        EXPECT_EQ(main.GetReplayPos(), s.main) << s.command;
        EXPECT_EQ(sub.GetReplayPos(), s.sub) << s.command;
        EXPECT_EQ(Position(dlg), std::to_string(s.main) + "/50") << s.command;
    }
    auto* slider = dynamic_cast<plat::SliderCtrl*>(dlg.item(IDC_REPLAY_SLIDER));
    ASSERT_NE(slider, nullptr);
    int low = -1, high = -1;
    slider->getRange(&low, &high);
    EXPECT_EQ(high, 50);
    EXPECT_TRUE(dlg.item(IDC_REPLAY_DATE)->isEnabled()) << "a technical-analysis view";
    dlg.pressButton(plat::IDCANCEL);
    EXPECT_FALSE(main.IsReplaying()) << "closing ends replay mode";
    EXPECT_FALSE(sub.IsReplaying());
    EXPECT_TRUE(dlg.GetFigures().empty());
}

TEST_F(ReplayPanel, PlaybackStepsBySpeedAndStopsOnTheSecondPress)
{
    CReplayDlg dlg(&view, nullptr);
    ASSERT_TRUE(dlg.Create(nullptr));
    dlg.setDlgItemText(IDC_REPLAY_SPEED, "60");
    Click(dlg, ID_REPLAY_PLAY);
    ASSERT_TRUE(dlg.IsPlaying());
    EXPECT_EQ(plat::test::simulatedTimerInterval(dlg.id(), dlg.GetTimerId()), 1000u);
    EXPECT_FALSE(dlg.item(IDC_REPLAY_SPEED)->isEnabled()) << "no speed change while playing";
    EXPECT_EQ(dlg.GetToolBar().commandToIndex(ID_REPLAY_PAUSE), 0) << "the play button turned pause";
    plat::test::advanceSimulatedTime(999);
    EXPECT_EQ(main.GetReplayPos(), 0);
    plat::test::advanceSimulatedTime(1);
    EXPECT_EQ(main.GetReplayPos(), 1);
    plat::test::advanceSimulatedTime(2000);
    EXPECT_EQ(main.GetReplayPos(), 3);
    Click(dlg, ID_REPLAY_PAUSE);
    EXPECT_FALSE(dlg.IsPlaying());
    EXPECT_TRUE(dlg.item(IDC_REPLAY_SPEED)->isEnabled());
    EXPECT_EQ(dlg.GetToolBar().commandToIndex(ID_REPLAY_PLAY), 0);
    plat::test::advanceSimulatedTime(5000);
    EXPECT_EQ(main.GetReplayPos(), 3) << "stopped";
    dlg.setDlgItemText(IDC_REPLAY_SPEED, "0");
    Click(dlg, ID_REPLAY_PLAY);
    EXPECT_FALSE(dlg.IsPlaying()) << "a speed of 0 does not start";
    EXPECT_FALSE(plat::test::hasSimulatedTimer(dlg.id(), dlg.GetTimerId()));
    dlg.destroy();
}

TEST_F(ReplayPanel, AJumpGoesToTheFirstFigureThatKnowsTheDate)
{
    view.kind = 2;
    CReplayDlg dlg(&view, nullptr);
    ASSERT_TRUE(dlg.Create(nullptr));
    EXPECT_FALSE(dlg.item(IDC_REPLAY_DATE)->isEnabled()) << "not a technical-analysis view";
    auto* date = dynamic_cast<plat::DateTimeCtrl*>(dlg.item(IDC_REPLAY_DATE));
    ASSERT_NE(date, nullptr);
    plat::DateTime when;
    when.year = 2024;
    when.month = 3;
    when.day = 14;
    date->setTime(when);
    dlg.pressButton(IDC_REPLAY_JUMP);
    EXPECT_EQ(main.GetReplayPos(), 0) << "no bar at that date";
    when.day = 15;
    date->setTime(when);
    Click(dlg, ID_REPLAY_FORWARD);
    dlg.pressButton(IDC_REPLAY_JUMP);
    EXPECT_EQ(main.GetReplayPos(), 20);
    EXPECT_EQ(sub.GetReplayPos(), 20);
    dlg.destroy();
}

TEST_F(ReplayPanel, WithoutAFigureItShowsNothingToReplay)
{
    ReplayView empty;
    CReplayDlg dlg(&empty, nullptr);
    ASSERT_TRUE(dlg.Create(nullptr));
    EXPECT_EQ(Position(dlg), "0/0");
    Click(dlg, ID_REPLAY_FORWARD);
    Click(dlg, ID_REPLAY_TO_END);
    EXPECT_EQ(Position(dlg), "0/0");
    dlg.pressButton(IDC_REPLAY_JUMP);
    dlg.destroy();
}

TEST_F(ReplayPanel, TheCommandOpensThePanelByName)
{
    RegisterChartAidOpeners();
    std::vector<std::uint32_t> templates;
    plat::setModalHook([&](const plat::ModalRequest& request) {
        templates.push_back(request.templateId);
        return int(plat::IDCANCEL);
    });
    EXPECT_EQ(OpenDialog("CReplayDlg", nullptr, true), plat::IDCANCEL) << "no page, no panel";
    plat::setModalHook(nullptr);
    EXPECT_TRUE(templates.empty());
}

} // namespace replaydlgtest_local
