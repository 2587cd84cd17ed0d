// The blocks of an instrument: its list and caption, the one window that later openings reuse,
// refreshing from the active page and opening a block's quotes.
#include "dialogs/blocks/BlockIncludeDlg.h"

#include "dialogs/DlgBlockManager.h"
#include "host/DialogOpeners.h"
#include "tests/dialogs/blocks/BlockTestSupport.h"

#include <gtest/gtest.h>

namespace include_test {

using blocktest::BlockDialogTest;

class BlockIncludeTest : public BlockDialogTest {
protected:
    void SetUp() override
    {
        BlockDialogTest::SetUp();
        WriteDefs("[自定义板块]\nA=\n", "[行业]\nX=\n");
        WriteBlock("A", {2, 3});
        WriteBlock("X", {3, 1, 4});
        WriteBlock("自选板块", {1});
        WriteBlock("条件选股", {1});
    }
    void TearDown() override
    {
        DestroyBlockIncludeDialog();
        RegisterDialogOpener("CBlockIncludeDlg", nullptr);
        BlockDialogTest::TearDown();
    }
    static std::vector<std::pair<std::string, std::string>> Rows(const CBlockIncludeDlg& d)
    {
        std::vector<std::pair<std::string, std::string>> out;
        for (int r = 0; r < d.m_list.getItemCount(); ++r) out.emplace_back(d.m_list.getItemText(r, 0), d.m_list.getItemText(r, 1));
        return out;
    }
};

TEST_F(BlockIncludeTest, TheFavouritesComeFirstWithTheCountsAndASecondOpeningReusesTheWindow)
{
    CBlockIncludeDlg* first = ShowBlockIncludeDialog(Share(1), frame);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->text(), "股票1(600001)所属板块");
    EXPECT_EQ(Rows(*first), (std::vector<std::pair<std::string, std::string>>{{"自选板块", "1"}, {"X", "3"}}));
    first->show(plat::SW_HIDE);
    // Another instrument: the same window with new rows.
    CBlockIncludeDlg* second = ShowBlockIncludeDialog(Share(2), frame);
    EXPECT_EQ(second, first);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(Rows(*second), (std::vector<std::pair<std::string, std::string>>{{"A", "2"}}));
    // No instrument: the last one again.
    EXPECT_EQ(ShowBlockIncludeDialog(nullptr, frame), first);
    EXPECT_EQ(first->GetStock(), Share(2));
    // An instrument in no block: no rows, the caption still names it.
    ShowBlockIncludeDialog(Share(9), frame);
    EXPECT_TRUE(Rows(*first).empty());
    EXPECT_EQ(first->text(), "股票9(600009)所属板块");
}

TEST_F(BlockIncludeTest, TheCommandOpensItForThePagesInstrumentAndARowShowsItsBlock)
{
    RegisterBlockManagerOpener();
    page->current = Share(3);
    OpenDialog("CBlockIncludeDlg", frame, false);
    CBlockIncludeDlg* dialog = FindBlockIncludeDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Rows(*dialog), (std::vector<std::pair<std::string, std::string>>{{"A", "2"}, {"X", "3"}}));
    dialog->OnActivateRow(1);
    ASSERT_EQ(frame->drags.size(), 1u);
    EXPECT_EQ(frame->drags[0], (std::pair<plat::WParam, std::string>{0x1007, "X"}));
    // "刷新" takes the page's instrument of now; "关闭" only hides.
    page->current = Share(1);
    dialog->pressButton(CBlockIncludeDlg::kRefreshId);
    EXPECT_EQ(Rows(*dialog).front().first, "自选板块");
    dialog->pressButton(plat::IDCANCEL);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(FindBlockIncludeDialog(), dialog);
}

} // namespace include_test
