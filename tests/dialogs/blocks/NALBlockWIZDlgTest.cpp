// The block wizard: the contract management of a block, a new block, the names it refuses, the
// block it keeps, the search and the categories of a market.
#include "dialogs/blocks/NALBlockWIZDlg.h"

#include "dialogs/blocks/BlockDialogCommon.h"
#include "dialogs/blocks/BlockDialogOpeners.h"
#include "tests/dialogs/blocks/TabSetTestSupport.h"
#include "view/TableBaseWnd.h"
#include "quote/tree/MiniQuoteWindow.h"

#include <gtest/gtest.h>

namespace block_wizard_test {

using tabtest::TabDialogTest;

std::vector<std::string> BoxTexts(const plat::ListBox& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.getCount(); ++i) out.push_back(list.getText(i));
    return out;
}

class BlockWizard : public TabDialogTest {
protected:
    void WriteForexBlock(const std::string& name, const std::vector<std::string>& codes)
    {
        std::vector<CodeInfo> entries;
        for (const std::string& c : codes) entries.push_back(Forex(c)->key);
        frametest::WriteFile(dir / "Block" / (name + ".blk"), BlockImageOf(entries));
    }
    std::vector<std::string> Codes(const std::string& name)
    {
        std::vector<std::string> out;
        for (const CodeInfo& c : Entries(name)) out.push_back(c.codeText());
        return out;
    }
    int Run(const std::string& group, const std::string& block, std::function<int(NALBlockWIZDlg&, int)> body)
    {
        script.rounds.clear();
        script.dialogs[NALBlockWIZDlg::kDialogId] = [body](plat::Dialog& d, int round) {
            return body(dynamic_cast<NALBlockWIZDlg&>(d), round);
        };
        NALBlockWIZDlg wizard(nullptr);
        wizard.m_strGroupName = group;
        wizard.m_strBlockName = block;
        const int answer = wizard.DoModal();
        finalBlock = wizard.m_strBlockName;
        finalGroup = wizard.m_strGroupName;
        return answer;
    }
    std::string finalBlock, finalGroup;
};

TEST_F(BlockWizard, TheFloatingBlockOpensOnItsContractsAndKeepsItsMainContract)
{
    WriteForexBlock(kFloatingBlock, {"USDJPY", "EURUSD"});
    std::string caption;
    int page = -1;
    std::vector<std::string> selected;
    bool removeAllEnabled = true;
    std::vector<std::string> after;
    Run(kFloatingBlock, kFloatingBlock, [&](NALBlockWIZDlg& w, int) {
        caption = w.text();
        page = w.m_nCurrentPage;
        selected = BoxTexts(w.m_page2.m_listSelected);
        removeAllEnabled = w.m_page2.item(NALBlockPPageT::kRemoveAllId)->isEnabled();
        w.m_page2.m_listSelected.setCurSel(0);
        w.m_page2.pressButton(NALBlockPPageT::kRemoveId);
        w.m_page2.pressButton(NALBlockPPageT::kDownId);
        w.m_page2.m_listSelected.setCurSel(1);
        w.m_page2.pressButton(NALBlockPPageT::kUpId);
        after = BoxTexts(w.m_page2.m_listSelected);
        return plat::IDCANCEL;
    });
    EXPECT_EQ(caption, "合约管理");
    EXPECT_EQ(page, 1);
    EXPECT_EQ(selected, (std::vector<std::string>{"USDJPY 美元日元", "EURUSD 欧元美元"})) << "file order";
    EXPECT_FALSE(removeAllEnabled);
    EXPECT_EQ(script.boxes, (std::vector<std::string>{"系统板块主力商品不能删除", "系统板块主力商品不能移动位置",
                                                      "系统板块主力商品不能移动位置"}));
    EXPECT_EQ(after, selected);
    EXPECT_EQ(Codes(kFloatingBlock), (std::vector<std::string>{"USDJPY", "EURUSD"})) << "cancel writes nothing";
}

TEST_F(BlockWizard, ANewBlockIsRegisteredInItsGroupAndHoldsTheChosenContractsInOrder)
{
    WriteDefs("[自定义板块]\n甲=\n", "[行业]\n银行=\n");
    WriteBlock("甲", {1});
    std::string group;
    std::vector<std::string> blocks, found;
    std::vector<std::string> boxesAtOpening;
    Run("", "", [&](NALBlockWIZDlg& w, int) {
        boxesAtOpening = script.boxes;
        const int row = w.m_page1.m_listGroups.getNextItem(-1, plat::LVNI_SELECTED);
        group = w.m_page1.m_listGroups.getItemText(row, 0);
        blocks = blocktest::Rows(w.m_page1.m_listBlocks);
        w.m_page1.pressButton(NALBlockPPageBlock::kNewBlockId);
        w.m_page1.setDlgItemText(NALBlockPPageBlock::kBlockNameId, "A");
        w.pressButton(NALBlockWIZDlg::kNextId);
        found = BoxTexts(w.m_page2.m_listFound);
        w.m_page2.pressButton(NALBlockPPageT::kAddAllId);
        w.m_page2.m_listSelected.setCurSel(2);
        w.m_page2.pressButton(NALBlockPPageT::kUpId);
        // The same contract twice stays one entry.
        w.m_page2.m_listFound.addString("EURUSD 欧元美元");
        w.m_page2.m_listFound.setCurSel(0);
        w.m_page2.pressButton(NALBlockPPageT::kAddId);
        return plat::IDOK;
    });
    EXPECT_EQ(boxesAtOpening, (std::vector<std::string>{"请输入或选择维护的板块"}));
    EXPECT_EQ(group, "自定义板块");
    EXPECT_EQ(blocks, (std::vector<std::string>{"甲", "自选板块"}));
    EXPECT_EQ(found, (std::vector<std::string>{"EURUSD 欧元美元", "USDJPY 美元日元", "60ABCD 测试"}));
    EXPECT_EQ(finalBlock, "A");
    EXPECT_EQ(finalGroup, "自定义板块");
    EXPECT_EQ(Keys(kUserBlockSection, kUserBlockDefFile), (std::vector<std::string>{"甲", "A"}));
    EXPECT_EQ(Codes("A"), (std::vector<std::string>{"EURUSD", "60ABCD", "USDJPY"}));
}

TEST_F(BlockWizard, ANewBlockMayNotTakeTheNameOfABlockFileOrOfARegisteredBlock)
{
    WriteDefs("[自定义板块]\n甲=\n", "[行业]\n银行=\n");
    WriteForexBlock("甲", {"EURUSD"});
    for (const char* name : {"甲", "银行"}) {
        script.boxes.clear();
        int page = -1;
        Run("", "", [&](NALBlockWIZDlg& w, int round) {
            if (round > 0) return plat::IDCANCEL;
            w.m_page1.pressButton(NALBlockPPageBlock::kNewBlockId);
            w.m_page1.setDlgItemText(NALBlockPPageBlock::kBlockNameId, name);
            w.pressButton(NALBlockWIZDlg::kNextId);
            page = w.m_nCurrentPage;
            return plat::IDOK;  // "完成" is not available on page 1
        });
        EXPECT_EQ(page, 0) << name;
        ASSERT_EQ(script.boxes.size(), 2u) << name;
        EXPECT_EQ(script.boxes[1], "该板块已经存在，请重新输入");
    }
    EXPECT_EQ(Codes("甲"), (std::vector<std::string>{"EURUSD"}));
    EXPECT_FALSE(HasBlockFile("银行"));
}

TEST_F(BlockWizard, ACallersBlockOutsideItsGroupsListIsTheOneRewritten)
{
    WriteDefs("[自定义板块]\n甲=\n", "");
    WriteForexBlock("乙", {"EURUSD"});
    std::vector<std::string> selected;
    Run(kUserBlockSection, "乙", [&](NALBlockWIZDlg& w, int) {
        selected = BoxTexts(w.m_page2.m_listSelected);
        w.m_page2.pressButton(NALBlockPPageT::kRemoveAllId);
        w.m_page2.m_listFound.setCurSel(w.m_page2.m_listFound.findString(-1, "USDJPY"));
        w.m_page2.pressButton(NALBlockPPageT::kAddId);
        return plat::IDOK;
    });
    EXPECT_EQ(selected, (std::vector<std::string>{"EURUSD 欧元美元"}));
    EXPECT_EQ(finalBlock, "乙");
    EXPECT_EQ(Codes("乙"), (std::vector<std::string>{"USDJPY"}));
    EXPECT_FALSE(HasBlockFile(kFavouriteBlock));
    EXPECT_EQ(Keys(kUserBlockSection, kUserBlockDefFile), (std::vector<std::string>{"甲"})) << "no registration";
}

TEST_F(BlockWizard, TheSearchListsCodesThenNamesAndAMarketOffersTheCategoriesItHas)
{
    WriteForexBlock("乙", {});
    std::vector<std::string> searched, categories, gold;
    Run("", "乙", [&](NALBlockWIZDlg& w, int) {
        w.m_page2.setDlgItemText(NALBlockPPageT::kSearchEditId, "60");
        w.m_page2.pressButton(NALBlockPPageT::kSearchId);
        searched = BoxTexts(w.m_page2.m_listFound);
        w.m_page2.m_comboMarket.chooseItem(1);
        for (int i = 0; i < w.m_page2.m_comboCategory.getCount(); ++i)
            categories.push_back(w.m_page2.m_comboCategory.getLBText(i));
        gold = BoxTexts(w.m_page2.m_listFound);
        return plat::IDCANCEL;
    });
    EXPECT_EQ(searched, (std::vector<std::string>{"60ABCD 测试", "CU0 60铜"}));
    EXPECT_EQ(categories, (std::vector<std::string>{"上海黄金交易所"})) << "no 国际黄金 bourse";
    EXPECT_EQ(gold, (std::vector<std::string>{"AU9999 黄金"}));
}

class MiniProbe : public MiniQuoteWindow {
public:
    void RefreshTree(int a, int b) override { refreshes.emplace_back(a, b); }
    void ShowQuoteRecord(const StuTreeQuotedata&) override {}
    std::vector<std::pair<int, int>> refreshes;
};

TEST_F(BlockWizard, TheContractCommandEditsTheBlockOfTheQuoteTableAndRefreshesTheMiniWindow)
{
    WriteForexBlock("乙", {"EURUSD"});
    formula::FormulaParamInfo shown;
    shown.market = 0x8101;
    shown.SetName("乙");
    CTableBaseWnd host;
    ASSERT_TRUE(host.Create(shown, plat::Rect{0, 0, 300, 200}, page.get(), 101));
    page->SetHostedTable(&host);
    MiniProbe mini;
    SetMiniQuoteWindow(&mini);
    std::string opened;
    script.dialogs[NALBlockWIZDlg::kDialogId] = [&](plat::Dialog& d, int) {
        auto& w = dynamic_cast<NALBlockWIZDlg&>(d);
        opened = w.m_strBlockName;
        w.m_page2.m_listFound.setCurSel(w.m_page2.m_listFound.findString(-1, "USDJPY"));
        w.m_page2.pressButton(NALBlockPPageT::kAddId);
        return plat::IDOK;
    };
    EXPECT_EQ(RunContractManager(page.get()), plat::IDOK);
    EXPECT_EQ(opened, "乙");
    EXPECT_EQ(Codes("乙"), (std::vector<std::string>{"EURUSD", "USDJPY"}));
    EXPECT_EQ(mini.refreshes, (std::vector<std::pair<int, int>>{{1, 0}}));
    EXPECT_EQ(host.GetGridRequestInfo()->GetName(), "乙") << "the table shows its block again";

    // Without a page the wizard opens on no block and asks for one.
    script.boxes.clear();
    script.dialogs[NALBlockWIZDlg::kDialogId] = [&](plat::Dialog& d, int) {
        opened = dynamic_cast<NALBlockWIZDlg&>(d).m_strBlockName;
        return plat::IDCANCEL;
    };
    EXPECT_EQ(RunContractManager(nullptr), plat::IDCANCEL);
    EXPECT_EQ(opened, "");
    EXPECT_EQ(script.boxes, (std::vector<std::string>{"请输入或选择维护的板块"}));
    EXPECT_EQ(mini.refreshes.size(), 1u);
    SetMiniQuoteWindow(nullptr);
    page->SetHostedTable(nullptr);
}

} // namespace block_wizard_test
