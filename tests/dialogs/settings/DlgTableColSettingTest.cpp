// The column format dialog: a single store, the select-all store, an unset attribute word and
// the type's hold on the absolute-sort check.
#include "dialogs/settings/DlgTableColSetting.h"

#include "app/AppTestSupport.h"
#include "controls/grid/ColumnDictionary.h"
#include "dialogs/settings/DlgTableSetting.h"
#include "dialogs/settings/SystemSetProSheet.h"
#include "host/DialogOpeners.h"
#include "platform/base/Profile.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/ModalHook.h"

#include <gtest/gtest.h>

namespace DlgTableColSettingTest_local {

class DlgTableColSettingTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        DestroyColumnDictionary();
        g_BaseColumnGroup = "股票行情字段";
        // 涨幅 centred, 现价 right-aligned with a set attribute word; 代码 never set.
        AddColumnEntry(10012, std::make_unique<COstTableColProperty>("涨幅", -1, 0x25, -1, 21, 7), "股票行情字段");
        AddColumnEntry(10013, std::make_unique<COstTableColProperty>("现价", -1, 0x26, 0x40100, 22, 8), "股票行情字段");
        AddColumnEntry(10058, std::make_unique<COstTableColProperty>("代码", -1, 0x24, 0x410000, 20, 6), "股票行情字段");
    }
    void TearDown() override
    {
        DestroyColumnDictionary();
        g_BaseColumnGroup.clear();
        ProgramDirTest::TearDown();
    }
    static void Command(CDlgTableColSetting& dlg, std::uint32_t id, std::uint32_t code)
    {
        dlg.send(plat::WM_COMMAND, plat::makeWParam(id, code), 0);
    }
    std::string Line(const char* id) const
    {
        return plat::profile::readString("股票行情字段", id, "", (dir / "Setting/ColProperty.cfg").string());
    }
};

TEST_F(DlgTableColSettingTest, AnUnsetWordShowsNoTypeAndASingleStoreClearsBestWidth)
{
    CDlgTableColSetting dlg;
    dlg.SetEditColumn("股票行情字段", "涨幅", nullptr);
    ASSERT_TRUE(dlg.Create(nullptr));
    EXPECT_EQ(dlg.GetColumnList().getCount(), 3);
    EXPECT_EQ(dlg.GetColumnList().getText(dlg.GetColumnList().getCurSel()), "涨幅");
    EXPECT_EQ(dlg.GetGroupCombo().getLBText(dlg.GetGroupCombo().getCurSel()), "股票行情字段");
    EXPECT_EQ(dlg.getDlgItemText(CDlgTableColSetting::kTitleEditId), "涨幅");
    auto* type = dynamic_cast<plat::ComboBox*>(dlg.childById(CDlgTableColSetting::kTypeComboId));
    auto* attribute = dynamic_cast<plat::ComboBox*>(dlg.childById(CDlgTableColSetting::kAttributeComboId));
    ASSERT_TRUE(type && attribute);
    EXPECT_EQ(type->getCurSel(), -1);
    EXPECT_EQ(attribute->getLBText(attribute->getCurSel()), "１、自动");
    EXPECT_EQ(dlg.isDlgButtonChecked(CDlgTableColSetting::kHeaderLeftId + 1), 1);

    dlg.setDlgItemText(CDlgTableColSetting::kWidthEditId, "300");
    dlg.checkDlgButton(CDlgTableColSetting::kHeaderLeftId + 1, 0);
    dlg.checkDlgButton(CDlgTableColSetting::kHeaderLeftId + 2, 1);
    dlg.StoreColumn(-1);
    COstTableColProperty* entry = GetColumnProperty(10012);
    EXPECT_EQ(entry->headerMask, 0x100);  // from 0: the automatic attribute, no best width
    EXPECT_EQ(entry->headerFormat, 22);
    EXPECT_EQ(entry->width, 127);  // clamped
    EXPECT_EQ(Line("10012"), "涨幅;117;37;256;22;-1;127");

    // A date type can't sort by absolute value.
    type->setCurSel(3);
    Command(dlg, CDlgTableColSetting::kTypeComboId, plat::CBN_SELCHANGE);
    EXPECT_FALSE(dlg.childById(CDlgTableColSetting::kAbsoluteSortCheckId)->isEnabled());
    type->setCurSel(2);
    Command(dlg, CDlgTableColSetting::kTypeComboId, plat::CBN_SELCHANGE);
    EXPECT_TRUE(dlg.childById(CDlgTableColSetting::kAbsoluteSortCheckId)->isEnabled());

    // Editing the title renames the row at once; the entry only on a store.
    dlg.setDlgItemText(CDlgTableColSetting::kTitleEditId, "升幅");
    Command(dlg, CDlgTableColSetting::kTitleEditId, plat::EN_CHANGE);
    EXPECT_EQ(dlg.GetColumnList().getText(dlg.GetColumnList().getCurSel()), "升幅");
    EXPECT_EQ(entry->title, "涨幅");
    dlg.destroy();
}

TEST_F(DlgTableColSettingTest, SelectAllSetsBestWidthEverywhereAndLeftKeepsAlignments)
{
    CDlgTableColSetting dlg;
    dlg.SetEditColumn("股票行情字段", "现价", nullptr);
    ASSERT_TRUE(dlg.Create(nullptr));
    dlg.SetSelectAll(true);
    EXPECT_EQ(dlg.getDlgItemText(plat::IDOK), "保存");
    EXPECT_EQ(dlg.getDlgItemText(CDlgTableColSetting::kTitleEditId), "");
    EXPECT_FALSE(dlg.GetColumnList().isEnabled());

    dlg.checkDlgButton(CDlgTableColSetting::kHeaderLeftId, 1);  // 左对齐
    dlg.send(plat::WM_COMMAND, plat::makeWParam(plat::IDOK, plat::BN_CLICKED), 0);
    const struct {
        std::uint16_t id;
        int headerAlign;
        int cellAlign;
        const char* title;
    } cases[] = {{10012, 1, 1, "涨幅"}, {10013, 2, 2, "现价"}, {10058, 0, 0, "代码"}};
    for (const auto& c : cases) {
        COstTableColProperty* entry = GetColumnProperty(c.id);
        EXPECT_TRUE(entry->headerMask & CDlgTableColSetting::kBestWidthBit) << c.id;
        EXPECT_EQ(entry->headerFormat & 3, c.headerAlign) << c.id;
        EXPECT_EQ(entry->cellFormat & 3, c.cellAlign) << c.id;
        EXPECT_EQ(entry->title, c.title);
    }
    EXPECT_EQ(GetColumnProperty(10013)->headerMask & 0x0E1F0000, 0x40000);  // no type chosen: kept
    EXPECT_TRUE(dlg.isVisible() || dlg.exists());  // 保存 keeps the dialog open

    dlg.checkDlgButton(CDlgTableColSetting::kHeaderLeftId, 0);
    dlg.checkDlgButton(CDlgTableColSetting::kHeaderLeftId + 1, 1);  // 居中
    dlg.StoreColumn(-1);
    for (const auto& c : cases) EXPECT_EQ(GetColumnProperty(c.id)->headerFormat & 3, 1) << c.id;
    dlg.destroy();
}

TEST_F(DlgTableColSettingTest, TheStarMapModeDoesNotNarrowTheFormatDialog)
{
    { CDlgTableSetting chooser(nullptr, CDlgTableSetting::kStarMapTemplateId); }
    ASSERT_EQ(CDlgTableSetting::GetMode(), int(CDlgTableSetting::kStarMapTemplateId));
    CDlgTableColSetting dlg;
    dlg.SetEditColumn("股票行情字段", "代码", nullptr);
    ASSERT_TRUE(dlg.Create(nullptr));
    EXPECT_EQ(dlg.GetColumnList().getCount(), 3);  // 代码 is not left out
    EXPECT_EQ(dlg.GetColumnList().getText(dlg.GetColumnList().getCurSel()), "代码");
    dlg.destroy();
    { CDlgTableSetting chooser(nullptr, CDlgTableSetting::kTemplateId); }
}

// The opener's request: one without a group opens nothing; one without a table's columns lists
// the group's columns and lets the group change; one with them lists those and fixes the group.
TEST_F(DlgTableColSettingTest, TheOpenerReadsTheRequestsGroupAndColumns)
{
    RegisterSystemSettingsOpeners();
    int shown = 0;
    std::vector<std::string> listed;
    std::vector<std::uintptr_t> ids;
    bool groupFree = false;
    plat::setModalHook([&](const plat::ModalRequest& r) {
        ++shown;
        if (auto* dlg = dynamic_cast<CDlgTableColSetting*>(plat::Window::fromId(r.window))) {
            for (int i = 0; i < dlg->GetColumnList().getCount(); ++i) {
                listed.push_back(dlg->GetColumnList().getText(i));
                ids.push_back(dlg->GetColumnList().getItemData(i));
            }
            groupFree = dlg->GetGroupCombo().isEnabled();
        }
        return int(plat::IDOK);
    });
    EXPECT_EQ(OpenDialog(kColumnFormatDialog, nullptr, true), plat::IDCANCEL);
    EXPECT_EQ(shown, 0);
    ColumnFormatRequest request;
    request.group = "股票行情字段";
    request.title = "现价";
    EXPECT_EQ(OpenDialog(ColumnFormatRequestText(request), nullptr, true), plat::IDOK);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(listed.size(), 3u);
    EXPECT_TRUE(groupFree);
    // A table's columns are listed instead, in table order, and the group stays fixed.
    listed.clear();
    ids.clear();
    request.columns = {{7, "乙列"}, {3, "甲列"}};
    EXPECT_EQ(OpenDialog(ColumnFormatRequestText(request), nullptr, true), plat::IDOK);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(listed, (std::vector<std::string>{"乙列", "甲列"}));
    // Each row keeps its column's id, so the dialog writes the right dictionary entry.
    EXPECT_EQ(ids, (std::vector<std::uintptr_t>{7, 3}));
    EXPECT_FALSE(groupFree);
    plat::setModalHook(nullptr);
}

} // namespace DlgTableColSettingTest_local
