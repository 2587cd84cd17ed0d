// The composite stock page: its three columns by view kind and the settings, where it is made
// at all, and the left list the centre pages through.
#include "view/ViewCutPage.h"

#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"
#include "frame/FrameTestSupport.h"
#include "common/blocks/BlockFiles.h"
#include "view/core/PageWorkTestSupport.h"
#include "view/pages/GridTableTreeDisplay.h"
#include "view/KtSplitViewBase.h"
#include "view/ViewRight.h"
#include "chart/CutRMainManager.h"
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

class Composite : public pagework::PageWorkTest {
protected:
    void SetUp() override
    {
        PageWorkTest::SetUp();
        frame = Open("composite", plat::Rect{0, 0, 1200, 800});
        ASSERT_NE(frame, nullptr);
        unit = std::make_unique<CKtSplitViewBase>();
        ASSERT_TRUE(unit->createView(*frame, plat::Rect{0, 0, 1000, 600}, plat::AFX_IDW_PANE_FIRST, nullptr));
    }
    void TearDown() override
    {
        unit.reset();
        PageWorkTest::TearDown();
    }
    void Settings(const char* left, const char* right)
    {
        const std::string file = GetUserDataPath(kFolderSetting) + "UserSeting/UserSeting.ini";
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        if (left) IniWriteString("综合界面", "左侧报价", left, file);
        if (right) IniWriteString("综合界面", "右小图", right, file);
    }
    // The user's own category with one block "我的" of 600015 and 600000.
    bool WriteUsersBlock()
    {
        std::filesystem::create_directories(dir / "Block");
        frametest::WriteFile(dir / "Block" / "UsrDefblock.def", "[自定义板块]\n我的=\n");
        if (!ReplaceBlockStocks("我的", {Stock("600015"), Stock("600000")})) return false;
        frametest::WriteFile(dir / "Setting" / "ReportTab.ini", "[自选]\n设置=82;300;8202;自选;40\n我的=82;300;8202;自选\n");
        return true;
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
    static std::vector<int> Columns(CViewCutPage& page)
    {
        ST_SplitterWnd* s = page.Split().Get();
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
    ASSERT_NE(page->Split().Get(), nullptr);
    EXPECT_EQ(Columns(*page), (std::vector<int>{0, 745, 255}));
    EXPECT_NE(dynamic_cast<CGridTableTreeDisplay*>(page->Composite().Left()), nullptr);
    EXPECT_NE(dynamic_cast<CViewQuote*>(page->Composite().Center()), nullptr);
    EXPECT_NE(dynamic_cast<CViewRight*>(page->Composite().Right()), nullptr);
    // The links between the three views.
    EXPECT_EQ(page->Composite().Center()->Composite().OwnerRight(), page->Composite().Right());
    EXPECT_EQ(page->Composite().Center()->Composite().Left(), page->Composite().Left());
    EXPECT_EQ(page->Split().Get()->pane(0, 1), page->Composite().Center());
    // The centre shows the page's record.
    EXPECT_EQ(page->Composite().Center()->GetCurrentCode()->first, 96);
    EXPECT_EQ(page->Composite().Center()->GetViewKind(), kViewKindStockTrend);
    // Built once.
    ST_SplitterWnd* splitter = page->Split().Get();
    page->onInitialUpdate();
    EXPECT_EQ(page->Split().Get(), splitter);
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
    EXPECT_EQ(outside->Split().Get(), nullptr);
    EXPECT_EQ(outside->Composite().Center(), nullptr);
    auto table = Build(kViewKindTable);
    EXPECT_EQ(table->Split().Get(), nullptr);
}

TEST_F(Composite, TheCentrePagesThroughTheLeftListAsItWasBuilt)
{
    StockUserInfo a, b;
    a.key = CodeInfo(0x1101, "600000");
    b.key = CodeInfo(0x1101, "600001");
    codes = {&a, &b};
    auto page = Build(kViewKindStockTrend);
    ASSERT_NE(page->Composite().Center(), nullptr);
    EXPECT_EQ(*page->Composite().Center()->GetCodeList(), codes);
    EXPECT_EQ(*page->GetCodeList(), codes);
    // Later changes of the left list do not reach the centre.
    static_cast<CGridTableTreeDisplay*>(page->Composite().Left())->m_ayStockList.clear();
    EXPECT_EQ(page->Composite().Center()->GetCodeList()->size(), 2u);
}

TEST_F(Composite, TheCompositeFollowsItsPagesSize)
{
    auto page = Build(kViewKindStockTrend);
    ASSERT_NE(page->Split().Get(), nullptr);
    page->moveWindow(plat::Rect{0, 0, 800, 500}, false);
    EXPECT_EQ(page->Split().Get()->clientRect().width(), 800);
    EXPECT_EQ(page->Split().Get()->clientRect().height(), 500);
}

// A unit too narrow for the chart beside the side views gives the chart the room, the right
// panel first; the views come back as it widens, and one the user hid stays hidden.
TEST_F(Composite, TheSideViewsGiveWayToTheChartInANarrowUnitAndComeBack)
{
    auto page = Build(kViewKindStockTech);
    ASSERT_NE(page->Split().Get(), nullptr);
    const auto widthOf = [&](int w) {
        page->moveWindow(plat::Rect{0, 0, w, 600}, false);
        return Columns(*page);
    };
    EXPECT_EQ(widthOf(600), (std::vector<int>{0, 600, 0}));
    EXPECT_EQ(widthOf(700), (std::vector<int>{250, 450, 0}));
    EXPECT_EQ(widthOf(1000), (std::vector<int>{250, 495, 255}));
    SetRightPaneShown(page.get(), false);
    EXPECT_EQ(Columns(*page), (std::vector<int>{250, 750, 0}));
    EXPECT_EQ(widthOf(600), (std::vector<int>{0, 600, 0}));
    EXPECT_EQ(widthOf(1000), (std::vector<int>{250, 750, 0}));
    // Shown again in a narrow unit, the panel waits for the width.
    EXPECT_EQ(widthOf(700), (std::vector<int>{250, 450, 0}));
    SetRightPaneShown(page.get(), true);
    EXPECT_EQ(Columns(*page), (std::vector<int>{250, 450, 0}));
    EXPECT_EQ(widthOf(1000), (std::vector<int>{250, 495, 255}));
}


// Built as a page file opens it, the composite's side views are filled from the start: the list
// with the blocks of the user's own category and their instruments, the panel with the page's
// instrument, and the three views know each other.
TEST_F(Composite, TheSideViewsShowTheUsersListAndThePagesInstrument)
{
    ASSERT_TRUE(WriteUsersBlock());
    for (int kind : {kViewKindStockTech, kViewKindStockTrend}) {
        SCOPED_TRACE(kind);
        auto page = Build(kind);
        auto* tree = dynamic_cast<CGridTableTreeDisplay*>(page->Composite().Left());
        auto* right = dynamic_cast<CViewRight*>(page->Composite().Right());
        CViewCutPage* centre = page->Composite().Center();
        ASSERT_TRUE(tree && right && centre);
        const plat::TreeItem block = tree->m_wndTree.getRootItem();
        ASSERT_NE(block, plat::TreeItem{});
        EXPECT_EQ(tree->m_wndTree.getItemText(block), "我的");
        std::vector<std::string> rows;
        for (plat::TreeItem r = tree->m_wndTree.getChildItem(block); r; r = tree->m_wndTree.getNextSiblingItem(r))
            rows.push_back(tree->m_wndTree.GetRecord(r)->m_StockInfo.key.codeText());
        EXPECT_EQ(rows, (std::vector<std::string>{"600015", "600000"}));
        // The centre pages through the list's instruments.
        ASSERT_NE(centre->GetCodeList(), nullptr);
        EXPECT_EQ(centre->GetCodeList()->size(), 2u);
        EXPECT_EQ(tree->Composite().OwnerCenter(), centre);
        EXPECT_EQ(tree->Columns().GetLinkedCenterPage(), centre);
        EXPECT_EQ(tree->Columns().GetRightChartPage(), right);
        CCutRMainManager* panel = right->GetPanelManager();
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->GetStock(), nullptr);
        EXPECT_EQ(panel->GetStock()->key.codeText(), "600000");
        EXPECT_EQ(right->GetCurrentPane(), panel);
        // Made for the page's kind and market: the chart's arrival switches nothing (a switch
        // sends the panel's own round, which outdates the chart's), and the chart's round
        // carries the panel's requests.
        EXPECT_TRUE(panel->IsPaneOfViewKind(kind, 0x1101));
        std::vector<std::uint8_t*> buffers;
        std::vector<std::uint16_t> lengths;
        centre->CollectLinkedRequests(1, &buffers, &lengths);
        EXPECT_FALSE(buffers.empty());
    }
}

// The list's quote requests travel in the chart's round, with its serial: a round of the list's
// own, sent after the chart's, took the chart's place and the chart got no bars (or the chart's
// took the list's, whose rows stayed without prices).
TEST_F(Composite, TheChartsRoundCarriesTheLeftListsQuoteRequests)
{
    ASSERT_TRUE(WriteUsersBlock());
    for (int kind : {kViewKindStockTech, kViewKindStockTrend}) {
        SCOPED_TRACE(kind);
        auto page = Build(kind);
        CViewCutPage* centre = page->Composite().Center();
        ASSERT_NE(centre, nullptr);
        // Two rounds in a row: each carries the list once, with its own serial.
        for (std::uint8_t serial : {std::uint8_t(7), std::uint8_t(8)}) {
            std::vector<std::uint8_t*> buffers;
            std::vector<std::uint16_t> lengths;
            centre->CollectLinkedRequests(serial, &buffers, &lengths);
            ASSERT_EQ(buffers.size(), lengths.size());
            std::vector<std::string> quoted;
            for (std::size_t i = 0; i < buffers.size(); ++i) {
                const std::uint8_t* p = buffers[i];
                if (lengths[i] != treepage::kQuoteRequestSize || (p[0] | (p[1] << 8)) != treepage::kQuoteRequest)
                    continue;
                EXPECT_EQ(p[2], serial);
                quoted.push_back(CodeInfo::fromBytes(p + 8).codeText());
            }
            EXPECT_EQ(quoted, (std::vector<std::string>{"600015", "600000"})) << int(serial);
        }
        // The outer page, whose own round is outdated by the chart's, does not carry it again.
        std::vector<std::uint8_t*> buffers;
        std::vector<std::uint16_t> lengths;
        page->CollectLinkedRequests(9, &buffers, &lengths);
        EXPECT_TRUE(buffers.empty());
    }
}

// A code the composite takes (a typed one) reaches the chart in the middle: it shows the page's
// new record, not again its own.
TEST_F(Composite, TheCompositesNewRecordReachesTheChartInTheMiddle)
{
    for (int kind : {kViewKindStockTech, kViewKindStockTrend}) {
        SCOPED_TRACE(kind);
        auto page = Build(kind);
        ASSERT_NE(page->Composite().Center(), nullptr);
        formula::FormulaParamInfo record = *page->GetCurrentCode();
        std::memcpy(record.code, "600015", 6);
        page->SetCurrentCode(&record);
        EXPECT_EQ(page->ChartSwitch().ApplyCodeRecord(page.get()), 1);
        const StockUserInfo* shown = page->Composite().Center()->GetCurrentStock(0);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->key.codeText(), "600015");
        EXPECT_EQ(page->Composite().Center()->GetViewKind(), kind);
    }
}
