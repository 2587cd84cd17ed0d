// The add-to-block dialog: its list, the menu's road that appends the active view's selection,
// the parent's answer, the double click and what it leaves in MultiSeting.ini.
#include "dialogs/blocks/DlgAddBlock.h"

#include "dialogs/DlgBlockManager.h"
#include "host/DialogOpeners.h"
#include "tests/dialogs/blocks/BlockTestSupport.h"

#include <gtest/gtest.h>

namespace addblock_test {

using blocktest::BlockDialogTest;
using blocktest::Rows;
using blocktest::ParentProbe;

void Pick(CDlgAddBlock& d, int row)
{
    d.m_blockList.setItemState(row, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
}

class AddBlockTest : public BlockDialogTest {
protected:
    void SetUp() override
    {
        BlockDialogTest::SetUp();
        WriteDefs("[自定义板块]\nA=\nB=\n综合板块=\n悬浮看盘板块=\n", "[行业]\nX=\n");
        WriteBlock("A", {1});
        WriteBlock("B", {2, 3});
        // The active view hands out two instruments.
        BlockFrameHooks hooks;
        hooks.activeViewStocks = [](std::vector<StockUserInfo*>& out) {
            out = {Share(8), Share(9)};
            return true;
        };
        SetBlockFrameHooks(hooks);
        RegisterBlockManagerOpener();
    }
    void TearDown() override
    {
        for (const char* name : {"CDlgBlockManager", "CDlgAddBlock", "CBlockCalDlg", "CBlockBatch", "CBlockSubTypeSelect",
                                 "CBlockIncludeDlg"})
            RegisterDialogOpener(name, nullptr);
        SetBlockFrameHooks({});
        BlockDialogTest::TearDown();
    }
};

TEST_F(AddBlockTest, TheMenusChoiceAppendsTheActiveViewsInstrumentsAndNotesTheChoice)
{
    page->current = Share(5);
    std::vector<std::string> rows;
    std::string summary;
    script.dialogs[CDlgAddBlock::kDialogId] = [&](plat::Dialog& d, int) {
        auto& add = dynamic_cast<CDlgAddBlock&>(d);
        rows = Rows(add.m_blockList);
        summary = add.getDlgItemText(CDlgAddBlock::kSummaryId);
        Pick(add, 2);
        return plat::IDOK;
    };
    std::string chosen;
    EXPECT_EQ(OpenDialog("CDlgAddBlock", frame, true, &chosen), plat::IDOK);
    EXPECT_EQ(chosen, "B");
    EXPECT_EQ(rows, (std::vector<std::string>{"自选板块", "A", "B", "综合板块", "悬浮看盘板块"}));
    EXPECT_EQ(summary, "自选板块 合约数:   0只");
    EXPECT_EQ(Stocks("B"), (std::vector<StockUserInfo*>{Share(2), Share(3), Share(8), Share(9)}));
    const std::string multi = (dir / "Setting" / "UserSeting" / "MultiSeting.ini").string();
    EXPECT_EQ(plat::profile::readString("综合选中", "1", "", multi), "B");
    EXPECT_EQ(plat::profile::readString("综合选中", "2", "", multi), "股票5");
    EXPECT_EQ(page->tabs, std::vector<std::string>{"自选"});
}

TEST_F(AddBlockTest, AParentThatAnswersOneDoesTheWorkItself)
{
    ParentProbe parent;
    ASSERT_TRUE(parent.Make());
    for (const plat::LParam answer : {plat::LParam(1), plat::LParam(0)}) {
        WriteBlock("A", {1});
        parent.answer = answer;
        parent.told.clear();
        script.dialogs[CDlgAddBlock::kDialogId] = [&](plat::Dialog& d, int) {
            Pick(dynamic_cast<CDlgAddBlock&>(d), 1);
            return plat::IDOK;
        };
        CDlgAddBlock dialog(2, &parent);
        EXPECT_EQ(dialog.DoModal(), plat::IDOK);
        EXPECT_EQ(parent.told, (std::vector<std::pair<plat::WParam, std::string>>{{2, "A"}}));
        EXPECT_EQ(Stocks("A").size(), answer == 1 ? 1u : 3u) << answer;
    }
    parent.destroy();
}

TEST_F(AddBlockTest, ADoubleClickOnABlockActsAsOkInTheAddModeOnly)
{
    for (const int mode : {2, 32}) {
        std::string caption;
        bool ended = false;
        script.rounds.clear();
        script.dialogs[CDlgAddBlock::kDialogId] = [&](plat::Dialog& d, int round) {
            if (round > 0) return plat::IDCANCEL;
            caption = d.text();
            Pick(dynamic_cast<CDlgAddBlock&>(d), 1);
            d.send(kListOwnerMessage, plat::WM_LBUTTONDBLCLK, 10);
            ended = d.hasEnded();
            return plat::IDCANCEL;
        };
        CDlgAddBlock dialog(mode, nullptr);
        const int answer = dialog.DoModal();
        EXPECT_EQ(ended, mode == 2) << mode;
        EXPECT_EQ(answer, mode == 2 ? plat::IDOK : plat::IDCANCEL) << mode;
        EXPECT_EQ(caption, mode == 32 ? "选择到板块" : "加入到板块") << mode;
    }
}

TEST_F(AddBlockTest, TheBlockCommandsOpenTheirDialogsByName)
{
    std::vector<std::uint32_t> shown;
    script.dialogs.clear();
    plat::setModalHook([&](const plat::ModalRequest& r) {
        if (r.kind == plat::ModalRequest::Kind::Dialog) shown.push_back(r.templateId);
        return plat::IDCANCEL;
    });
    for (const char* name : {"CDlgAddBlock", "CDlgBlockManager", "CBlockCalDlg", "CBlockBatch", "CBlockSubTypeSelect"})
        OpenDialog(name, frame, true);
    EXPECT_EQ(shown, (std::vector<std::uint32_t>{1101, 1098, 30843, 10081, 10103}));
}

} // namespace addblock_test
