// The page-kind child frame: the view type by view class, the search page's panes, the quote
// pages' bars, maximised activation, the page name message, the frame's share of a page file,
// and the tray icon of the data flow.
#include "frame/ChildFrame.h"

#include "frame/KtSplitterWnd.h"
#include "frame/FrameTestSupport.h"
#include "frame/TrayDataFlow.h"
#include "host/CommandIds.h"
#include "platform/base/Archive.h"
#include "platform/base/ClassRegistry.h"
#include "platform/paint/Screen.h"
#include "view/KtSplitViewBase.h"

#include <gtest/gtest.h>

namespace childframetest_local {

using namespace frametest;

class StandInView : public plat::View {
public:
    ~StandInView() override { destroy(); }
};
class StandInSplit : public CKtSplitViewBase {
public:
    ~StandInSplit() override { destroy(); }
};

class ChildFrameTest : public FrameTest {
protected:
    static void SetUpTestSuite()
    {
        FrameTest::SetUpTestSuite();
        for (const char* name : {"CViewSearchIndex", "CViewSearchContent", "CViewQuote", "CViewLevel2Quote",
                                 "CViewReport", "CTestOtherView"})
            plat::ClassRegistry::add<plat::View, StandInView>(name);
        plat::ClassRegistry::add<plat::View, StandInSplit>("CTestSplitPage");
    }
    void SetUp() override
    {
        FrameTest::SetUp();
        frame = Open<CChildFrame>("child", plat::Rect{0, 0, 900, 700});
        ASSERT_NE(frame, nullptr);
    }
    CChildFrame* frame = nullptr;
};

} // namespace childframetest_local
using namespace childframetest_local;

TEST(ChildFrameViewTypes, TheClassChoosesTheViewType)
{
    struct Case {
        const char* viewClass;
        int viewType;
    } cases[] = {{"CViewNewSplit", 28497}, {"CViewSuperStock", 28495}, {"CViewQuote", -1},
                 {"CViewTmvSmall", -1},    {"CViewReport", 26201},    {"CKtHtmlView", 30191},
                 {"CViewSearch", 26041},   {"CKtSplitViewBase", 26043}, {"CInfoTreeDisp", 28496},
                 {"CTestUnknown", 777}};
    for (const Case& c : cases) EXPECT_EQ(CChildFrame::ViewTypeOfClass(c.viewClass, nullptr, 777), c.viewType) << c.viewClass;
    StandInSplit split;
    EXPECT_EQ(CChildFrame::ViewTypeOfClass("CTestSplitPage", &split, 777), 26043);
}

TEST_F(ChildFrameTest, TheSearchPageGetsTwoPanesOfOneSplitter)
{
    plat::View* view = frame->onCreateClient("CViewSearch", nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(frame->GetViewTypeId(), 26041);
    CKtSplitterWnd* splitter = frame->GetSplitter();
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->rowCount(), 2);
    EXPECT_EQ(splitter->columnCount(), 1);
    EXPECT_EQ(splitter->GetPane(0, 0), view);
    EXPECT_NE(splitter->GetPane(1, 0), nullptr);
    EXPECT_EQ(splitter->GetSplitStyle(), 4);
    EXPECT_EQ(frame->GetPageRecord().m_nViewType, 26041);
}

TEST_F(ChildFrameTest, ASearchPaneThatCannotBeMadeFailsTheClient)
{
    plat::ClassRegistry::remove("CViewSearchContent");
    EXPECT_EQ(frame->onCreateClient("CViewSearch", nullptr), nullptr);
    EXPECT_EQ(frame->GetSplitter(), nullptr);
    plat::ClassRegistry::add<plat::View, StandInView>("CViewSearchContent");
}

TEST_F(ChildFrameTest, AQuotePageKeepsItsPageViewAndAsksForTheRightBar)
{
    plat::View* view = frame->onCreateClient("CViewQuote", nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(frame->GetViewTypeId(), -1);
    EXPECT_EQ(frame->GetRequestedBars(), std::vector<std::uint16_t>{4096});
    frame->setActiveView(nullptr, false);
    EXPECT_EQ(frame->GetActiveViewEx(), view);
}

TEST_F(ChildFrameTest, TheLevel2PageAsksForItsThreeBars)
{
    ASSERT_NE(frame->onCreateClient("CViewLevel2Quote", nullptr), nullptr);
    EXPECT_EQ(frame->GetViewTypeId(), 29902);
    EXPECT_EQ(frame->GetRequestedBars(), (std::vector<std::uint16_t>{4104, 4105, 4112}));
}

TEST_F(ChildFrameTest, OtherPagesMakeTheirViewWithoutBars)
{
    ASSERT_NE(frame->onCreateClient("CViewReport", nullptr), nullptr);
    EXPECT_EQ(frame->GetViewTypeId(), 26201);
    EXPECT_TRUE(frame->GetRequestedBars().empty());
    EXPECT_EQ(frame->GetPageRecord().m_nViewType, 26201);
    EXPECT_EQ(frame->onCreateClient("", nullptr), nullptr);
}

TEST_F(ChildFrameTest, ActivationIsAlwaysMaximisedAndRegistersThePageName)
{
    PageRecord record;
    record.m_strName = "行情报价";
    frame->SetPageRecord(record, false);
    EXPECT_FALSE(frame->IsNameRegistered());
    frame->ActivateFrame(plat::SW_SHOWNORMAL);
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_TRUE(frame->IsNameRegistered());
    EXPECT_EQ(FindChildFrameByName("行情报价"), frame);
}

TEST_F(ChildFrameTest, APageActivatingItsFrameGetsTheFramesOwnActivation)
{
    // Pages see the frame through PageFrame only: a page that opens an instrument there must
    // still get the maximised, registered activation, not the plain one of any child frame.
    PageRecord record;
    record.m_strName = "分时走势";
    record.m_strTabName = "固定";
    frame->SetPageRecord(record, false);
    PageFrame* asked = frame;
    EXPECT_EQ(asked->GetPageName(), "分时走势");
    EXPECT_EQ(asked->GetTabName(), "固定");
    EXPECT_EQ(asked->AsChildFrame(), frame);
    asked->ActivateFrameWindow();
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_TRUE(frame->IsNameRegistered());
    // Without a right-hand bar there is nothing to follow the page.
    EXPECT_FALSE(asked->IsRightToolBarShown());
    EXPECT_FALSE(asked->RightToolBarFollows(2, 1, nullptr, true));
}

TEST_F(ChildFrameTest, ThePageNameMessageAnswersTheName)
{
    PageRecord record;
    record.m_strName = "分析";
    frame->SetPageRecord(record, false);
    auto* name = reinterpret_cast<const std::string*>(frame->send(kMsgGetPageName, 0, 0));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(*name, "分析");
}

TEST_F(ChildFrameTest, TheLastFrameBuiltIsTheMainChildFrameUntilItIsPrepared)
{
    EXPECT_EQ(GetMainChildFrame(), frame);
    frame->PrepareDestroy();
    EXPECT_EQ(GetMainChildFrame(), nullptr);
}

TEST_F(ChildFrameTest, ThePlacementRoundTripsByteForByte)
{
    plat::Archive out;
    ASSERT_EQ(frame->SerializeFrame(out), 1);
    ASSERT_EQ(out.data().size(), 44u);
    const std::vector<std::uint8_t> bytes = out.data();
    plat::Archive in(bytes.data(), bytes.size());
    ASSERT_EQ(frame->SerializeFrame(in), 1);
    plat::Archive again;
    frame->SerializeFrame(again);
    EXPECT_EQ(again.data(), bytes);
    plat::Archive shortIn(bytes.data(), 40);
    EXPECT_EQ(frame->SerializeFrame(shortIn), 0);
}

TEST_F(ChildFrameTest, ARectangleOffTheScreenComesBack)
{
    frame->restore();
    PageRecord record;
    record.m_nViewType = 26201;
    frame->SetPageRecord(record, false);
    struct Case {
        int screen, left, top;
        plat::Rect expected;
    } cases[] = {{1024, -5, 10, {0, 10, 984, 300}}, {800, -5, 10, {0, 10, 760, 300}},
                 {1024, 10, -1, {10, 0, 400, 638}}, {1024, 1100, 10, {0, 10, 984, 300}}};
    for (const Case& c : cases) {
        FramePlacement p;
        p.left = c.left, p.top = c.top, p.right = 400, p.bottom = 300;
        ASSERT_TRUE(frame->ApplyFramePlacement(p, c.screen));
        EXPECT_EQ(frame->GetFramePlacement().left, c.expected.left) << c.screen << " " << c.left;
        EXPECT_EQ(frame->GetFramePlacement().top, c.expected.top);
        EXPECT_EQ(frame->GetFramePlacement().right, c.expected.right);
        EXPECT_EQ(frame->GetFramePlacement().bottom, c.expected.bottom);
    }
}

// A page file asks its frame for the placement through the page's side: the split-page frame
// gives its own and applies one read back, a plain page frame keeps none.
TEST_F(ChildFrameTest, APageFileFindsAPlacementOnlyOnTheSplitPageFrame)
{
    frame->restore();
    PageRecord record;
    record.m_nViewType = 26201;
    frame->SetPageRecord(record, false);
    PageFrame* page = frame;
    FramePlacement placement;
    ASSERT_TRUE(page->GetPagePlacement(&placement));
    EXPECT_EQ(placement, frame->GetFramePlacement());
    placement.left = 10, placement.top = 20, placement.right = 400, placement.bottom = 300;
    EXPECT_TRUE(page->ApplyPagePlacement(placement, 1024));
    EXPECT_EQ(frame->GetFramePlacement().left, 10);
    EXPECT_EQ(frame->GetFramePlacement().top, 20);

    PageFrame* plain = Open<CKtChildFrame>("plain", plat::Rect{0, 0, 400, 300});
    ASSERT_NE(plain, nullptr);
    FramePlacement none;
    EXPECT_FALSE(plain->GetPagePlacement(&none));
    EXPECT_FALSE(plain->ApplyPagePlacement(placement, 1024));
}

TEST_F(ChildFrameTest, APageWithoutIdReadsThePlacementAndKeepsItsOwn)
{
    frame->restore();
    PageRecord record;
    record.m_nViewType = -1;
    frame->SetPageRecord(record, false);
    const FramePlacement before = frame->GetFramePlacement();
    FramePlacement p = before;
    p.left = 50, p.top = 60, p.right = 300, p.bottom = 400;
    plat::Archive out;
    SerializeFramePlacement(out, p);
    const std::vector<std::uint8_t> bytes = out.data();
    plat::Archive in(bytes.data(), bytes.size());
    EXPECT_EQ(frame->SerializeFrame(in), 1);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(frame->GetFramePlacement(), before);
}

namespace childframetest_local {

struct RecordingFlow : DataFlowHooks {
    int connected = 2;
    int missing = 0;
    std::vector<TrayFlowIcon> icons;
    int CountConnections(int* notConnected) override
    {
        *notConnected = missing;
        return connected;
    }
    void SetTrayIcon(TrayFlowIcon icon) override { icons.push_back(icon); }
};

class TrayFlowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsurePlatformApp();
        ResetDataFlowForTests();
        SetDataFlowHooksForTests(&flow);
    }
    void TearDown() override
    {
        SetDataFlowHooksForTests(nullptr);
        ResetDataFlowForTests();
    }
    RecordingFlow flow;
};

} // namespace childframetest_local

TEST_F(TrayFlowTest, TwoZerosAfterTheLoginSetTheIdleIconOnce)
{
    ShowDataFlow(1.0f);
    ShowDataFlow(0.0f);
    ShowDataFlow(0.0f);
    EXPECT_EQ(flow.icons, (std::vector<TrayFlowIcon>{TrayFlowIcon::TrayIconConnected, TrayFlowIcon::TrayIconIdle}));
}

TEST_F(TrayFlowTest, APositiveRateAnimatesInThreeSteps)
{
    for (int i = 0; i < 4; ++i) ShowDataFlow(0.5f);
    EXPECT_EQ(flow.icons, (std::vector<TrayFlowIcon>{TrayFlowIcon::TrayIconIdle, TrayFlowIcon::TrayIconFlow2, TrayFlowIcon::TrayIconConnected,
                                                     TrayFlowIcon::TrayIconIdle}));
}

TEST_F(TrayFlowTest, AFailureShowsDownOrPartialAndNoConnectionOffline)
{
    ShowDataFlow(-1.0f);
    flow.missing = 1;
    ShowDataFlow(-1.0f);
    flow.connected = 0;
    ShowDataFlow(-1.0f);
    ShowDataFlow(0.5f);
    EXPECT_EQ(flow.icons, (std::vector<TrayFlowIcon>{TrayFlowIcon::TrayIconDown, TrayFlowIcon::TrayIconPartial, TrayFlowIcon::TrayIconOffline,
                                                     TrayFlowIcon::TrayIconOffline}));
}

TEST(TrayFlowIcons, SixDistinctPictures)
{
    EnsurePlatformApp();
    const TrayFlowIcon all[] = {TrayFlowIcon::TrayIconIdle,    TrayFlowIcon::TrayIconFlow2, TrayFlowIcon::TrayIconConnected,
                                TrayFlowIcon::TrayIconPartial, TrayFlowIcon::TrayIconDown,  TrayFlowIcon::TrayIconOffline};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(GetTrayFlowIcon(all[i]).size(), (plat::Size{16, 16}));
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(GetTrayFlowIcon(all[i]).image().samePixels(GetTrayFlowIcon(all[j]).image())) << i << j;
    }
}

#include "frame/ChildFrameSplit.h"
#include "frame/ChildFrameSuperStock.h"

TEST_F(ChildFrameTest, ASplitPageFrameLeavesItsViewWhereThePagePutIt)
{
    auto* split = Open<CChildFrameSplit>("split", plat::Rect{0, 0, 600, 500});
    ASSERT_NE(split, nullptr);
    split->restore();
    plat::View* view = split->onCreateClient("CTestOtherView", nullptr);
    ASSERT_NE(view, nullptr);
    view->moveWindow(plat::Rect{10, 20, 210, 170});
    plat::App::processEvents(0);
    const plat::Rect before = view->windowRect();
    split->moveWindow(plat::Rect{0, 0, 800, 650});
    plat::App::processEvents(0);
    EXPECT_EQ(view->windowRect(), before);
    EXPECT_EQ(split->activeView(), view);
    std::vector<StockUserInfo*> codes;
    EXPECT_EQ(split->BuildPageCodes(&codes, 0, nullptr, nullptr), 0);
    EXPECT_EQ(split->send(kSplitFrameBlockedMessage, 0, 0), 0);
}

TEST_F(ChildFrameTest, OnlyTheSplitFramesAnswerTheSplitFrameTest)
{
    auto* split = Open<CChildFrameSplit>("split");
    auto* super = Open<CChildFrameSuperStock>("super");
    ASSERT_TRUE(split && super);
    EXPECT_EQ(split->IsSplitPageFrame(), 1);
    EXPECT_EQ(super->IsSplitPageFrame(), 1);
    EXPECT_EQ(frame->IsSplitPageFrame(), 0);
    RegisterChildFrameClasses();
    for (const char* name : {"CChildFrame", "CChildFrameSplit", "CChildFrameSuperStock"})
        EXPECT_TRUE(plat::ClassRegistry::contains<plat::MdiChild>(name)) << name;
}

#include "chart/right/WndPieChart.h"

TEST_F(ChildFrameTest, ThePieChartPanelIsEmpty)
{
    CWndPieChart panel;
    ASSERT_TRUE(panel.CreatePanel(*frame, plat::Rect{0, 0, 200, 150}, kRightTabOrderSize));
    EXPECT_EQ(panel.GetGrid(), nullptr);
    EXPECT_TRUE(panel.children().empty());
    panel.OnContextMenu(&panel, plat::Point{5, 5});
    panel.DestroyGrid();
    EXPECT_TRUE(panel.exists());
}

#include "platform/controls/Resources.h"

TEST_F(ChildFrameTest, LoadFrameTakesTheFirstLineOfItsStringAsTitle)
{
    EXPECT_EQ(CChildFrame::PreCreateWindow(plat::WS_OVERLAPPEDWINDOW | plat::WS_BORDER) &
                  (plat::WS_THICKFRAME | plat::WS_BORDER | plat::WS_MAXIMIZE),
              plat::WS_MAXIMIZE);
    plat::resources::addString(59001, "页面标题\n其余");
    auto made = std::make_unique<CChildFrame>();
    ASSERT_TRUE(made->LoadFrame(59001, plat::WS_OVERLAPPEDWINDOW | plat::WS_VISIBLE, main));
    EXPECT_EQ(made->text(), "页面标题");
    made->destroy();
}
