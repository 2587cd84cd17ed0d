// The tab sets: market sets of ReportTab.ini / ReportTabUsr.ini and the caller's lines, the tree's
// definitions, the list's edits, and what OK writes.
#include "dialogs/blocks/NalTabManageSet.h"

#include "dialogs/blocks/NalTabPropertySet.h"
#include "formula/engine/FormulaText.h"
#include "tests/dialogs/blocks/TabSetTestSupport.h"

#include <gtest/gtest.h>

namespace tab_manage_test {

using tabtest::FindTreeItem;
using tabtest::TabDialogTest;

constexpr const char* kDefaults =
    "[股票风格]\nx=82;1;2\n[1000]\nA股行情=82;8100;1101;\n短=82;1\n市场名=82;8100;4101;\n[5000]\n全球=82;8100;5101;\n";

std::vector<std::string> ListTexts(const plat::ListBox& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.getCount(); ++i) out.push_back(list.getText(i));
    return out;
}

void AddTreeItem(CNalTabManageSet& dialog, const std::string& text, plat::TreeItem under = plat::TVI_ROOT)
{
    const plat::TreeItem item = FindTreeItem(dialog.m_tree, text, under);
    ASSERT_NE(item, 0) << text;
    dialog.m_tree.selectItem(item);
    dialog.pressButton(CNalTabManageSet::kAddId);
}

TEST_F(TabDialogTest, AMarketSetIsEditedFromTheDefaultsAndWrittenToTheUserFileInListOrder)
{
    WriteSetting("ReportTab.ini", kDefaults);
    std::vector<std::string> sets, loaded, after;
    std::string added;
    int selectedAfterDuplicate = -1;
    script.dialogs[kDlgNalTabManageSetId] = [&](plat::Dialog& d, int) {
        auto& dialog = dynamic_cast<CNalTabManageSet&>(d);
        for (int i = 0; i < dialog.m_comboSets.getCount(); ++i) sets.push_back(dialog.m_comboSets.getLBText(i));
        loaded = ListTexts(dialog.m_list);
        // A market type whose name begins an existing caption selects that entry.
        dialog.m_list.setCurSel(1);
        AddTreeItem(dialog, "A股", FindTreeItem(dialog.m_tree, "股票"));
        selectedAfterDuplicate = dialog.m_list.getCurSel();
        AddTreeItem(dialog, "自选板块");
        added = dialog.EntryDefinition(dialog.m_list.getCurSel());
        // The category roots themselves are no tabs.
        AddTreeItem(dialog, "外汇");
        after = ListTexts(dialog.m_list);
        return plat::IDOK;
    };
    CNalTabManageSet dialog(frame);
    dialog.m_strCategory = "沪深股票";
    EXPECT_EQ(dialog.DoModal(), plat::IDOK);
    std::sort(sets.begin(), sets.end());
    EXPECT_EQ(sets, (std::vector<std::string>{"国际指数", "沪深股票"})) << "股票风格 is no market set";
    EXPECT_EQ(loaded, (std::vector<std::string>{"A股行情", "上海期货"})) << "short entries dropped, 市场名 named";
    EXPECT_EQ(selectedAfterDuplicate, 0);
    EXPECT_EQ(added, "82;300;;40");
    std::vector<std::string> fields;
    formula::TokenizeToArray(added, ";", fields);
    EXPECT_EQ(fields, (std::vector<std::string>{"82", "300", "40"}));
    EXPECT_EQ(after, (std::vector<std::string>{"A股行情", "上海期货", "自选板块"}));
    const std::string user = (dir / "Setting" / "ReportTabUsr.ini").string();
    EXPECT_EQ(plat::profile::sectionEntries("1000", user),
              (std::vector<std::pair<std::string, std::string>>{
                  {"A股行情", "82;8100;1101;"}, {"上海期货", "82;8100;4101;"}, {"自选板块", "82;300;;40"}}));
    EXPECT_EQ(ReadSetting("ReportTab.ini"), kDefaults) << "the defaults are never written";
}

TEST_F(TabDialogTest, TheTreeOffersTheTabsAndTheSetNameChoosesTheMarketParts)
{
    WriteSetting("ReportTab.ini", kDefaults);
    frametest::WriteFile(dir / "Block" / kBlockDefFile, "[行业]\n银行=\n[自定义板块]\nX=\n");
    std::vector<std::string> roots, systemGroups, banks;
    std::map<std::string, std::string> definitions;
    script.dialogs[kDlgNalTabManageSetId] = [&](plat::Dialog& d, int) {
        auto& dialog = dynamic_cast<CNalTabManageSet&>(d);
        for (plat::TreeItem i = dialog.m_tree.getRootItem(); i; i = dialog.m_tree.getNextSiblingItem(i))
            roots.push_back(dialog.m_tree.getItemText(i));
        const plat::TreeItem system = FindTreeItem(dialog.m_tree, "系统板块");
        systemGroups = tabtest::ChildTexts(dialog.m_tree, system);
        banks = tabtest::ChildTexts(dialog.m_tree, FindTreeItem(dialog.m_tree, "行业", system));
        dialog.pressButton(CNalTabManageSet::kRemoveAllId);
        AddTreeItem(dialog, "全部");
        AddTreeItem(dialog, "系统板块");
        AddTreeItem(dialog, "银行");
        AddTreeItem(dialog, "直盘", FindTreeItem(dialog.m_tree, "外汇"));
        for (int i = 0; i < dialog.m_list.getCount(); ++i) definitions[dialog.m_list.getText(i)] = dialog.EntryDefinition(i);
        return plat::IDCANCEL;
    };
    CNalTabManageSet dialog(frame);
    dialog.m_strCategory = "国际指数";
    dialog.DoModal();
    EXPECT_EQ(roots, (std::vector<std::string>{"全部", "所有板块", "系统板块", "自选板块", "股票", "港股", "期货", "外盘",
                                               "外汇"}));
    EXPECT_EQ(systemGroups, (std::vector<std::string>{"行业"})) << "自定义板块 is no system group";
    EXPECT_EQ(banks, (std::vector<std::string>{"银行"}));
    // "国际指数" holds no market word: the market parts of the last row.
    EXPECT_EQ(definitions["全部"], "82;8100;1101;");
    EXPECT_EQ(definitions["系统板块"], "82;200;1101;;20");
    EXPECT_EQ(definitions["银行"], "82;200;1101;银行");
    EXPECT_EQ(definitions["直盘"], "82;8100;8101;");
    EXPECT_FALSE(plat::fileExists((dir / "Setting" / "ReportTabUsr.ini").string())) << "cancel writes nothing";

    // In a forex set "全部" carries the forex parts.
    script.dialogs[kDlgNalTabManageSetId] = [&](plat::Dialog& d, int) {
        auto& dialog = dynamic_cast<CNalTabManageSet&>(d);
        dialog.pressButton(CNalTabManageSet::kRemoveAllId);
        AddTreeItem(dialog, "全部");
        definitions["forex"] = dialog.EntryDefinition(0);
        return plat::IDCANCEL;
    };
    CNalTabManageSet forex(frame);
    forex.m_strCategory = "外汇";
    WriteSetting("ReportTab.ini", "[外汇]\n甲=82;8100;8101;\n");
    forex.DoModal();
    EXPECT_EQ(definitions["forex"], "82;8100;8100;外汇;10");
}

TEST_F(TabDialogTest, AnEmptiedSetIsWrittenEmptyAndReadFromTheDefaultsAgain)
{
    WriteSetting("ReportTab.ini", kDefaults);
    WriteSetting("ReportTabUsr.ini", "[1000]\n我的=82;8100;1101;\n[2000]\n港=82;8100;2101;\n");
    std::vector<std::string> loaded;
    script.dialogs[kDlgNalTabManageSetId] = [&](plat::Dialog& d, int round) {
        auto& dialog = dynamic_cast<CNalTabManageSet&>(d);
        loaded = ListTexts(dialog.m_list);
        if (round == 0) dialog.pressButton(CNalTabManageSet::kRemoveAllId);
        return round == 0 ? plat::IDOK : plat::IDCANCEL;
    };
    CNalTabManageSet first(frame);
    first.m_strCategory = "沪深股票";
    EXPECT_EQ(first.DoModal(), plat::IDOK);
    EXPECT_EQ(loaded, (std::vector<std::string>{"我的"}));
    const std::string user = (dir / "Setting" / "ReportTabUsr.ini").string();
    EXPECT_TRUE(plat::profile::hasSection("1000", user));
    EXPECT_TRUE(plat::profile::keyNames("1000", user).empty());
    EXPECT_EQ(plat::profile::readString("2000", "港", "", user), "82;8100;2101;") << "other sets stay";
    CNalTabManageSet second(frame);
    second.m_strCategory = "沪深股票";
    second.DoModal();
    EXPECT_EQ(loaded, (std::vector<std::string>{"A股行情", "上海期货"}));
}

TEST_F(TabDialogTest, TheCallersLinesAreEditedInTheListAndReturnedAsLines)
{
    std::vector<std::string> visibleSetList;
    int afterRemove = -1;
    std::string afterRemoveText, afterUp;
    script.dialogs[kDlgNalTabManageSetId] = [&](plat::Dialog& d, int) {
        auto& dialog = dynamic_cast<CNalTabManageSet&>(d);
        EXPECT_FALSE(dialog.m_comboSets.isVisible()) << "mode 1 has no market sets";
        dialog.m_list.setCurSel(0);
        dialog.pressButton(CNalTabManageSet::kRemoveId);
        afterRemove = dialog.m_list.getCurSel();
        afterRemoveText = dialog.m_list.getText(afterRemove);
        dialog.m_list.setCurSel(0);
        dialog.pressButton(CNalTabManageSet::kUpId);  // the first entry: nothing
        dialog.m_list.setCurSel(2);
        dialog.pressButton(CNalTabManageSet::kUpId);
        afterUp = dialog.m_list.getText(dialog.m_list.getCurSel());
        EXPECT_FALSE(dialog.AppendEntry("甲=乙", "82;100;1101")) << "a caption with = can't be a key";
        return plat::IDOK;
    };
    CNalTabManageSet dialog(frame);
    dialog.m_nMode = CNalTabManageSet::kModeCallerList;
    dialog.m_tabLines = {"甲=82;100;1101", "乙=82;100;1102", "丙=82;100;1103", "坏", "市场名=82;8100;8101;", "短=82;1"};
    EXPECT_EQ(dialog.DoModal(), plat::IDOK);
    EXPECT_EQ(afterRemove, 1);
    EXPECT_EQ(afterRemoveText, "丙") << "the old third entry";
    EXPECT_EQ(afterUp, "直盘");
    EXPECT_EQ(dialog.m_tabLines, (std::vector<std::string>{"乙=82;100;1102", "直盘=82;8100;8101;", "丙=82;100;1103"}));
    EXPECT_FALSE(plat::fileExists((dir / "Setting" / "ReportTabUsr.ini").string()));
}

TEST_F(TabDialogTest, ANewSetNeedsANameThatCanBeASection)
{
    WriteSetting("ReportTab.ini", kDefaults);
    std::vector<int> nameRounds;
    script.dialogs[CNewTabDlg::kDialogId] = [&](plat::Dialog& d, int round) {
        auto& dialog = dynamic_cast<CNewTabDlg&>(d);
        nameRounds.push_back(round);
        const char* typed[] = {"", "a=b", "新集"};
        dialog.setDlgItemText(CNewTabDlg::kNameId, typed[std::min(round, 2)]);
        return plat::IDOK;
    };
    std::string chosen;
    int rows = -1;
    script.dialogs[kDlgNalTabManageSetId] = [&](plat::Dialog& d, int) {
        auto& dialog = dynamic_cast<CNalTabManageSet&>(d);
        dialog.pressButton(CNalTabManageSet::kNewSetId);
        chosen = dialog.m_comboSets.getLBText(dialog.m_comboSets.getCurSel());
        rows = dialog.m_list.getCount();
        return plat::IDOK;
    };
    CNalTabManageSet dialog(frame);
    dialog.m_strCategory = "沪深股票";
    EXPECT_EQ(dialog.DoModal(), plat::IDOK);
    EXPECT_EQ(nameRounds, (std::vector<int>{0, 1, 2})) << "empty and = kept the name dialog open";
    EXPECT_EQ(chosen, "新集");
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(dialog.m_strCategory, "新集");
    EXPECT_TRUE(plat::profile::hasSection("新集", (dir / "Setting" / "ReportTabUsr.ini").string()));
}

TEST_F(TabDialogTest, TabPropertiesNeedAnEntryAndReplaceItsDefinition)
{
    WriteSetting("ReportTab.ini", kDefaults);
    script.dialogs[NalTabPropertySet::kDialogId] = [&](plat::Dialog& d, int) {
        auto& property = dynamic_cast<NalTabPropertySet&>(d);
        EXPECT_EQ(property.m_strCaption, "A股行情");
        return plat::IDOK;  // as it stands: the definition of the caption
    };
    std::string edited;
    script.dialogs[kDlgNalTabManageSetId] = [&](plat::Dialog& d, int) {
        auto& dialog = dynamic_cast<CNalTabManageSet&>(d);
        EXPECT_FALSE(dialog.item(CNalTabManageSet::kPropertyId)->isEnabled());
        // The list taking the focus enables "TAB属性".
        dialog.send(plat::WM_COMMAND, plat::makeWParam(CNalTabManageSet::kListId, plat::LBN_SETFOCUS), 0);
        dialog.m_list.setCurSel(-1);
        dialog.pressButton(CNalTabManageSet::kPropertyId);
        dialog.m_list.setCurSel(0);
        dialog.pressButton(CNalTabManageSet::kPropertyId);
        edited = dialog.EntryDefinition(0);
        return plat::IDCANCEL;
    };
    CNalTabManageSet dialog(frame);
    dialog.m_strCategory = "沪深股票";
    dialog.DoModal();
    EXPECT_EQ(script.boxes, (std::vector<std::string>{"请选择要设置的Tab"}));
    EXPECT_EQ(edited, "82;8100;1101;A股行情;");
}

} // namespace tab_manage_test
