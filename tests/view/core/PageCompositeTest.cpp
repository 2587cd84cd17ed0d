// The composite stock page: its three columns by view kind and the settings, where it is made
// at all, and the left list the centre pages through.
#include "view/ViewCutPage.h"

#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"
#include "frame/FrameTestSupport.h"
#include "quote/tree/GridTableTreeDisplay.h"
#include "view/KtSplitViewBase.h"
#include "view/ViewRight.h"
#include "view/core/ST_SplitterWnd.h"
#include "view/views/ViewQuote.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace pagecompositetest_local {

using namespace frametest;

// A page whose left list holds two instruments from the start.
class ListPage : public CViewCutPage {
public:
    ~ListPage() override { destroy(); }
    std::unique_ptr<CGridTableTreeDisplay> MakeCompositeList() override
    {
        auto tree = std::make_unique<CGridTableTreeDisplay>();
        tree->m_ayStockList = codes;
        return tree;
    }
    std::vector<StockUserInfo*> codes;
};

class Composite : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        frame = Open("composite", plat::Rect{0, 0, 1200, 800});
        ASSERT_NE(frame, nullptr);
        unit = std::make_unique<CKtSplitViewBase>();
        ASSERT_TRUE(unit->createView(*frame, plat::Rect{0, 0, 1000, 600}, plat::AFX_IDW_PANE_FIRST, nullptr));
    }
    void TearDown() override
    {
        unit.reset();
        FrameTest::TearDown();
    }
    void Settings(const char* left, const char* right)
    {
        const std::string file = GetUserDataPath(kFolderSetting) + "UserSeting/UserSeting.ini";
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        if (left) IniWriteString("综合界面", "左侧报价", left, file);
        if (right) IniWriteString("综合界面", "右小图", right, file);
    }
    std::unique_ptr<ListPage> Build(int viewKind, plat::Window* parent = nullptr)
    {
        auto page = std::make_unique<ListPage>();
        page->codes = codes;
        EXPECT_TRUE(page->createView(parent ? *parent : *unit, plat::Rect{0, 0, 1000, 600}, 1, nullptr));
        formula::FormulaParamInfo code;
        code.first = viewKind == kViewKindStockTrend ? 96 : 105;
        code.market = 0x1101;
        std::memcpy(code.code, "600000", 6);
        page->SetCurrentCode(&code);
        page->SetViewKind(viewKind);
        page->onInitialUpdate();
        return page;
    }
    static std::vector<int> Columns(const CViewCutPage& page)
    {
        ST_SplitterWnd* s = page.GetSplitter();
        if (!s) return {};
        return {s->idealColumnSize(0), s->idealColumnSize(1), s->idealColumnSize(2)};
    }
    CKtChildFrame* frame = nullptr;
    std::unique_ptr<CKtSplitViewBase> unit;
    std::vector<StockUserInfo*> codes;
};

} // namespace pagecompositetest_local
using namespace pagecompositetest_local;

TEST_F(Composite, IntradayCompositeTakesTheWidthsOfTheSettings)
{
    Settings("0", nullptr);
    auto page = Build(kViewKindStockTrend);
    ASSERT_NE(page->GetSplitter(), nullptr);
    EXPECT_EQ(Columns(*page), (std::vector<int>{0, 745, 255}));
    EXPECT_NE(dynamic_cast<CGridTableTreeDisplay*>(page->GetLeftView()), nullptr);
    EXPECT_NE(dynamic_cast<CViewQuote*>(page->GetCenterView()), nullptr);
    EXPECT_NE(dynamic_cast<CViewRight*>(page->GetRightView()), nullptr);
    // The links between the three views.
    EXPECT_EQ(page->GetCenterView()->GetOwnerRight(), page->GetRightView());
    EXPECT_EQ(page->GetCenterView()->GetLeftView(), page->GetLeftView());
    EXPECT_EQ(page->GetSplitter()->pane(0, 1), page->GetCenterView());
    // The centre shows the page's record.
    EXPECT_EQ(page->GetCenterView()->GetCurrentCode()->first, 96);
    EXPECT_EQ(page->GetCenterView()->GetViewKind(), kViewKindStockTrend);
    // Built once.
    ST_SplitterWnd* splitter = page->GetSplitter();
    page->onInitialUpdate();
    EXPECT_EQ(page->GetSplitter(), splitter);
}

TEST_F(Composite, BothSidesOffGiveTheCentreTheWholeWidth)
{
    Settings("0", "0");
    auto page = Build(kViewKindStockTrend);
    EXPECT_EQ(Columns(*page), (std::vector<int>{0, 1000, 0}));
}

TEST_F(Composite, TheKLineCompositeIgnoresTheSettings)
{
    Settings("0", "0");
    auto page = Build(kViewKindStockTech);
    EXPECT_EQ(Columns(*page), (std::vector<int>{250, 495, 255}));
}

TEST_F(Composite, OnlyAChartPageInsideASplitUnitBecomesAComposite)
{
    auto outside = Build(kViewKindStockTrend, frame);
    EXPECT_EQ(outside->GetSplitter(), nullptr);
    EXPECT_EQ(outside->GetCenterView(), nullptr);
    auto table = Build(kViewKindTable);
    EXPECT_EQ(table->GetSplitter(), nullptr);
}

TEST_F(Composite, TheCentrePagesThroughTheLeftListAsItWasBuilt)
{
    StockUserInfo a, b;
    a.key = CodeInfo(0x1101, "600000");
    b.key = CodeInfo(0x1101, "600001");
    codes = {&a, &b};
    auto page = Build(kViewKindStockTrend);
    ASSERT_NE(page->GetCenterView(), nullptr);
    EXPECT_EQ(*page->GetCenterView()->GetCodeList(), codes);
    EXPECT_EQ(*page->GetCodeList(), codes);
    // Later changes of the left list do not reach the centre.
    static_cast<CGridTableTreeDisplay*>(page->GetLeftView())->m_ayStockList.clear();
    EXPECT_EQ(page->GetCenterView()->GetCodeList()->size(), 2u);
}

TEST_F(Composite, TheCompositeFollowsItsPagesSize)
{
    auto page = Build(kViewKindStockTrend);
    ASSERT_NE(page->GetSplitter(), nullptr);
    page->moveWindow(plat::Rect{0, 0, 800, 500}, false);
    EXPECT_EQ(page->GetSplitter()->clientRect().width(), 800);
    EXPECT_EQ(page->GetSplitter()->clientRect().height(), 500);
}

// A unit too narrow for the chart beside the side views gives the chart the room, the right
// panel first; the views come back as it widens, and one the user hid stays hidden.
TEST_F(Composite, TheSideViewsGiveWayToTheChartInANarrowUnitAndComeBack)
{
    auto page = Build(kViewKindStockTech);
    ASSERT_NE(page->GetSplitter(), nullptr);
    const auto widthOf = [&](int w) {
        page->moveWindow(plat::Rect{0, 0, w, 600}, false);
        return Columns(*page);
    };
    EXPECT_EQ(widthOf(600), (std::vector<int>{0, 600, 0}));
    EXPECT_EQ(widthOf(700), (std::vector<int>{250, 450, 0}));
    EXPECT_EQ(widthOf(1000), (std::vector<int>{250, 495, 255}));
    CViewCutPage::SetRightPaneShown(page.get(), false);
    EXPECT_EQ(Columns(*page), (std::vector<int>{250, 750, 0}));
    EXPECT_EQ(widthOf(600), (std::vector<int>{0, 600, 0}));
    EXPECT_EQ(widthOf(1000), (std::vector<int>{250, 750, 0}));
    // Shown again in a narrow unit, the panel waits for the width.
    EXPECT_EQ(widthOf(700), (std::vector<int>{250, 450, 0}));
    CViewCutPage::SetRightPaneShown(page.get(), true);
    EXPECT_EQ(Columns(*page), (std::vector<int>{250, 450, 0}));
    EXPECT_EQ(widthOf(1000), (std::vector<int>{250, 495, 255}));
}

