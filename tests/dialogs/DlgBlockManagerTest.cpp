// The block manager: the lists of its modes, creating, renaming, emptying and deleting blocks,
// removing and adding instruments, moving a block between categories, the picker's answer and
// the [自选] entries of ReportTab.ini.
#include "dialogs/DlgBlockManager.h"

#include "dialogs/DlgNewBlock.h"
#include "host/DialogOpeners.h"
#include "frame/requests/FormulaRequests.h"
#include "tests/dialogs/blocks/BlockTestSupport.h"

#include <gtest/gtest.h>

namespace manager_test {

using blocktest::BlockDialogTest;
using blocktest::Rows;
using blocktest::ParentProbe;

void Select(COstListCtrlBase& list, std::vector<int> rows)
{
    list.setItemState(-1, 0, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
    for (int r : rows) list.setItemState(r, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
}

class ManagerTest : public BlockDialogTest {
protected:
    void SetUp() override
    {
        BlockDialogTest::SetUp();
        WriteDefs("[自定义板块]\nA=\nB=\n综合板块=\n悬浮看盘板块=\n", "[行业]\nX=\n[地区]\nY=\n");
        WriteBlock("A", {1, 2, 3});
        WriteBlock("B", {4});
        WriteBlock("X", {5, 6});
    }
    // Runs the manager in the mode with the test's steps, then closes it with the answer.
    int RunManager(int mode, const std::function<int(CDlgBlockManager&)>& steps, plat::Window* parent = nullptr)
    {
        script.dialogs[CDlgBlockManager::kDialogId] = [&](plat::Dialog& d, int round) {
            if (round > 0) return plat::IDCANCEL;
            return steps(dynamic_cast<CDlgBlockManager&>(d));
        };
        CDlgBlockManager manager(mode, parent);
        return manager.DoModal();
    }
};

TEST_F(ManagerTest, BlockSettingsListTheUserBlocksWithTheFavouritesFirstAndMakeItsFile)
{
    ASSERT_FALSE(HasBlockFile("自选板块"));
    std::vector<std::string> blocks, stocks;
    std::string caption, summary;
    RunManager(8, [&](CDlgBlockManager& m) {
        blocks = Rows(m.m_blockList);
        caption = m.text();
        Select(m.m_blockList, {1});
        m.send(kListOwnerMessage, plat::makeWParam(8, 0), reinterpret_cast<plat::LParam>(&blocks[1]));
        stocks = Rows(m.m_stockList);
        summary = m.getDlgItemText(CDlgBlockManager::kSummaryId);
        return plat::IDCANCEL;
    });
    EXPECT_EQ(blocks, (std::vector<std::string>{"自选板块", "A", "B"}));
    EXPECT_EQ(caption, "板块设置");
    EXPECT_EQ(stocks, (std::vector<std::string>{"股票1", "股票2", "股票3"}));
    EXPECT_EQ(summary, "A 合约数:   3只");
    EXPECT_TRUE(HasBlockFile("自选板块"));
    EXPECT_TRUE(Entries("自选板块").empty());
}

TEST_F(ManagerTest, ANewBlockGetsItsFileAndKeyAndTheFrameHearsOfIt)
{
    script.dialogs[CDlgNewBlock::kDialogId] = [](plat::Dialog& d, int) {
        d.setDlgItemText(CDlgNewBlock::kNameEditId, " C ");
        return plat::IDOK;
    };
    std::vector<std::string> blocks;
    RunManager(8, [&](CDlgBlockManager& m) {
        m.OnNewBlock();
        blocks = Rows(m.m_blockList);
        return plat::IDOK;
    });
    EXPECT_EQ(blocks, (std::vector<std::string>{"自选板块", "A", "B", "C"}));
    EXPECT_TRUE(HasBlockFile("C"));
    EXPECT_EQ(Keys("自定义板块", "UsrDefblock.def"),
              (std::vector<std::string>{"A", "B", "综合板块", "悬浮看盘板块", "C"}));
    EXPECT_EQ(BlockNotices(), std::vector<plat::WParam>{kBlocksChanged});
    EXPECT_EQ(app->GetProfileString("报表TAB对应的抬头", "C", ""), "缺省");
}

TEST_F(ManagerTest, ARenameMovesTheFileAndTheKeyAndRefusesTooLongOrTakenNames)
{
    std::string thirtyThree(33, 'n');
    struct Step {
        std::string to;
        std::string box;
    };
    const std::vector<Step> steps = {
        {thirtyThree, " 板块名称长度超过最大数: 32 个字符,输入将被自动取消! "},
        {"B", "板块名重复，改名不起效，输入将被自动取消!"},
        {"上海期货", "与系统板块重名，改名不起效，输入将被自动取消!"},
        {"国内金", "与系统板块重名，改名不起效，输入将被自动取消!"},
        {"a/b", "板块名称含有非法字符，请重新输入"},
        {" D ", ""},
    };
    std::vector<std::string> shown;
    std::string summary;
    bool favouriteEdits = true;
    RunManager(8, [&](CDlgBlockManager& m) {
        Select(m.m_blockList, {0});
        favouriteEdits = m.m_blockList.editLabel(0);
        for (const Step& s : steps) {
            script.boxes.clear();
            Select(m.m_blockList, {1});
            m.OnRenameBlock();
            EXPECT_TRUE(m.m_blockList.isEditingLabel()) << s.to;
            m.m_blockList.setLabelEditText(s.to);
            m.m_blockList.endLabelEdit(false);
            EXPECT_EQ(script.boxes, s.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{s.box}) << s.to;
            if (!s.box.empty()) { EXPECT_TRUE(HasBlockFile("A")) << s.to; }
        }
        shown = Rows(m.m_blockList);
        summary = m.getDlgItemText(CDlgBlockManager::kSummaryId);
        return plat::IDCANCEL;
    });
    EXPECT_FALSE(favouriteEdits);
    EXPECT_EQ(shown, (std::vector<std::string>{"自选板块", "D", "B"}));
    EXPECT_EQ(summary, "D 合约数:   3只");
    EXPECT_FALSE(HasBlockFile("A"));
    EXPECT_EQ(Stocks("D"), (std::vector<StockUserInfo*>{Share(1), Share(2), Share(3)}));
    // The new key takes the old one's place at the section's end.
    EXPECT_EQ(Keys("自定义板块", "UsrDefblock.def"), (std::vector<std::string>{"B", "综合板块", "悬浮看盘板块", "D"}));
    EXPECT_EQ(BlockNotices(), std::vector<plat::WParam>{kBlocksChanged});
}

TEST_F(ManagerTest, ProtectedNamesAreNeitherRenamedNorDeletedAndASelectionWithOneKeepsEveryBlock)
{
    // Several blocks are selected in the pick mode.
    RunManager(64, [&](CDlgBlockManager& m) {
        Select(m.m_blockList, {0});
        m.OnRenameBlock();
        EXPECT_FALSE(m.m_blockList.isEditingLabel());
        Select(m.m_blockList, {2, 0});
        EXPECT_EQ(m.m_blockList.getSelectedCount(), 2);
        m.OnDeleteBlocks();
        return plat::IDCANCEL;
    });
    EXPECT_EQ(script.boxes, (std::vector<std::string>{"系统板块不能改名!", "请确认是否删除？", "系统板块不能删除!"}));
    EXPECT_TRUE(HasBlockFile("B"));
    EXPECT_TRUE(HasBlockFile("自选板块"));
    EXPECT_EQ(Keys("自定义板块", "UsrDefblock.def"), (std::vector<std::string>{"A", "B", "综合板块", "悬浮看盘板块"}));
    EXPECT_TRUE(BlockNotices().empty());
}

TEST_F(ManagerTest, RemovingInstrumentsKeepsTheOthersAndTheCodesTheTableDoesNotKnow)
{
    const CodeInfo unknown(0x1101, "699999");
    WriteBlock("A", {1, 2, 3}, {unknown});
    std::vector<std::string> left;
    std::string summary;
    int focused = -1;
    RunManager(8, [&](CDlgBlockManager& m) {
        Select(m.m_blockList, {1});
        std::string a = "A";
        m.send(kListOwnerMessage, plat::makeWParam(8, 0), reinterpret_cast<plat::LParam>(&a));
        Select(m.m_stockList, {1});
        m.OnRemoveStocks();
        left = Rows(m.m_stockList);
        summary = m.getDlgItemText(CDlgBlockManager::kSummaryId);
        focused = m.m_stockList.getNextItem(-1, plat::LVNI_FOCUSED);
        return plat::IDCANCEL;
    });
    EXPECT_EQ(left, (std::vector<std::string>{"股票1", "股票3"}));
    EXPECT_EQ(summary, "A 股票数:   2只");
    EXPECT_EQ(focused, 1);
    EXPECT_EQ(Entries("A"), (std::vector<CodeInfo>{Share(1)->key, Share(3)->key, unknown}));
}

TEST_F(ManagerTest, EmptyingTruncatesTheChosenBlockAfterAYes)
{
    RunManager(8, [&](CDlgBlockManager& m) {
        Select(m.m_blockList, {1});
        script.boxAnswer = plat::IDNO;
        m.OnEmptyBlocks();
        EXPECT_EQ(Entries("A").size(), 3u);
        script.boxAnswer = plat::IDYES;
        m.OnEmptyBlocks();
        EXPECT_EQ(m.getDlgItemText(CDlgBlockManager::kSummaryId), "A 股票数:   0只");
        EXPECT_EQ(m.m_stockList.getItemCount(), 0);
        return plat::IDCANCEL;
    });
    EXPECT_EQ(script.boxes, (std::vector<std::string>{"请确认是否清空 ？", "请确认是否清空 ？"}));
    EXPECT_TRUE(HasBlockFile("A"));
    EXPECT_TRUE(Entries("A").empty());
}

TEST_F(ManagerTest, ClosingRewritesTheFavouritesTabWithExactlyTheShownRows)
{
    frametest::WriteFile(dir / "Setting" / "ReportTab.ini", "[其他]\nk=v\n[自选]\n设置=old\nOld=1\n");
    RunManager(8, [](CDlgBlockManager&) { return plat::IDCANCEL; });
    const std::string tab = (dir / "Setting" / "ReportTab.ini").string();
    EXPECT_EQ(plat::profile::sectionEntries("自选", tab),
              (std::vector<std::pair<std::string, std::string>>{{"设置", "82;300;8202;自选;40"},
                                                                {"自选板块", "82;300;8202;自选"},
                                                                {"A", "82;300;8202;自选"},
                                                                {"B", "82;300;8202;自选"}}));
    EXPECT_EQ(plat::profile::readString("其他", "k", "", tab), "v");
}

TEST_F(ManagerTest, AFailedDeleteIsShownAndTheListComesFromTheDisk)
{
    // A block whose "file" is a folder with something in it can't be deleted.
    std::filesystem::remove(dir / "Block" / "B.blk");
    frametest::WriteFile(dir / "Block" / "B.blk" / "inner", "x");
    std::vector<std::string> shown;
    RunManager(8, [&](CDlgBlockManager& m) {
        Select(m.m_blockList, {2});
        m.OnDeleteBlocks();
        shown = Rows(m.m_blockList);
        return plat::IDCANCEL;
    });
    EXPECT_EQ(script.boxes, (std::vector<std::string>{"请确认是否删除？", "板块文件操作失败: B"}));
    EXPECT_EQ(shown, (std::vector<std::string>{"自选板块", "A", "B"}));
    EXPECT_EQ(Keys("自定义板块", "UsrDefblock.def"), (std::vector<std::string>{"A", "B", "综合板块", "悬浮看盘板块"}));
}

TEST_F(ManagerTest, ThePickerOpenedByTheFormulaLibraryTellsItsParentAndKeepsTheName)
{
    RegisterBlockManagerOpener();
    struct OpenerOut {
        ~OpenerOut() { RegisterDialogOpener("CDlgBlockManager", nullptr); }
    } out;
    ParentProbe parent;
    ASSERT_TRUE(parent.Make());
    std::vector<std::string> blocks;
    bool categoryShown = false, stocksShown = true;
    script.dialogs[CDlgBlockManager::kDialogId] = [&](plat::Dialog& d, int round) {
        auto& m = dynamic_cast<CDlgBlockManager&>(d);
        blocks = Rows(m.m_blockList);
        categoryShown = (m.m_categoryList.style() & plat::WS_VISIBLE) != 0;
        stocksShown = (m.m_stockList.style() & plat::WS_VISIBLE) != 0;
        Select(m.m_blockList, {2});
        return plat::IDOK;
    };
    frame->send(plat::registerMessage(kMsgCompileData), compile::kBlockManager, reinterpret_cast<plat::LParam>(&parent));
    EXPECT_EQ(blocks, (std::vector<std::string>{"自选板块", "A", "B"}));
    EXPECT_TRUE(categoryShown);
    EXPECT_FALSE(stocksShown);
    EXPECT_EQ(parent.told, (std::vector<std::pair<plat::WParam, std::string>>{{2, "B"}}));
    parent.destroy();
}

TEST_F(ManagerTest, InThePickModeTwoSelectedBlocksGoAtOnce)
{
    std::vector<std::string> shown;
    RunManager(64, [&](CDlgBlockManager& m) {
        Select(m.m_blockList, {1, 2});
        EXPECT_EQ(m.m_blockList.getSelectedCount(), 2);
        m.OnDeleteBlocks();
        shown = Rows(m.m_blockList);
        return plat::IDCANCEL;
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"自选板块"}));
    EXPECT_FALSE(HasBlockFile("A"));
    EXPECT_FALSE(HasBlockFile("B"));
    EXPECT_EQ(Keys("自定义板块", "UsrDefblock.def"), (std::vector<std::string>{"综合板块", "悬浮看盘板块"}));
    EXPECT_EQ(BlockNotices(), std::vector<plat::WParam>{kBlocksChanged});
}

TEST_F(ManagerTest, ABlockDroppedOnAUserCategoryMovesItsKeyAndOnASystemOneNothingHappens)
{
    RunManager(64, [&](CDlgBlockManager& m) {
        EXPECT_EQ(Rows(m.m_categoryList), (std::vector<std::string>{"自定义板块", "行业", "地区"}));
        Select(m.m_categoryList, {1});
        std::string industry = "行业";
        m.send(kListOwnerMessage, 16, reinterpret_cast<plat::LParam>(&industry));
        EXPECT_EQ(Rows(m.m_blockList), std::vector<std::string>{"X"});
        Select(m.m_blockList, {0});
        m.OnDropOnCategory(2);
        EXPECT_EQ(Keys("自定义板块", "UsrDefblock.def").size(), 4u);
        m.OnDropOnCategory(0);
        return plat::IDCANCEL;
    });
    EXPECT_EQ(Keys("自定义板块", "UsrDefblock.def"), (std::vector<std::string>{"A", "B", "综合板块", "悬浮看盘板块", "X"}));
    EXPECT_EQ(Keys("行业", "block.def"), std::vector<std::string>{"X"});
}

TEST_F(ManagerTest, ViewingListsNoFavouritesAndEditsNoLabel)
{
    bool edits = true;
    std::vector<std::string> blocks;
    std::string caption;
    RunManager(4, [&](CDlgBlockManager& m) {
        blocks = Rows(m.m_blockList);
        caption = m.text();
        Select(m.m_blockList, {0});
        edits = m.m_blockList.editLabel(0);
        return plat::IDCANCEL;
    });
    EXPECT_EQ(blocks, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(caption, "查看系统板块");
    EXPECT_FALSE(edits);
}

TEST_F(ManagerTest, AnInstrumentTypedInTheLookupJoinsTheSelectedBlockOnce)
{
    std::vector<std::string> rows, summaries;
    RunManager(8, [&](CDlgBlockManager& m) {
        Select(m.m_blockList, {2});
        std::string b = "B";
        m.send(kListOwnerMessage, plat::makeWParam(8, 0), reinterpret_cast<plat::LParam>(&b));
        summaries.push_back(m.getDlgItemText(CDlgBlockManager::kSummaryId));
        formula::DragDataInfo record;
        std::uint8_t code[8];
        Share(7)->key.toBytes(code);
        record.SetCode(code);
        for (int i = 0; i < 2; ++i) {
            m.send(plat::registerMessage(kMsgCompileDragData), 0x1000, reinterpret_cast<plat::LParam>(&record));
            summaries.push_back(m.getDlgItemText(CDlgBlockManager::kSummaryId));
        }
        rows = Rows(m.m_stockList);
        return plat::IDCANCEL;
    });
    EXPECT_EQ(rows, (std::vector<std::string>{"股票4", "股票7"}));
    // The count follows the add; the second add of the same instrument leaves it.
    EXPECT_EQ(summaries, (std::vector<std::string>{"B 合约数:   1只", "B 合约数:   2只", "B 合约数:   2只"}));
    EXPECT_EQ(Stocks("B"), (std::vector<StockUserInfo*>{Share(4), Share(7)}));
}

} // namespace manager_test
