// The report list: set-up from column records, cells by column id, row height, fonts from the
// profile, texts that are cut to fit.
#include "ListsTestSupport.h"

#include "tests/common/TestAppServices.h"
#include "controls/lists/GfxListCtrl.h"
#include "platform/base/Profile.h"
#include "platform/paint/Dc.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace GfxListCtrlTest_local {

using namespace liststest;
namespace fs = std::filesystem;

class GfxListCtrlTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        ASSERT_TRUE(owner.Make());
    }
    bool Create(CGfxListCtrl& list, std::uint32_t extra = 0)
    {
        return list.create(plat::LVS_REPORT | plat::LVS_OWNERDRAWFIXED | plat::WS_VISIBLE | extra,
                           plat::Rect{0, 0, 450, 250}, owner, 7, 0);
    }
    CellInfoOwner owner;
};

TEST_F(GfxListCtrlTest, SetupListPutsALeadingColumnBeforeTheOwnersColumns)
{
    for (bool wide : {false, true}) {
        CGfxListCtrl list;
        ASSERT_TRUE(Create(list));
        auto columns = MakeColumns(8);
        list.SetupList(columns, "", true, 17, wide);
        EXPECT_TRUE(columns.empty());
        ASSERT_EQ(list.GetColumnCount(), 9);
        EXPECT_EQ(list.GetColumnId(0), 0);
        EXPECT_EQ(list.getColumnWidth(0), wide ? 20 : 0);
        EXPECT_EQ(list.getColumnText(0), "");
        for (int i = 1; i <= 8; ++i) {
            EXPECT_EQ(list.GetColumnId(i), i);
            EXPECT_EQ(list.getColumnText(i), "c" + std::to_string(i));
        }
        // The leading column keeps its width and draws no sort mark.
        EXPECT_EQ(list.GetHeaderCtrl().m_dwNoSortMark & 1u, 1u);
        EXPECT_EQ(list.GetHeaderCtrl().m_dwLockedWidth & 1u, 1u);
        EXPECT_EQ(list.GetFlags() & 0xF, 0xFu);
    }
    EXPECT_FALSE(fs::exists(path("Setting/Gfx-Column.ini")));
}

TEST_F(GfxListCtrlTest, AnEmptyColumnArrayLeavesTheListWithoutColumns)
{
    CGfxListCtrl list;
    ASSERT_TRUE(Create(list));
    std::vector<std::unique_ptr<ColParam>> none;
    list.SetupList(none, "x", true, 17, false);
    EXPECT_EQ(list.GetColumnManager(), nullptr);
    EXPECT_EQ(list.GetColumnCount(), 0);
    EXPECT_FALSE(list.SetItemInt(0, 1, 5));
    EXPECT_EQ(list.GetItemTextById(0, 1), "");
}

TEST_F(GfxListCtrlTest, ANamedListTakesItsSavedLayout)
{
    const std::string ini = path("Setting/Gfx-Column.ini");
    ASSERT_TRUE(plat::profile::writeString("GfxLists\\明细", "NumDef", "3", ini));
    ASSERT_TRUE(plat::profile::writeString("GfxLists\\明细", "DefColId 0", "0", ini));
    ASSERT_TRUE(plat::profile::writeString("GfxLists\\明细", "DefColId 1", "3", ini));
    ASSERT_TRUE(plat::profile::writeString("GfxLists\\明细", "DefColId 2", "1", ini));
    CGfxListCtrl list;
    ASSERT_TRUE(Create(list));
    auto columns = MakeColumns(3);
    list.SetupList(columns, "明细", true, 17, false);
    ASSERT_EQ(list.GetColumnCount(), 3);
    EXPECT_EQ(list.GetColumnId(1), 3);
    EXPECT_EQ(list.GetColumnId(2), 1);
    const int row = list.InsertItemEx(0, 42);
    EXPECT_TRUE(list.SetItemInt(row, 3, -7));
    EXPECT_EQ(list.getItemText(row, 1), "-7");
    EXPECT_EQ(list.getItemData(row), 42u);
    // Not shown: nowhere to put it.
    EXPECT_FALSE(list.SetItemInt(row, 2, 1));
}

TEST_F(GfxListCtrlTest, CellsAreSetByColumnId)
{
    CGfxListCtrl list;
    ASSERT_TRUE(Create(list));
    auto columns = MakeColumns(3);
    list.SetupList(columns, "", true, 17, false);
    const int row = list.InsertItemEx(0, 0);
    EXPECT_TRUE(list.SetItemDouble(row, 1, 3.14159f, 2));
    EXPECT_EQ(list.GetItemTextById(row, 1), "3.14");
    EXPECT_TRUE(list.SetItemDouble(row, 1, 2.5f, -3));
    EXPECT_EQ(list.GetItemTextById(row, 1), "2");
    EXPECT_TRUE(list.SetItemString(row, 2, "  abc  "));
    EXPECT_EQ(list.GetItemTextById(row, 2), "abc");
    EXPECT_TRUE(list.SetItemString(row, 3, "\t浦发 银行\r\n"));
    EXPECT_EQ(list.GetItemTextById(row, 3), "浦发 银行");
    std::string text;
    EXPECT_TRUE(list.GetCellText(row, 2, text));
    EXPECT_EQ(text, "abc");
    EXPECT_FALSE(list.GetCellText(row, 9, text));
    EXPECT_FALSE(list.SetItemInt(row, 9, 1));
}

TEST_F(GfxListCtrlTest, RowHeightIsTheGivenOneBeforeTheWindowAndTheFontsAfter)
{
    CGfxListCtrl list;
    list.SetRowHeight(23, false);
    EXPECT_EQ(list.GetRowHeight(), 23);
    ASSERT_TRUE(Create(list));
    auto columns = MakeColumns(2);
    list.SetupList(columns, "", false, 17, false);
    list.SetRowHeight(23, false);
    plat::Dc measure;
    plat::LogFont lf;
    ASSERT_TRUE(list.GetListFont(&lf));
    measure.selectFont(plat::Font(lf));
    const int expected = measure.getTextExtent("列表字体").cy + 8;
    EXPECT_EQ(list.GetRowHeight(), expected);
    // The list view measured its rows again.
    list.InsertItemEx(0, 0);
    list.InsertItemEx(1, 0);
    plat::Rect r0, r1;
    ASSERT_TRUE(list.getItemRect(0, &r0));
    ASSERT_TRUE(list.getItemRect(1, &r1));
    EXPECT_EQ(r1.top - r0.top, expected);
}

TEST_F(GfxListCtrlTest, TheEmptyTextChangesOnlyWhileTheListHasNoRows)
{
    CGfxListCtrl list;
    ASSERT_TRUE(Create(list));
    auto columns = MakeColumns(2);
    list.SetupList(columns, "", true, 17, false);
    EXPECT_EQ(list.GetEmptyText(), "请求数据中，请稍候...");
    list.InsertItemEx(0, 0);
    list.SetEmptyText("无数据");
    EXPECT_EQ(list.GetEmptyText(), "请求数据中，请稍候...");
    list.ResetContent();
    EXPECT_EQ(list.GetEmptyText(), "请求数据中，请稍候...");
    EXPECT_EQ(list.GetHeaderCtrl().m_nSortColumn, -1);
    list.SetEmptyText("无数据");
    EXPECT_EQ(list.GetEmptyText(), "无数据");
}

TEST_F(GfxListCtrlTest, ColumnsMoveWithTheirTextsAndTheLeadingOneStays)
{
    CGfxListCtrl list;
    ASSERT_TRUE(Create(list));
    auto columns = MakeColumns(3);
    list.SetupList(columns, "", true, 17, false);
    const int row = list.InsertItemEx(0, 0);
    list.SetItemString(row, 1, "one");
    list.SetItemString(row, 3, "three");
    int from = 0, to = 2;
    EXPECT_EQ(list.MoveColumn(from, to), 0);
    from = 3;
    to = 0;
    EXPECT_EQ(list.MoveColumn(from, to), 1);
    EXPECT_EQ(to, 1);
    EXPECT_EQ(list.GetColumnId(1), 3);
    EXPECT_EQ(list.getItemText(row, 1), "three");
    EXPECT_EQ(list.getItemText(row, 2), "one");
    EXPECT_EQ(list.getColumnText(1), "c3");
    // Dropped on its own edge: nothing moves.
    from = 1;
    to = 2;
    EXPECT_EQ(list.MoveColumn(from, to), 0);
    EXPECT_EQ(list.GetColumnId(1), 3);
}

TEST_F(GfxListCtrlTest, InsertColumnExGivesTheColumnItsPositionAsIdAndItsMasks)
{
    CGfxListCtrl list;
    ASSERT_TRUE(Create(list));
    EXPECT_EQ(list.InsertColumnEx(0, "a", 0, 40, GFXC_EDIT), 0);
    EXPECT_EQ(list.InsertColumnEx(1, "b", 1, 40, GFXC_CURRENCY | GFXC_SORTABLE | GFXC_IMAGE), 1);
    EXPECT_EQ(list.GetColumnId(1), 1);
    EXPECT_EQ(list.m_dwEditColumns, 1u);
    EXPECT_EQ(list.m_dwCurrencyColumns, 2u);
    EXPECT_EQ(list.m_dwImageColumns, 2u);
    EXPECT_TRUE(list.GetHeaderCtrl().IsAscending(1));
    list.SetHeaderImage(1, 12);
    EXPECT_EQ(list.getColumnText(1), "12_");
    list.DeleteAllColumns();
    EXPECT_EQ(list.GetColumnCount(), 0);
}

TEST_F(GfxListCtrlTest, SelectionHelpersWalkTheRows)
{
    CGfxListCtrl list;
    ASSERT_TRUE(Create(list));
    auto columns = MakeColumns(1);
    list.SetupList(columns, "", true, 17, false);
    EXPECT_FALSE(list.CanSelectNext());
    list.SelectFirstItem();
    for (int i = 0; i < 3; ++i)
        list.InsertItemEx(i, 0);
    list.SelectFirstItem();
    EXPECT_FALSE(list.CanSelectPrev());
    EXPECT_TRUE(list.CanSelectNext());
    list.SelectNextItem();
    EXPECT_NE(list.getItemState(1, plat::LVIS_SELECTED), 0u);
    list.setItemState(-1, 0, plat::LVIS_SELECTED);
    list.SelectLastItem();
    EXPECT_NE(list.getItemState(2, plat::LVIS_FOCUSED), 0u);
    EXPECT_TRUE(list.CanSelectPrev());
    EXPECT_FALSE(list.CanSelectNext());
    list.SelectPrevItem();
    EXPECT_NE(list.getItemState(1, plat::LVIS_SELECTED), 0u);
}

TEST_F(GfxListCtrlTest, EveryNewListBringsTheSchemeUpToDate)
{
    const std::string file = path("Exchange/FaceDir/.ini");
    for (int i = 0; i < 3; ++i) {
        CGfxListCtrl list;
        EXPECT_EQ(theColorManager.GetParams().size(), 41u);
    }
    EXPECT_EQ(plat::profile::keyNames(kColorSection, file).size(), 41u);
    // A scheme edited meanwhile reaches the lists made afterwards.
    ASSERT_TRUE(plat::profile::writeString(kColorSection, "列表-线颜色", "1,2,3", file));
    CGfxListCtrl list;
    EXPECT_EQ(theColorManager.m_crListLine, plat::rgb(1, 2, 3));
}

TEST_F(GfxListCtrlTest, ASchemeChangeReachesTheLists)
{
    CGfxListCtrl list;
    ASSERT_TRUE(Create(list));
    const plat::Color saved = theColorManager.m_crListTextBk;
    theColorManager.m_crListTextBk = plat::rgb(9, 8, 7);
    CBackground::BroadcastSchemeChange();
    EXPECT_EQ(list.bkColor(), plat::rgb(9, 8, 7));
    list.EnableColorScheme(false);
    EXPECT_EQ(list.bkColor(), ctltest::kTestWindow);
    theColorManager.m_crListTextBk = plat::rgb(1, 1, 1);
    CBackground::BroadcastSchemeChange();
    EXPECT_EQ(list.bkColor(), ctltest::kTestWindow);
    theColorManager.m_crListTextBk = saved;
}

TEST(GfxListFont, TheRecordIsReadFieldByField)
{
    plat::LogFont lf;
    lf.height = -14;
    lf.width = 3;
    lf.escapement = 900;
    lf.orientation = 900;
    lf.weight = 700;
    lf.italic = true;
    lf.strikeOut = true;
    lf.charSet = 134;
    lf.faceName = "宋体";
    const std::vector<std::uint8_t> bytes = WriteGfxLogFont(lf);
    ASSERT_EQ(bytes.size(), kGfxLogFontBytes);
    EXPECT_EQ(bytes[0], 0xF2);  // -14, little-endian
    EXPECT_EQ(bytes[3], 0xFF);
    EXPECT_EQ(bytes[23], 134);
    EXPECT_EQ(bytes[28], 0xCB);  // 宋 in GBK
    EXPECT_EQ(bytes[29], 0xCE);
    plat::LogFont back;
    ASSERT_TRUE(ReadGfxLogFont(bytes, back));
    EXPECT_EQ(back, lf);
    std::vector<std::uint8_t> shortRecord(bytes.begin(), bytes.end() - 1);
    EXPECT_FALSE(ReadGfxLogFont(shortRecord, back));
    // A face of 32 letters without a terminator still reads its 32.
    std::vector<std::uint8_t> full = bytes;
    for (int i = 28; i < 60; ++i)
        full[i] = 'A';
    ASSERT_TRUE(ReadGfxLogFont(full, back));
    EXPECT_EQ(back.faceName, std::string(32, 'A'));
}

TEST_F(GfxListCtrlTest, TheFirstProfileFontStaysForEveryList)
{
    commontest::TestAppServices app;
    CGfxListCtrl before;
    plat::LogFont lf;
    ASSERT_TRUE(before.GetListFont(&lf));
    plat::LogFont record;
    record.height = -15;
    record.faceName = "Arial";
    std::vector<std::uint8_t> bytes = WriteGfxLogFont(record);
    ASSERT_TRUE(app.WriteProfileBinary(kGfxFontSection, kGfxFontEntry, bytes.data(), bytes.size() - 2));
    CGfxListCtrl wrongLength;
    ASSERT_TRUE(wrongLength.GetListFont(&lf));
    EXPECT_NE(lf.faceName, "Arial");
    ASSERT_TRUE(app.WriteProfileBinary(kGfxFontSection, kGfxFontEntry, bytes.data(), bytes.size()));
    CGfxListCtrl first;
    ASSERT_TRUE(first.GetListFont(&lf));
    EXPECT_EQ(lf.faceName, "Arial");
    EXPECT_EQ(lf.height, -15);
    record.faceName = "Courier";
    bytes = WriteGfxLogFont(record);
    ASSERT_TRUE(app.WriteProfileBinary(kGfxFontSection, kGfxFontEntry, bytes.data(), bytes.size()));
    CGfxListCtrl second;
    ASSERT_TRUE(second.GetListFont(&lf));
    EXPECT_EQ(lf.faceName, "Arial");
}

TEST_F(GfxListCtrlTest, FitTextCutsWholeCharactersBeforeTheDots)
{
    plat::Dc dc;
    dc.selectFont(plat::Font());
    const std::string name = "浦发银行股份有限公司";
    EXPECT_EQ(CGfxListCtrl::FitText(dc, name, 1000, 0), name);
    EXPECT_EQ(CGfxListCtrl::FitText(dc, "", 1, 0), "");
    const int full = dc.getTextExtent(name).cx;
    for (int width : {full - 1, full / 2, 30, 1}) {
        const std::string fit = CGfxListCtrl::FitText(dc, name, width, 2);
        ASSERT_GE(fit.size(), 3u) << width;
        EXPECT_EQ(fit.substr(fit.size() - 3), "...") << width;
        const std::string head = fit.substr(0, fit.size() - 3);
        EXPECT_EQ(head.size() % 3, 0u) << width;  // whole three-byte characters
        EXPECT_EQ(name.compare(0, head.size(), head), 0) << width;
        if (!head.empty()) {
            EXPECT_LE(dc.getTextExtent(fit).cx + 2, width) << width;
        }
    }
}

} // namespace GfxListCtrlTest_local
