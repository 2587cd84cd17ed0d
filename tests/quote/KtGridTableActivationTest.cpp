// The quote grid's row activation: keys, the parent's key offer, the chart preference and the
// linked table's block.
#include "tests/quote/GridTableTestSupport.h"

#include "frame/KtSplitterWnd.h"
#include "platform/ui/Messages.h"
#include "view/TableBaseWnd.h"

#include <fstream>
#include <utility>
#include <vector>

namespace kt_grid_table_activation_local {

using gridtabletest::PageFrameFixture;
using gridtabletest::TestGridTable;

// Records the double clicks the keys send and the rows it would open.
class ActivationGrid : public TestGridTable {
public:
    std::vector<std::uint32_t> doubleClicks;
    StockUserInfo* focus = nullptr;
    StockUserInfo* GetFocusRowData() override { return focus; }
    plat::Window* GetOwnerView() override { return nullptr; }
    void OnLButtonDblClk(std::uint32_t flags, int x, int y) override { doubleClicks.push_back(flags); }
};

// A splitter that answers the key offer as told.
class OfferingSplitter : public CKtSplitterWnd {
public:
    plat::LParam answer = 0;
    std::uint32_t replaceWith = 0;
    int offers = 0;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == OstParentMessage()) {
            ++offers;
            auto* record = reinterpret_cast<plat::Msg*>(l);
            if (replaceWith) record->wParam = replaceWith;
            return answer;
        }
        return CKtSplitterWnd::onMessage(msg, w, l);
    }
};

// A splitter that deletes the grid when the grid offers it a key.
class DeletingSplitter : public CKtSplitterWnd {
public:
    std::unique_ptr<ActivationGrid> grid;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == OstParentMessage()) grid.reset();
        return CKtSplitterWnd::onMessage(msg, w, l);
    }
};

class KtGridTableActivationTest : public PageFrameFixture {
protected:
    void SetUp() override
    {
        PageFrameFixture::SetUp();
        table.Create(plat::Rect{0, 0, 300, 200}, &host, 1003);
        table.layout = {quotecol::kName, quotecol::kCode, quotecol::kPrice};
        table.Setup();
        table.focus = Share(1);
    }
    void TearDown() override
    {
        table.destroy();
        PageFrameFixture::TearDown();
    }
    ActivationGrid table;
};

TEST_F(KtGridTableActivationTest, EnterAndF5AreDoubleClicksFromTheKeyboard)
{
    table.OnKeyDown(plat::VK_RETURN, 1, 0);
    table.OnKeyDown(plat::VK_F5, 1, 0);
    EXPECT_EQ(table.doubleClicks, (std::vector<std::uint32_t>{13, 13}));
}

TEST_F(KtGridTableActivationTest, MinusSwitchesAutomaticPagingOnAndOff)
{
    ASSERT_EQ(table.autoScrollCode, -1);
    table.OnKeyDown(plat::VK_OEM_MINUS, 1, 0);
    EXPECT_EQ(table.autoScrollCode, 3);
    table.OnKeyDown(plat::VK_SUBTRACT, 1, 0);
    EXPECT_EQ(table.autoScrollCode, -1);
}

TEST_F(KtGridTableActivationTest, F10AndF12GoToTheCurrentChildFrame)
{
    table.OnSysKeyDown(plat::VK_F10, 1, 0);
    table.OnKeyDown(plat::VK_F12, 1, 0);
    table.OnKeyDown(plat::VK_F10, 1, 0);  // the grid control's route of the system key
    EXPECT_EQ(workspace.fake.commands, (std::vector<std::pair<std::uint32_t, bool>>{{30014, false}, {28912, false}, {30014, false}}));
}

TEST_F(KtGridTableActivationTest, AParentSplitterMayTakeOrReplaceTheKey)
{
    OfferingSplitter splitter;
    ASSERT_TRUE(splitter.Create(&host, 1, 1, plat::WS_CHILD | plat::WS_VISIBLE, 1100));
    ActivationGrid inner;
    inner.Create(plat::Rect{0, 0, 200, 100}, &splitter, 1101);
    splitter.answer = 1;
    inner.OnKeyDown(plat::VK_RETURN, 1, 0);
    EXPECT_TRUE(inner.doubleClicks.empty());
    splitter.answer = 0;
    splitter.replaceWith = plat::VK_F5;
    inner.OnKeyDown('A', 1, 0);
    EXPECT_EQ(inner.doubleClicks, (std::vector<std::uint32_t>{13}));
    EXPECT_EQ(splitter.offers, 2);
    inner.destroy();
    splitter.destroy();
}

// The grid is gone when the key comes back from its splitter: nothing more is done with it (the
// terminal crashed when Esc brought an earlier report back; the frame's back command that
// deletes the grid is in the frame's tests).
TEST_F(KtGridTableActivationTest, AKeyThatDeletesTheGridEndsThere)
{
    DeletingSplitter splitter;
    ASSERT_TRUE(splitter.Create(&host, 1, 1, plat::WS_CHILD | plat::WS_VISIBLE, 1100));
    splitter.grid = std::make_unique<ActivationGrid>();
    ASSERT_TRUE(splitter.grid->Create(plat::Rect{0, 0, 200, 100}, &splitter, 1101));
    splitter.grid->OnKeyDown(plat::VK_RETURN, 1, 0);
    EXPECT_EQ(splitter.grid, nullptr);
    splitter.destroy();
}

TEST_F(KtGridTableActivationTest, TheChartPreferencePostsTheTechnicalChart)
{
    {
        std::ofstream out(box.dir() + "Setting/FilterMenu.cfg");
        out << "[选项]\n是否优先打开技术分析图=1\n";
    }
    EXPECT_TRUE(table.OpenRowStock(0));
    EXPECT_EQ(workspace.fake.commands, (std::vector<std::pair<std::uint32_t, bool>>{{30012, true}}));  // posted, not sent
    table.focus = nullptr;
    EXPECT_FALSE(table.OpenRowStock(0));
}

TEST_F(KtGridTableActivationTest, ALinkedTableShowsTheRowsBlock)
{
    CTableBaseWnd linked;
    table.linkedTable = &linked;
    EXPECT_TRUE(table.OpenFocusedBlock(false));
    const RequestInfo* shown = linked.GetGridRequestInfo();
    EXPECT_EQ(shown->first, 272);
    EXPECT_EQ(RequestClassBits(*shown), 0x200u);
    EXPECT_EQ(shown->GetName(), LinkedBlockName(Share(1)->name));
    // Already shown: the timer call leaves it, a double click shows it again.
    EXPECT_FALSE(table.OpenFocusedBlock(true));
    EXPECT_TRUE(table.OpenFocusedBlock(false));
    table.focus = Share(2);
    EXPECT_TRUE(table.OpenFocusedBlock(true));
    table.linkedTable = nullptr;
    EXPECT_FALSE(table.OpenFocusedBlock(false));  // no block page either
}

TEST(LinkedBlockNameTest, TheFirstEightBytesCutAtACharacter)
{
    EXPECT_EQ(LinkedBlockName("股票12"), "股票12");
    EXPECT_EQ(LinkedBlockName("中国石油化工"), "中国石油");
    EXPECT_EQ(LinkedBlockName("A中国石油化"), "A中国石");  // 7 bytes: the next character would pass 8
    EXPECT_EQ(LinkedBlockName("ABCDEFGHIJ"), "ABCDEFGH");
}

} // namespace kt_grid_table_activation_local
