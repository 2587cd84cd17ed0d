// The one HTML dialog: made once, restored, made again after closing, retried after a failure.
#include "tests/frame/GridChildFrameFixture.h"

#include "info/web/KtHtmlDlg.h"
#include "info/resources/InfoDialogResources.h"
#include "info/web/HtmlDlgOpener.h"

namespace html_dlg_opener_local {

using gridtabletest::ChildFrameFixture;

class HtmlDlgOpenerTest : public ChildFrameFixture {
protected:
    void TearDown() override
    {
        CKtHtmlDlg::FailCreationForTests(false);
        if (COstBaseDialog* d = ShowHtmlDlg(plat::SW_HIDE)) d->destroy();
        ChildFrameFixture::TearDown();
    }
};

TEST_F(HtmlDlgOpenerTest, OneDialogRestoredAndMadeAgainAfterClosing)
{
    COstBaseDialog* first = ShowHtmlDlg(plat::SW_SHOWNORMAL);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->exists());
    EXPECT_TRUE(first->isVisible());
    EXPECT_NE(first->item(IDC_KT_HTML_TAB), nullptr);
    first->show(plat::SW_MINIMIZE);
    EXPECT_EQ(ShowHtmlDlg(plat::SW_SHOWNORMAL), first);
    EXPECT_EQ(first->style() & plat::WS_MINIMIZE, 0u);
    EXPECT_TRUE(first->isVisible());
    first->destroy();  // the dialog clears the slot and frees itself
    COstBaseDialog* second = ShowHtmlDlg(plat::SW_SHOWNORMAL);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->exists());
}

TEST_F(HtmlDlgOpenerTest, AFailedCreationLeavesTheSlotEmpty)
{
    CKtHtmlDlg::FailCreationForTests(true);
    EXPECT_EQ(ShowHtmlDlg(plat::SW_SHOWNORMAL), nullptr);
    EXPECT_EQ(ShowHtmlDlg(plat::SW_SHOWNORMAL), nullptr);
    CKtHtmlDlg::FailCreationForTests(false);
    COstBaseDialog* made = ShowHtmlDlg(plat::SW_SHOWNORMAL);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->exists());
}

} // namespace html_dlg_opener_local
