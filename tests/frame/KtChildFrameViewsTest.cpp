// What the frame reports of its views: the active view behind a browser and a side panel, the
// focus history, the fallback instruments of a code request, and the splitter's layout.
#include "frame/KtChildFrame.h"

#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "frame/KtSplitterWnd.h"
#include "frame/FrameTestSupport.h"
#include "info/web/KtHtmlView.h"
#include "info/ViewInfo.h"
#include "view/ViewCutPage.h"
#include "frame/ChildFrameProbe.h"

#include <gtest/gtest.h>

namespace ktchildframeviewstest_local {

using namespace frametest;

class RecordingPage : public CViewCutPage {
public:
    ~RecordingPage() override { destroy(); }
    int OnCodeSelected(int key, const StockUserInfo* record, int flag, int extra) override
    {
        selected.push_back(record);
        return 1;
    }
    std::vector<const StockUserInfo*> selected;
};

class QuotePanel : public RecordingPage {
public:
    unsigned PageTraits() const override { return kTraitSidePanel; }
};

class FrameViewsTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        frame = Open("views", plat::Rect{0, 0, 900, 700});
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override
    {
        for (int market : tables) RemoveBourse(market);
        FrameTest::TearDown();
    }
    void AddStock(std::uint16_t tableWord, std::uint16_t market, const char* code)
    {
        CKtBourseInfo* b = FindOrCreateBourse(tableWord);
        const int n = b->GetStockCount();
        ASSERT_TRUE(n == 0 ? b->PrepareStockArray(1) : b->GrowStockArray(n + 1));
        b->GetStockAt(n)->key = CodeInfo(market, code);
        b->AddStockKeys(code, code, "", n);
        tables.push_back(tableWord);
    }
    CKtChildFrame* frame = nullptr;
    std::vector<int> tables;
};

} // namespace ktchildframeviewstest_local
using namespace ktchildframeviewstest_local;

TEST_F(FrameViewsTest, ABrowserInsideAnInfoPageReportsTheInfoPage)
{
    CViewInfo info;
    ASSERT_TRUE(info.createChild(*frame, plat::Rect{0, 0, 300, 300}, 1, plat::WS_CHILD | plat::WS_VISIBLE));
    CKtHtmlView browser;
    ASSERT_TRUE(browser.createView(info, plat::Rect{0, 0, 200, 200}, 2, nullptr));
    frame->setActiveView(&browser, false);
    EXPECT_EQ(frame->GetActiveViewEx(), &info);
    EXPECT_EQ(frame->GetActivePage(), &info);  // the info view is a page of the frame
    frame->setActiveView(nullptr, false);
}

TEST_F(FrameViewsTest, TheQuotePanelCountsOnlyWithStateTwo)
{
    RecordingPage page;
    QuotePanel panel;
    ASSERT_TRUE(page.createView(*frame, plat::Rect{0, 0, 300, 300}, plat::AFX_IDW_PANE_FIRST, nullptr));
    ASSERT_TRUE(panel.createView(*frame, plat::Rect{300, 0, 400, 300}, plat::AFX_IDW_PANE_FIRST + 1, nullptr));
    frame->SetMainView(&page, false);
    frame->setActiveView(&panel, false);
    EXPECT_EQ(frame->GetActiveViewEx(), &page);
    panel.SetViewState(2);
    EXPECT_EQ(frame->GetActiveViewEx(), &panel);
    EXPECT_EQ(frame->GetActivePage(), &panel);
    frame->setActiveView(nullptr, false);
}

TEST_F(FrameViewsTest, TheSameFocusViewTwiceAddsNoHistory)
{
    RecordingPage a, b;
    ASSERT_TRUE(a.createView(*frame, plat::Rect{0, 0, 300, 300}, plat::AFX_IDW_PANE_FIRST, nullptr));
    ASSERT_TRUE(b.createView(*frame, plat::Rect{300, 0, 600, 300}, plat::AFX_IDW_PANE_FIRST + 1, nullptr));
    frame->SetFocusView(&a);
    frame->SetFocusView(&a);
    EXPECT_EQ(ChildFrameProbe::GetFocusHistorySize(*frame), 0);
    EXPECT_EQ(frame->GetFocusView(), &a);
    EXPECT_EQ(frame->activeView(), &a);
    frame->SetFocusView(&b);
    frame->SetFocusView(&a);
    EXPECT_EQ(ChildFrameProbe::GetFocusHistorySize(*frame), 2);
    EXPECT_EQ(ChildFrameProbe::GetFocusHistory(*frame, 0), &b);
    EXPECT_EQ(ChildFrameProbe::GetFocusHistory(*frame, 1), &a);
    EXPECT_EQ(ChildFrameProbe::GetFocusHistory(*frame, 2), nullptr);  // n = the count
    EXPECT_EQ(ChildFrameProbe::GetFocusHistory(*frame, -1), nullptr);
    // A view that is not the frame's is refused.
    RecordingPage outside;
    ASSERT_TRUE(outside.createView(main, plat::Rect{0, 0, 10, 10}, 5, nullptr));
    EXPECT_FALSE(frame->ActivateView(&outside, false));
    frame->setActiveView(nullptr, false);
}

// A frame behind the active one (its page re-made after a key opened another page) keeps the
// view it is given for when it comes up again: the keys stay with the page in sight.
TEST_F(FrameViewsTest, AFrameBehindTheActiveOneLeavesTheKeysWithThePageInSight)
{
    main.show(plat::SW_SHOW);
    RecordingPage chart;
    ASSERT_TRUE(chart.createView(*frame, plat::Rect{0, 0, 300, 300}, plat::AFX_IDW_PANE_FIRST, nullptr));
    CKtChildFrame* info = Open("info", plat::Rect{0, 0, 900, 700});
    ASSERT_NE(info, nullptr);
    RecordingPage shown;
    ASSERT_TRUE(shown.createView(*info, plat::Rect{0, 0, 300, 300}, plat::AFX_IDW_PANE_FIRST, nullptr));
    const struct {
        const char* what;
        CKtChildFrame* active;
        plat::Window* keys;  // where the keys are once the chart's frame gave its page the focus
    } cases[] = {
        {"behind the info page", info, &shown},
        {"itself active", frame, &chart},
    };
    for (const auto& c : cases) {
        main.mdiActivate(info);
        info->SetFocusView(&shown);
        main.mdiActivate(c.active);
        frame->SetFocusView(nullptr);
        frame->SetFocusView(&chart);
        EXPECT_EQ(frame->GetFocusView(), &chart) << c.what;
        EXPECT_EQ(plat::Window::focus(), c.keys->id()) << c.what;
    }
    frame->SetFocusView(nullptr);
    info->SetFocusView(nullptr);
}

TEST_F(FrameViewsTest, ACodeRequestFallsBackOn000001Then0001Then1A0001)
{
    RecordingPage page;
    ASSERT_TRUE(page.createView(*frame, plat::Rect{0, 0, 300, 300}, plat::AFX_IDW_PANE_FIRST, nullptr));
    frame->setActiveView(&page, false);
    const int command = 29000;
    AddStock(0x3100, 0x3101, "1A0001");
    ASSERT_TRUE(frame->DoCodeRequest(&command, nullptr, "", nullptr));
    ASSERT_EQ(page.selected.size(), 1u);
    ASSERT_NE(page.selected[0], nullptr);
    EXPECT_EQ(page.selected[0]->key.codeText(), "1A0001");
    AddStock(0x2100, 0x2101, "0001");
    ASSERT_TRUE(frame->DoCodeRequest(&command, nullptr, "", nullptr));
    EXPECT_EQ(page.selected.back()->key.codeText(), "0001");
    AddStock(0x1100, 0x1101, "000001");
    ASSERT_TRUE(frame->DoCodeRequest(&command, nullptr, "", nullptr));
    EXPECT_EQ(page.selected.back()->key.codeText(), "000001");
    const formula::FormulaParamInfo* record = page.GetCurrentCode();
    EXPECT_EQ(CodeInfo(record->market, std::string_view(record->code, 6)), CodeInfo(0x1101, "000001"));
    EXPECT_FALSE(frame->DoCodeRequest(nullptr, nullptr, "", nullptr));
    frame->setActiveView(nullptr, false);
}

TEST_F(FrameViewsTest, TheSplitterLayoutAndItsSecondColumn)
{
    auto split = std::make_unique<CKtSplitterWnd>();
    ASSERT_TRUE(split->CreateStatic(frame, 2, 2));
    CKtSplitterWnd* s = split.get();
    frame->SetSplitter(std::move(split));
    frame->RecalcSplitLayout();
    const plat::Rect client = frame->clientRect();
    EXPECT_EQ(s->idealRowSize(0), client.height() / 2);
    EXPECT_EQ(s->idealRowSize(1), client.height() / 2);
    EXPECT_EQ(s->idealColumnSize(0), client.width() - 200);
    EXPECT_EQ(s->idealColumnSize(1), 200);
    int current = 0, minimum = 0;
    ASSERT_TRUE(s->getColumnInfo(0, &current, &minimum));
    EXPECT_EQ(minimum, 300);

    auto two = std::make_unique<CKtSplitterWnd>();
    ASSERT_TRUE(two->CreateStatic(frame, 1, 2));
    s = two.get();
    frame->SetSplitter(std::move(two));
    s->setColumnInfo(1, 0, 100);
    EXPECT_EQ(frame->ToggleSplitSide(1, 0), 0);
    EXPECT_EQ(s->idealColumnSize(1), 200);
    EXPECT_EQ(ChildFrameProbe::GetSplitSide(*frame), 1);
    EXPECT_EQ(frame->ToggleSplitSide(0, 0), 0);
    EXPECT_EQ(s->idealColumnSize(1), 0);
    EXPECT_EQ(s->idealColumnSize(0), s->clientRect().width());
    EXPECT_EQ(frame->ToggleSplitSide(2, 0), 0);  // applies "hidden" again: nothing changes
    EXPECT_EQ(s->idealColumnSize(1), 0);
}
