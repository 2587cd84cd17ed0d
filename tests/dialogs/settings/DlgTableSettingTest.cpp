// The column-layout chooser: groups fill the two lists, the fixed rows stay put, widths and
// alignments go to the edited layout's own lines, and a system layout can't be left empty.
#include "dialogs/settings/DlgTableSetting.h"

#include "app/AppTestSupport.h"
#include "common/bindings/ApiCompile.h"
#include "controls/grid/ColumnDictionary.h"
#include "formula/engine/Expression.h"
#include "platform/system/Library.h"
#include "dialogs/settings/SettingsTestSupport.h"
#include "dialogs/settings/StyleTemplate.h"
#include "platform/base/Profile.h"
#include "platform/controls/ControlConstants.h"
#include "platform/base/Text.h"
#include "platform/ui/ModalHook.h"
#include "quote/pages/GridTableReport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace DlgTableSettingTest_local {

void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

class DlgTableSettingTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        DestroyColumnDictionary();
        g_BaseColumnGroup = "股票行情字段";
        for (const auto& [id, title] : std::initializer_list<std::pair<std::uint16_t, const char*>>{
                 {10073, "序"}, {10058, "代码"}, {10047, "名称"}, {10010, "成交量"}, {10011, "成交"},
                 {10012, "涨幅"}, {10013, "现价"}})
            AddColumnEntry(id, std::make_unique<COstTableColProperty>(title, -1, -1, -1, -1, 7), "股票行情字段");
        WriteFile(dir / "Setting/TableColGroup.cfg",
                  "[股票]\n0=10073\n1=10058\n2=10047\n3=10010\n4=10012\n"
                  "[自选]\n0=10073\n1=10058\n2=10047\n3=10012\n4=10013\n");
        WriteFile(dir / "Setting/ColProperty.cfg",
                  "[股票]\n10012=涨幅;117;38;-1;20;-1;8\n[自选]\n10012=涨幅;117;38;-1;22;-1;6\n");
    }
    void TearDown() override
    {
        plat::setModalHook(nullptr);
        DestroyColumnDictionary();
        g_BaseColumnGroup.clear();
        ProgramDirTest::TearDown();
    }
    std::string ColFile() const { return (dir / "Setting/ColProperty.cfg").string(); }
    static void SelectGroup(CDlgTableSetting& dlg, const std::string& name)
    {
        dlg.GetGroupCombo().setCurSel(dlg.GetGroupCombo().findStringExact(-1, name));
        dlg.OnSelChangeGroup();
    }
    static std::vector<std::string> Rows(const plat::ListBox& list)
    {
        std::vector<std::string> rows;
        for (int i = 0; i < list.getCount(); ++i) rows.push_back(list.getText(i));
        return rows;
    }
    static void SelectOnly(plat::ListBox& list, std::initializer_list<int> rows)
    {
        list.setSel(-1, false);
        for (int row : rows) list.setSel(row, true);
    }
};

TEST_F(DlgTableSettingTest, GroupsFillTheListsAndPrefixTitlesAreNotAddedTwice)
{
    CDlgTableSetting dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    // The layouts are chosen under their own label; the source of the fields is not offered.
    std::vector<std::string> shownLabels;
    for (plat::Window* child : dlg.children())
        if ((child->style() & plat::WS_VISIBLE) && child->text().find("(&") != std::string::npos &&
            child->text().back() == ':')
            shownLabels.push_back(child->text());
    EXPECT_EQ(shownLabels, (std::vector<std::string>{"字段分组列表(&C):", "可用字段(&V):", "按此顺序显示这些字段(&O):"}));
    // No layout yet: nothing displayed, the quote fields offered.
    EXPECT_TRUE(Rows(dlg.GetDisplayedList()).empty());
    EXPECT_EQ(dlg.GetAvailableList().getCount(), 7);

    SelectGroup(dlg, "股票");
    EXPECT_EQ(Rows(dlg.GetDisplayedList()), (std::vector<std::string>{"序", "代码", "名称", "成交量", "涨幅"}));
    // No dictionary group is called "股票", and a system group can't be deleted.
    EXPECT_EQ(dlg.GetAvailableList().getCount(), 0);
    EXPECT_FALSE(dlg.childById(CDlgTableSetting::kDeleteGroupId)->isEnabled());
    EXPECT_TRUE(dlg.IsSystemGroup());

    // From the quote fields "成交" is left out: the prefix search finds "成交量".
    dlg.FillList(2, dlg.GetAvailableList(), "股票行情字段", &dlg.GetDisplayedList(), {});
    EXPECT_EQ(Rows(dlg.GetAvailableList()), (std::vector<std::string>{"现价"}));
    dlg.FillList(2, dlg.GetAvailableList(), "股票行情字段", nullptr, {});
    const int doneRow = dlg.GetAvailableList().findString(-1, "成交");
    dlg.GetAvailableList().setSel(-1, false);
    dlg.GetAvailableList().setSel(doneRow + 1, true);  // "成交"
    ASSERT_EQ(dlg.GetAvailableList().getText(doneRow + 1), "成交");
    dlg.MoveItems(true);
    EXPECT_EQ(dlg.GetDisplayedList().getCount(), 5);
}

TEST_F(DlgTableSettingTest, FixedRowsNeitherMoveNorGo)
{
    CDlgTableSetting dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    SelectGroup(dlg, "股票");
    plat::ListBox& shown = dlg.GetDisplayedList();
    const std::vector<std::string> start = Rows(shown);

    SelectOnly(shown, {0, 1, 2});
    dlg.MoveItems(false);
    EXPECT_EQ(Rows(shown), start);
    SelectOnly(shown, {3});
    dlg.MoveRows(true);
    EXPECT_EQ(Rows(shown), start);
    SelectOnly(shown, {4});
    dlg.MoveRows(false);
    EXPECT_EQ(Rows(shown), start);
    // Down handles the last row first; it can't move, so row 3 stays too.
    SelectOnly(shown, {3, 4});
    dlg.MoveRows(false);
    EXPECT_EQ(Rows(shown), start);
    SelectOnly(shown, {4});
    dlg.MoveRows(true);
    EXPECT_EQ(Rows(shown), (std::vector<std::string>{"序", "代码", "名称", "涨幅", "成交量"}));
    EXPECT_TRUE(shown.getSel(3));

    SelectOnly(shown, {2, 4});
    dlg.MoveItems(false);
    EXPECT_EQ(Rows(shown), (std::vector<std::string>{"序", "代码", "名称", "涨幅"}));
    EXPECT_EQ(Rows(dlg.GetAvailableList()), (std::vector<std::string>{"成交量"}));
}

TEST_F(DlgTableSettingTest, WidthAndAlignmentGoToTheEditedLayoutOnly)
{
    CDlgTableSetting dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    SelectGroup(dlg, "自选");
    SelectGroup(dlg, "股票");
    SelectGroup(dlg, "自选");  // visited again: not loaded a second time
    EXPECT_EQ(dlg.GetRecords().size(), 2u);

    SelectGroup(dlg, "股票");
    plat::ListBox& shown = dlg.GetDisplayedList();
    shown.setCurSel(4);  // 涨幅
    dlg.OnSelChangeDisplayed();
    EXPECT_EQ(dlg.getDlgItemText(CDlgTableSetting::kWidthEditId), "8");
    EXPECT_EQ(dlg.isDlgButtonChecked(CDlgTableSetting::kLeftId), 1);
    dlg.setDlgItemText(CDlgTableSetting::kWidthEditId, "12");
    dlg.checkDlgButton(CDlgTableSetting::kLeftId, 0);
    dlg.checkDlgButton(CDlgTableSetting::kCentreId, 1);
    shown.setCurSel(3);
    dlg.OnSelChangeDisplayed();
    dlg.OnSaveGroup();

    EXPECT_EQ(plat::profile::readString("股票", "10012", "", ColFile()), "涨幅;117;37;-1;21;-1;12");
    EXPECT_EQ(plat::profile::readString("自选", "10012", "", ColFile()), "涨幅;117;38;-1;22;-1;6");
    COstTableColProperty* entry = GetColumnProperty(10012);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->width, 12);
    EXPECT_EQ(entry->cellFormat & 3, 1);
    EXPECT_EQ(entry->headerFormat & 3, 1);

    // Back in the other layout its own width shows.
    SelectGroup(dlg, "自选");
    shown.setCurSel(3);
    dlg.OnSelChangeDisplayed();
    EXPECT_EQ(dlg.getDlgItemText(CDlgTableSetting::kWidthEditId), "6");
    EXPECT_EQ(dlg.isDlgButtonChecked(CDlgTableSetting::kRightId), 1);
}

TEST_F(DlgTableSettingTest, OkRefusesAnEmptySystemLayoutAndSavesAUserOne)
{
    WriteFile(dir / "Setting/TableColGroup.cfg", "[期货]\n0=1\n[我的]\n0=10073\n1=10058\n2=10047\n3=10012\n");
    std::vector<std::string> boxes;
    std::string group = "期货";
    int rounds = 0;
    plat::setModalHook([&](const plat::ModalRequest& r) {
        if (r.kind == plat::ModalRequest::Kind::MessageBox) {
            boxes.push_back(r.text);
            return int(plat::IDOK);
        }
        auto* dlg = dynamic_cast<CDlgTableSetting*>(plat::Window::fromId(r.window));
        if (!dlg || rounds++ > 0) return int(plat::IDCANCEL);
        SelectGroup(*dlg, group);
        plat::ListBox& shown = dlg->GetDisplayedList();
        for (int i = 0; i < shown.getCount(); ++i) shown.setSel(i, true);
        dlg->MoveItems(false);
        return int(plat::IDOK);
    });
    {
        CDlgTableSetting dlg;
        EXPECT_EQ(dlg.DoModal(), plat::IDCANCEL);
        EXPECT_EQ(boxes, std::vector<std::string>{"系统字段分组不允许为空！"});
        EXPECT_EQ(rounds, 2);
    }
    // A user layout keeps its fixed rows and is written as it stands.
    boxes.clear();
    rounds = 0;
    group = "我的";
    {
        CDlgTableSetting dlg;
        EXPECT_EQ(dlg.DoModal(), plat::IDOK);
    }
    EXPECT_TRUE(boxes.empty());
    std::vector<std::vector<std::string>> rows;
    EXPECT_EQ(LoadStyleTemplate("我的", "", kTemplateColumnGroups, &rows), 3);
}

TEST_F(DlgTableSettingTest, SavingAsPutsSequenceCodeAndNameOnTop)
{
    CDlgTableSetting dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    plat::ListBox& shown = dlg.GetDisplayedList();
    for (const auto& [title, id] : std::initializer_list<std::pair<const char*, int>>{
             {"涨幅", 10012}, {"名称", 10047}, {"序", 10073}, {"现价", 10013}}) {
        const int row = shown.addString(title);
        shown.setItemData(row, std::uintptr_t(id));
    }
    EXPECT_TRUE(dlg.NormaliseFixedColumns());
    EXPECT_EQ(Rows(shown), (std::vector<std::string>{"序", "名称", "涨幅", "现价"}));

    // Neither code nor name: both come from the quote fields.
    shown.resetContent();
    shown.setItemData(shown.addString("现价"), 10013);
    EXPECT_TRUE(dlg.NormaliseFixedColumns());
    EXPECT_EQ(Rows(shown), (std::vector<std::string>{"代码", "名称", "现价"}));
    EXPECT_EQ(shown.getItemData(0), 10058u);
}

} // namespace DlgTableSettingTest_local

namespace DlgTableSettingTest_local {

class RankAndAxisTest : public DlgTableSettingTest {
protected:
    std::string Profile() const { return (dir / "Setting/Brannock.ini").string(); }
    static void Add(CDlgTableSetting& dlg, const std::string& title)
    {
        plat::ListBox& available = dlg.GetAvailableList();
        const int row = available.findString(-1, title);
        ASSERT_GE(row, 0) << title;
        available.setCurSel(row);
        dlg.MoveItems(true);
    }
};

TEST_F(RankAndAxisTest, RankingRowsTakeCommandNumbersByTheirNames)
{
    CDlgTableSetting::ClearRankingCache();
    CDlgTableSetting dlg(nullptr, CDlgTableSetting::kRankingTemplateId);
    ASSERT_TRUE(dlg.Create(nullptr));
    EXPECT_EQ(dlg.GetDisplayedList().getCount(), 0);
    Add(dlg, "涨幅");
    EXPECT_EQ(dlg.GetAvailableList().getText(dlg.GetAvailableList().findString(-1, "涨幅")), "涨幅*");
    std::string longName;
    for (int i = 0; i < 20; ++i) longName += "涨";
    dlg.setDlgItemText(CDlgTableSetting::kDescendingNameId, longName);
    dlg.setDlgItemText(CDlgTableSetting::kAscendingNameId, "跌幅榜");
    Add(dlg, "代码");
    Add(dlg, "现价");
    Add(dlg, "涨幅*");  // already shown: not added twice
    EXPECT_EQ(Rows(dlg.GetDisplayedList()), (std::vector<std::string>{"涨幅", "代码", "现价"}));
    // Back on 涨幅 its names show again.
    dlg.GetDisplayedList().setCurSel(0);
    dlg.OnSelChangeDisplayed();
    EXPECT_EQ(dlg.getDlgItemText(CDlgTableSetting::kAscendingNameId), "跌幅榜");
    // Any row can go in this mode; the marked entry takes its plain text back.
    dlg.GetDisplayedList().setCurSel(1);
    dlg.OnSelChangeDisplayed();
    dlg.MoveItems(false);
    EXPECT_EQ(Rows(dlg.GetDisplayedList()), (std::vector<std::string>{"涨幅", "现价"}));
    EXPECT_EQ(dlg.GetAvailableList().getText(dlg.GetAvailableList().findString(-1, "代码")), "代码");
    Add(dlg, "代码");  // the code column never reaches the menu
    dlg.send(plat::WM_COMMAND, plat::makeWParam(plat::IDOK, plat::BN_CLICKED), 0);

    std::vector<std::string> keys;
    EXPECT_EQ(plat::profile::keyNames("排名菜单项目", Profile()), (std::vector<std::string>{"10012", "10013"}));
    const std::vector<RankMenuItemRecord> items = quotereport::ReadRankMenuItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].columnId, 10012);
    EXPECT_EQ(items[0].descendingCommand, 27221);
    EXPECT_EQ(items[0].ascendingCommand, 27222);
    // 16 characters are 32 GBK bytes; the field has no room for the 17th.
    EXPECT_EQ(plat::fromGbk(std::string_view(items[0].descendingName, 32)), longName.substr(0, 16 * 3));
    EXPECT_EQ(items[1].columnId, 10013);
    EXPECT_EQ(items[1].descendingCommand, 27223);
    EXPECT_EQ(items[1].ascendingCommand, 0);
    EXPECT_EQ(std::string(items[1].descendingName), plat::toGbk("现价"));
}

TEST_F(RankAndAxisTest, AxesSurviveSwitchingAndAnEmptiedAxisLosesItsKeys)
{
    WriteFile(dir / "Setting/Brannock.ini", "[星空图X]\n29190=10012\n29191=9999\n[星空图Y]\n29211=10013\n");
    for (std::uint16_t id = 10020; id < 10040; ++id)
        AddColumnEntry(id, std::make_unique<COstTableColProperty>("列" + std::to_string(id), -1, -1, -1, -1, 7),
                       "股票行情字段");
    std::vector<std::string> boxes;
    plat::setModalHook([&](const plat::ModalRequest& r) {
        if (r.kind == plat::ModalRequest::Kind::MessageBox) boxes.push_back(r.text);
        return int(plat::IDOK);
    });
    CDlgTableSetting dlg(nullptr, CDlgTableSetting::kStarMapTemplateId);
    ASSERT_TRUE(dlg.Create(nullptr));
    EXPECT_EQ(Rows(dlg.GetDisplayedList()), std::vector<std::string>{"涨幅"});
    EXPECT_LT(dlg.GetAvailableList().findString(-1, "代码"), 0);  // fixed columns are not offered
    EXPECT_EQ(dlg.GetSourceCombo().getCount(), 1);                 // only the quote fields exist here

    auto pick = [&](std::uint32_t axis) {
        dlg.checkDlgButton(CDlgTableSetting::kAxisXId, axis == CDlgTableSetting::kAxisXId);
        dlg.checkDlgButton(CDlgTableSetting::kAxisYId, axis == CDlgTableSetting::kAxisYId);
        dlg.OnAxisChanged();
    };
    pick(CDlgTableSetting::kAxisYId);
    EXPECT_EQ(Rows(dlg.GetDisplayedList()), std::vector<std::string>{"现价"});
    dlg.GetDisplayedList().setCurSel(0);
    dlg.MoveItems(false);
    EXPECT_EQ(dlg.GetAvailableList().getCount(), 24);  // 现价 is not offered twice
    pick(CDlgTableSetting::kAxisXId);
    EXPECT_EQ(Rows(dlg.GetDisplayedList()), std::vector<std::string>{"涨幅"});
    for (std::uint16_t id = 10020; id < 10040; ++id) Add(dlg, "列" + std::to_string(id));
    EXPECT_EQ(dlg.GetDisplayedList().getCount(), 20);
    EXPECT_EQ(boxes, std::vector<std::string>{"已超过可设置选项的最大数目，建议您删除一些不常用的选项"});
    dlg.send(plat::WM_COMMAND, plat::makeWParam(plat::IDOK, plat::BN_CLICKED), 0);

    EXPECT_EQ(plat::profile::readInt("星空图X", "29190", 0, Profile()), 10012);
    EXPECT_EQ(plat::profile::readInt("星空图X", "29209", 0, Profile()), 10038);
    EXPECT_TRUE(plat::profile::keyNames("星空图Y", Profile()).empty());
}

} // namespace DlgTableSettingTest_local

namespace DlgTableSettingTest_local {

TEST_F(DlgTableSettingTest, OnlyUserFieldsCanBeDeletedAndFreeIdsComeFromTheProfile)
{
    AddColumnEntry(11324, std::make_unique<COstTableColProperty>("我的指标", -1, -1, -1, -1, 8), "自定义");
    EXPECT_FALSE(CDlgTableSetting::DeleteCustomColumn(10012));  // a quote field stays
    EXPECT_TRUE(HasColumnEntry(10012));
    EXPECT_TRUE(CDlgTableSetting::DeleteCustomColumn(11324));
    EXPECT_FALSE(HasColumnEntry(11324));

    WriteFile(dir / "Setting/Brannock.ini", "[自定义]\n11324=1\n11325=x\n11326=\n");
    EXPECT_EQ(CDlgTableSetting::FindFreeCustomId(), 11326);
}

} // namespace DlgTableSettingTest_local

#ifdef ORVEX_FAKE_QUILLON
namespace DlgTableSettingTest_local {

// The formula library's stand-in as this test's binding, with a formula its chooser answers.
using ChooserBinding = settingstest::FakeBinding;

TEST_F(DlgTableSettingTest, ANewFieldTakesTheChosenIndicatorUnderTheNextFreeUserId)
{
    AddColumnEntry(11400, std::make_unique<COstTableColProperty>("旧字段", -1, -1, -1, -1, 8), "自定义");
    CDlgTableSetting dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    plat::ComboBox& source = dlg.GetSourceCombo();
    source.setCurSel(source.findStringExact(-1, "自定义"));
    dlg.OnSelChangeSource();
    // Without the formula library the button stays off and the command does nothing.
    EXPECT_FALSE(dlg.childById(CDlgTableSetting::kNewFieldId)->isEnabled());
    dlg.OnNewField();
    EXPECT_FALSE(HasColumnEntry(11324));

    ChooserBinding binding;
    ASSERT_TRUE(binding.loaded);
    dlg.OnSelChangeSource();
    EXPECT_TRUE(dlg.childById(CDlgTableSetting::kNewFieldId)->isEnabled());
    dlg.OnNewField();  // the chooser answers nothing
    EXPECT_FALSE(HasColumnEntry(11324));

    formula::CExpression macd;
    macd.SetName("MACD");
    binding.Choose(&macd);
    dlg.OnNewField();
    ASSERT_TRUE(HasColumnEntry(11324));
    const COstTableColProperty* entry = GetColumnProperty(11324);
    EXPECT_EQ(entry->title, "MACD");
    EXPECT_EQ(entry->cellMask, 0x1000075);
    EXPECT_EQ(entry->width, 8);
    EXPECT_EQ(plat::profile::readString("自定义", "11324", "", ColFile()).substr(0, 5), "MACD;");
    EXPECT_EQ(Rows(dlg.GetAvailableList()), (std::vector<std::string>{"旧字段", "MACD"}));

    // The profile doesn't know the field just made; its id is taken all the same (mend).
    formula::CExpression kdj;
    kdj.SetName("随机指标");
    binding.Choose(&kdj);
    dlg.OnNewField();
    EXPECT_EQ(GetColumnTitle(11324), "MACD");
    ASSERT_TRUE(HasColumnEntry(11325));
    EXPECT_EQ(GetColumnProperty(11325)->width, 16);  // twice its GBK bytes
}

} // namespace DlgTableSettingTest_local
#endif
