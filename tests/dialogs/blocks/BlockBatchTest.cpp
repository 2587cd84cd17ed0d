// Batch add to block: the rows a page has in view, the ticks that enable the add, and the add
// that goes through the chosen block's append while the add-to-block dialog appends nothing.
#include "dialogs/blocks/BlockBatch.h"

#include "dialogs/blocks/DlgAddBlock.h"
#include "quote/KtGridTable.h"
#include "tests/dialogs/blocks/BlockTestSupport.h"

#include <gtest/gtest.h>

namespace batch_test {

using blocktest::BlockDialogTest;

// A quote table whose rows 10 to 19 are in view.
class ViewGrid : public CKtGridTable {
public:
    int CollectStocks(std::vector<StockUserInfo*>* out, std::uint8_t kind) override
    {
        kinds.push_back(kind);
        if (kind == 2)
            for (int i = 10; i < 20; ++i) out->push_back(FindStockByCodeText("6000" + std::to_string(i), 0x1101, kFindByCode, false));
        return out ? int(out->size()) : 0;
    }
    std::vector<int> kinds;
};

class TablePage : public blocktest::StockPage {
public:
    CKtGridTable* GetGridTable() override { return grid; }
    CKtGridTable* grid = nullptr;
};

class BlockBatchTest : public BlockDialogTest {
protected:
    void SetUp() override
    {
        BlockDialogTest::SetUp();
        WriteDefs("[自定义板块]\nA=\n", "");
        WriteBlock("A", {11});
        tablePage = std::make_unique<TablePage>();
        tablePage->grid = &grid;
        ASSERT_TRUE(tablePage->createView(*frame, plat::Rect{0, 0, 600, 400}, plat::AFX_IDW_PANE_FIRST + 1, nullptr));
        frame->SetFocusView(tablePage.get());
        ASSERT_EQ(frame->GetActivePage(), tablePage.get());
        // The active view's own selection must not reach the block.
        BlockFrameHooks hooks;
        hooks.activeViewStocks = [](std::vector<StockUserInfo*>& out) {
            out = {Share(1)};
            return true;
        };
        SetBlockFrameHooks(hooks);
    }
    void TearDown() override
    {
        SetBlockFrameHooks({});
        tablePage.reset();
        BlockDialogTest::TearDown();
    }
    ViewGrid grid;
    std::unique_ptr<TablePage> tablePage;
};

TEST_F(BlockBatchTest, TheRowsInViewAreListedAndTheTickedOnesGoIntoTheChosenBlock)
{
    std::vector<std::string> codes, names;
    bool enabledAtStart = true, enabledWithTick = false, enabledUnticked = true;
    script.dialogs[CDlgAddBlock::kDialogId] = [](plat::Dialog& d, int) {
        auto& add = dynamic_cast<CDlgAddBlock&>(d);
        add.m_blockList.setItemState(1, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
        return plat::IDOK;
    };
    script.dialogs[CBlockBatch::kDialogId] = [&](plat::Dialog& d, int round) {
        if (round > 0) return plat::IDCANCEL;
        auto& batch = dynamic_cast<CBlockBatch&>(d);
        for (int r = 0; r < batch.m_list.getItemCount(); ++r) {
            codes.push_back(batch.m_list.getItemText(r, 0));
            names.push_back(batch.m_list.getItemText(r, 1));
        }
        plat::Window* add = batch.item(CBlockBatch::kAddId);
        enabledAtStart = add->isEnabled();
        // A tick on row 1 (the space key toggles the focused row), then row 0 too.
        for (int row : {1, 0}) {
            batch.m_list.setItemState(row, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
            batch.m_list.send(plat::WM_KEYDOWN, plat::VK_SPACE, 0);
            if (row == 1) enabledWithTick = add->isEnabled();
        }
        batch.pressButton(CBlockBatch::kAddId);
        batch.TickAll(false);
        enabledUnticked = add->isEnabled();
        return plat::IDCANCEL;
    };
    CBlockBatch dialog(frame);
    dialog.DoModal();
    ASSERT_EQ(codes.size(), 10u);
    EXPECT_EQ(codes.front(), "600010");
    EXPECT_EQ(codes.back(), "600019");
    EXPECT_EQ(names.front(), "股票10");
    EXPECT_EQ(grid.kinds, std::vector<int>{2});
    EXPECT_FALSE(enabledAtStart);
    EXPECT_TRUE(enabledWithTick);
    EXPECT_FALSE(enabledUnticked);
    // Row 1 is 600011, which A holds already: only 600010 joins, and nothing of the view's.
    EXPECT_EQ(Stocks("A"), (std::vector<StockUserInfo*>{Share(11), Share(10)}));
}

TEST_F(BlockBatchTest, APageWithoutRowsGivesAnEmptyList)
{
    tablePage->grid = nullptr;
    int rows = -1;
    script.dialogs[CBlockBatch::kDialogId] = [&](plat::Dialog& d, int) {
        rows = dynamic_cast<CBlockBatch&>(d).m_list.getItemCount();
        return plat::IDCANCEL;
    };
    CBlockBatch dialog(frame);
    dialog.DoModal();
    EXPECT_EQ(rows, 0);
}

} // namespace batch_test
