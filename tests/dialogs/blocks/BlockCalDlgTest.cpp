// Block set operations: the three operations and their orders, the result's row deletion and
// the append through the add-to-block dialog.
#include "dialogs/blocks/BlockCalDlg.h"

#include "dialogs/blocks/DlgAddBlock.h"
#include "tests/dialogs/blocks/BlockTestSupport.h"

#include <gtest/gtest.h>

namespace blockcal_test {

using blocktest::BlockDialogTest;

class BlockCalTest : public BlockDialogTest {
protected:
    void SetUp() override
    {
        BlockDialogTest::SetUp();
        WriteDefs("[自定义板块]\nA=\nB=\nT=\n", "");
    }
    std::vector<int> Numbers(const std::vector<StockUserInfo*>& stocks)
    {
        std::vector<int> out;
        for (StockUserInfo* s : stocks)
            for (int i = 0; i < 30; ++i)
                if (s == Share(i)) out.push_back(i);
        return out;
    }
    // The add-to-block dialog of the next pick chooses the row of that block.
    void PickNext(const std::string& block)
    {
        script.dialogs[CDlgAddBlock::kDialogId] = [block](plat::Dialog& d, int) {
            auto& add = dynamic_cast<CDlgAddBlock&>(d);
            for (int r = 0; r < add.m_blockList.getItemCount(); ++r)
                if (add.m_blockList.getItemText(r, 0) == block)
                    add.m_blockList.setItemState(r, plat::LVIS_SELECTED | plat::LVIS_FOCUSED,
                                                 plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
            return plat::IDOK;
        };
    }
};

TEST_F(BlockCalTest, TheOperationsKeepTheOrdersOfTheirBlocks)
{
    const struct {
        std::vector<int> a, b;
        int operation;
        std::vector<int> result;
    } cases[] = {
        {{1, 2}, {2, 3}, kBlockUnion, {1, 2, 3}},
        {{1, 2}, {2, 3}, kBlockIntersection, {2}},
        {{1, 2}, {2, 3}, kBlockDifference, {1}},
        {{1, 2, 3}, {3, 1}, kBlockIntersection, {3, 1}},
        {{1, 1, 2}, {3}, kBlockUnion, {1, 1, 2, 3}},  // duplicates of a block stay
        {{1, 2}, {}, kBlockDifference, {1, 2}},
    };
    for (const auto& c : cases) {
        WriteBlock("A", c.a);
        WriteBlock("B", c.b);
        EXPECT_EQ(Numbers(CombineBlocks("A", "B", c.operation)), c.result) << c.operation;
    }
    // A block with itself, named in another case.
    WriteBlock("A", {4, 5});
    EXPECT_TRUE(CombineBlocks("A", "a", kBlockDifference).empty());
    EXPECT_EQ(Numbers(CombineBlocks("A", "a", kBlockUnion)), (std::vector<int>{4, 5}));
    EXPECT_EQ(Numbers(CombineBlocks("A", "a", kBlockIntersection)), (std::vector<int>{4, 5}));
    // A missing block counts as empty.
    EXPECT_EQ(Numbers(CombineBlocks("A", "none", kBlockUnion)), (std::vector<int>{4, 5}));
}

TEST_F(BlockCalTest, TheDialogComputesDeletesRowsAndAppendsTheRestToABlock)
{
    WriteBlock("A", {1, 2, 3, 4, 5, 6});
    WriteBlock("B", {7});
    WriteBlock("T", {2});
    std::vector<std::string> codes;
    std::string label, afterDelete;
    int focused = -1;
    script.dialogs[CBlockCalDlg::kDialogId] = [&](plat::Dialog& d, int round) {
        if (round > 0) return plat::IDCANCEL;
        auto& cal = dynamic_cast<CBlockCalDlg&>(d);
        cal.OnCompute();
        EXPECT_EQ(script.boxes, std::vector<std::string>{"请选择两个股票组合!"});
        PickNext("A");
        cal.OnChooseFirst();
        PickNext("B");
        cal.OnChooseSecond();
        EXPECT_EQ(cal.getDlgItemText(CBlockCalDlg::kFirstNameId), "A");
        EXPECT_TRUE(cal.item(CBlockCalDlg::kComputeId)->isEnabled());
        cal.m_operation.setCurSel(1);
        cal.send(plat::WM_COMMAND, plat::makeWParam(CBlockCalDlg::kOperationId, plat::CBN_SELCHANGE), 0);
        cal.OnCompute();
        label = cal.getDlgItemText(CBlockCalDlg::kResultLabelId);
        for (int r : {2, 5})
            cal.m_resultList.setItemState(r, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
        cal.OnDeleteRows();
        for (int r = 0; r < cal.m_resultList.getItemCount(); ++r) codes.push_back(cal.m_resultList.getItemText(r, 0));
        focused = cal.m_resultList.getNextItem(-1, plat::LVNI_FOCUSED);
        afterDelete = cal.getDlgItemText(CBlockCalDlg::kResultLabelId);
        PickNext("T");
        cal.OnAppend();
        return plat::IDCANCEL;
    };
    CBlockCalDlg dialog(frame);
    dialog.DoModal();
    EXPECT_EQ(label, "计算结果:共    6 只股票");
    EXPECT_EQ(codes, (std::vector<std::string>{Code(1), Code(2), Code(4), Code(5)}));
    EXPECT_EQ(focused, 2);
    EXPECT_EQ(afterDelete, "删除结果:还有    4 只股票");
    // The rows go in after what the block had, each once.
    EXPECT_EQ(Numbers(Stocks("T")), (std::vector<int>{2, 1, 4, 5}));
}

TEST_F(BlockCalTest, ABlockLessItselfIsEmptyAndNothingCanBeAppended)
{
    WriteBlock("A", {1, 2});
    std::string label;
    bool appendEnabled = true;
    script.dialogs[CBlockCalDlg::kDialogId] = [&](plat::Dialog& d, int round) {
        if (round > 0) return plat::IDCANCEL;
        auto& cal = dynamic_cast<CBlockCalDlg&>(d);
        PickNext("A");
        cal.OnChooseFirst();
        PickNext("A");
        cal.OnChooseSecond();
        cal.m_nOperation = kBlockDifference;
        cal.OnCompute();
        label = cal.getDlgItemText(CBlockCalDlg::kResultLabelId);
        appendEnabled = cal.item(CBlockCalDlg::kAppendId)->isEnabled();
        cal.OnAppend();
        return plat::IDCANCEL;
    };
    CBlockCalDlg dialog(frame);
    dialog.DoModal();
    EXPECT_EQ(label, "计算结果:共    0 只股票");
    EXPECT_FALSE(appendEnabled);
    EXPECT_EQ(script.boxes, std::vector<std::string>{"没有要加入到板块的股票!"});
}

} // namespace blockcal_test
