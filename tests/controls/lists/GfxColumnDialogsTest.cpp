// The report list's column chooser and column format dialogs, run from the header menu's
// commands with the modal answers a user would give.
#include "ListsTestSupport.h"

#include "controls/lists/GfxColumnManager.h"
#include "controls/lists/GfxCustomizeColumnDlg.h"
#include "controls/lists/GfxFormatColumnDlg.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Edit.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/TestSupport.h"

#include <gtest/gtest.h>

namespace GfxColumnDialogsTest_local {

using namespace liststest;

class GfxColumnDialogsTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        plat::clearModalAnswers();
        ASSERT_TRUE(owner.Make());
        ASSERT_TRUE(CreateReportList(list, owner));
    }
    void TearDown() override
    {
        plat::clearModalAnswers();
        ListTest::TearDown();
    }
    // Columns "c1".."cn"; the first `shown` of them shown.
    void SetUpColumns(int n, int shown, const std::string& name = "选")
    {
        auto columns = MakeColumns(n, 120);
        list.SetupList(columns, name, true, 17, false);
        std::vector<int> ids;
        for (int id = 0; id <= shown; ++id)
            ids.push_back(id);
        list.GetColumnManager()->SetDisplayedColumns(int(ids.size()), ids.data());
        list.ApplyColumns();
    }
    template <class T>
    static T* DialogOf(const plat::ModalRequest& r)
    {
        return dynamic_cast<T*>(plat::Window::fromId(r.window));
    }
    std::vector<std::string> Texts(plat::ListBox& box)
    {
        std::vector<std::string> out;
        for (int i = 0; i < box.getCount(); ++i)
            out.push_back(box.getText(i));
        return out;
    }
    CellInfoOwner owner;
    CGfxListCtrl list;
};

TEST_F(GfxColumnDialogsTest, AddingThreeSelectedColumnsAppendsThemInReverseAndOkShowsThem)
{
    SetUpColumns(5, 2);
    std::vector<std::string> shown;
    plat::pushModalAnswer([&](const plat::ModalRequest& r) {
        auto* dlg = DialogOf<CGfxCustomizeColumnDlg>(r);
        if (!dlg)
            return plat::IDCANCEL;
        EXPECT_EQ(Texts(dlg->m_available), (std::vector<std::string>{"c3", "c4", "c5"}));
        EXPECT_EQ(Texts(dlg->m_shown), (std::vector<std::string>{"c1", "c2"}));
        EXPECT_FALSE(dlg->item(plat::IDOK)->isEnabled());
        dlg->m_available.setSel(-1, true);
        dlg->OnAdd();
        shown = Texts(dlg->m_shown);
        EXPECT_TRUE(dlg->item(plat::IDOK)->isEnabled());
        return plat::IDOK;
    });
    list.OnCustomizeColumns();
    EXPECT_EQ(shown, (std::vector<std::string>{"c1", "c2", "c5", "c4", "c3"}));
    EXPECT_EQ(list.GetColumnManager()->displayedIds, (std::vector<int>{0, 1, 2, 5, 4, 3}));
    ASSERT_EQ(list.GetColumnCount(), 6);
    EXPECT_EQ(list.GetColumnId(3), 5);
    EXPECT_EQ(plat::profile::readString("GfxLists\\选", "DefColId 3", "", path("Setting/Gfx-Column.ini")), "5");
}

TEST_F(GfxColumnDialogsTest, RestoringDefaultsEndsWithOkForgetsTheSavedLayoutAndKeepsTheColumns)
{
    SetUpColumns(4, 3);
    list.GetColumnManager()->SaveIfNamed(list);
    const std::string ini = path("Setting/Gfx-Column.ini");
    ASSERT_NE(plat::profile::readString("GfxLists\\选", "DefColId 1", "", ini), "");
    int result = 0;
    plat::pushModalAnswer([&](const plat::ModalRequest& r) {
        auto* dlg = DialogOf<CGfxCustomizeColumnDlg>(r);
        if (!dlg)
            return plat::IDCANCEL;
        dlg->m_shown.setSel(2, true);
        dlg->OnRemove();
        dlg->pressButton(IDC_GFX_RESTORE);
        result = dlg->result();
        return plat::IDOK;
    });
    list.OnCustomizeColumns();
    EXPECT_EQ(result, plat::IDOK);
    EXPECT_EQ(plat::profile::readString("GfxLists\\选", "DefColId 1", "", ini), "");
    EXPECT_EQ(list.GetColumnCount(), 4);
}

TEST_F(GfxColumnDialogsTest, AnEmptyShownListShowsTheMessageAndTheDialogStaysOpen)
{
    SetUpColumns(2, 2);
    std::string message;
    bool stillOpen = false;
    plat::pushModalAnswer([&](const plat::ModalRequest& r) {
        auto* dlg = DialogOf<CGfxCustomizeColumnDlg>(r);
        if (!dlg)
            return plat::IDCANCEL;
        dlg->m_shown.setSel(-1, true);
        dlg->OnRemove();
        plat::pushModalAnswer([&](const plat::ModalRequest& box) {
            message = box.text;
            return plat::IDOK;
        });
        dlg->pressButton(plat::IDOK);
        stillOpen = !dlg->hasEnded();
        return plat::IDCANCEL;
    });
    list.OnCustomizeColumns();
    EXPECT_EQ(message, kGfxNoColumnMessage);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(list.GetColumnManager()->displayedIds, (std::vector<int>{0, 1, 2}));
}

TEST_F(GfxColumnDialogsTest, MovingAShownColumnUpAndDown)
{
    SetUpColumns(3, 3);
    plat::pushModalAnswer([&](const plat::ModalRequest& r) {
        auto* dlg = DialogOf<CGfxCustomizeColumnDlg>(r);
        if (!dlg)
            return plat::IDCANCEL;
        dlg->m_shown.setSel(0, true);
        dlg->OnMove(true);
        dlg->OnMove(true);
        dlg->OnMove(true);  // already the last
        EXPECT_EQ(Texts(dlg->m_shown), (std::vector<std::string>{"c2", "c3", "c1"}));
        EXPECT_FALSE(dlg->item(IDC_GFX_DOWN)->isEnabled());
        EXPECT_TRUE(dlg->item(IDC_GFX_UP)->isEnabled());
        return plat::IDOK;
    });
    list.OnCustomizeColumns();
    EXPECT_EQ(list.GetColumnManager()->displayedIds, (std::vector<int>{0, 2, 3, 1}));
}

// A format dialog whose device context measures 6 pixels a character.
class SixPixelFormatDlg : public CGfxFormatColumnDlg {
public:
    using CGfxFormatColumnDlg::CGfxFormatColumnDlg;

protected:
    int MeasureAverageCharWidth() override { return 6; }
};

TEST_F(GfxColumnDialogsTest, WidthsGoInCharactersOfTheAverageWidth)
{
    SetUpColumns(2, 2);
    SixPixelFormatDlg dlg(&list);
    dlg.m_pManager = list.GetColumnManager();
    plat::pushModalAnswer([&](const plat::ModalRequest&) {
        EXPECT_EQ(dlg.getDlgItemText(IDC_GFX_FORMAT_WIDTH), "20");
        EXPECT_EQ(dlg.getDlgItemText(IDC_GFX_FORMAT_LABEL1), "c1");
        dlg.setDlgItemText(IDC_GFX_FORMAT_WIDTH, "21");
        dlg.send(plat::WM_COMMAND, plat::makeWParam(IDC_GFX_FORMAT_WIDTH, plat::EN_KILLFOCUS), 0);
        // An emptied label keeps the heading.
        dlg.setDlgItemText(IDC_GFX_FORMAT_LABEL1, "");
        dlg.send(plat::WM_COMMAND, plat::makeWParam(IDC_GFX_FORMAT_LABEL1, plat::EN_KILLFOCUS), 0);
        // "Numeric" sets the numeric sort and clears the currency one.
        dlg.GetWorkingCopy()->columns[1].dwData |= GFXC_CURRENCY;
        dlg.m_formats.setCurSel(1);
        dlg.send(plat::WM_COMMAND, plat::makeWParam(IDC_GFX_FORMAT_KIND, plat::CBN_KILLFOCUS), 0);
        return plat::IDOK;
    });
    ASSERT_EQ(dlg.DoModal(), plat::IDOK);
    const CGfxColumnManager::CGfxColumn& c = list.GetColumnManager()->columns[1];
    EXPECT_EQ(c.width, 126);
    EXPECT_EQ(c.text, "c1");
    EXPECT_EQ(c.dwData & (GFXC_NUMERIC | GFXC_CURRENCY), GFXC_NUMERIC);
}

TEST_F(GfxColumnDialogsTest, CancelLeavesTheListsDefinitionsAsTheyWere)
{
    SetUpColumns(2, 2);
    plat::pushModalAnswer([&](const plat::ModalRequest& r) {
        auto* dlg = DialogOf<CGfxFormatColumnDlg>(r);
        if (!dlg)
            return plat::IDCANCEL;
        dlg->setDlgItemText(IDC_GFX_FORMAT_LABEL1, "new");
        dlg->send(plat::WM_COMMAND, plat::makeWParam(IDC_GFX_FORMAT_LABEL1, plat::EN_KILLFOCUS), 0);
        EXPECT_EQ(dlg->m_columns.getText(0), "new");
        dlg->checkDlgButton(IDC_GFX_FORMAT_LEFT, 0);
        dlg->send(plat::WM_COMMAND, plat::makeWParam(IDC_GFX_FORMAT_RIGHT, plat::BN_CLICKED), 0);
        return plat::IDCANCEL;
    });
    list.OnFormatColumn();
    EXPECT_EQ(list.GetColumnManager()->columns[1].text, "c1");
    EXPECT_EQ(list.GetColumnManager()->columns[1].align, 0);
    EXPECT_EQ(list.getColumnText(1), "c1");
}

TEST_F(GfxColumnDialogsTest, AnImageColumnShowsItsDescriptionAndOnlyTheImageFormat)
{
    auto columns = MakeColumns(1, 60, GFXC_IMAGE);
    list.SetupList(columns, "", true, 17, false);
    list.GetColumnManager()->columns[1].descr = "图";
    plat::pushModalAnswer([&](const plat::ModalRequest& r) {
        auto* dlg = DialogOf<CGfxFormatColumnDlg>(r);
        if (!dlg)
            return plat::IDCANCEL;
        EXPECT_EQ(dlg->m_columns.getText(0), "图");
        EXPECT_EQ(dlg->m_formats.getCount(), 1);
        EXPECT_EQ(dlg->m_formats.getLBText(0), "Image");
        EXPECT_EQ(dlg->isDlgButtonChecked(IDC_GFX_FORMAT_CENTER), 1);
        EXPECT_FALSE(dlg->item(IDC_GFX_FORMAT_WIDTH)->isEnabled());
        EXPECT_FALSE(dlg->item(IDC_GFX_FORMAT_LABEL2)->isEnabled());
        return plat::IDCANCEL;
    });
    list.OnFormatColumn();
    EXPECT_EQ(plat::modalRequestCount() > 0, true);
}

} // namespace GfxColumnDialogsTest_local

namespace GfxColumnDialogsTest_local {

// A device context whose characters measure nothing (no font to speak of).
class ZeroWidthFormatDlg : public CGfxFormatColumnDlg {
public:
    using CGfxFormatColumnDlg::CGfxFormatColumnDlg;

protected:
    int MeasureAverageCharWidth() override { return 0; }
};

TEST_F(GfxColumnDialogsTest, AnAverageWidthBelowOneCountsAsOne)
{
    SetUpColumns(1, 1);
    ZeroWidthFormatDlg dlg(&list);
    dlg.m_pManager = list.GetColumnManager();
    plat::pushModalAnswer([&](const plat::ModalRequest&) {
        EXPECT_EQ(dlg.GetAverageCharWidth(), 1);
        EXPECT_EQ(dlg.getDlgItemText(IDC_GFX_FORMAT_WIDTH), "120");
        return plat::IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), plat::IDCANCEL);
}

} // namespace GfxColumnDialogsTest_local
