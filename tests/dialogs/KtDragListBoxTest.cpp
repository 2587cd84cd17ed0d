// The settings dialogs' drag list and the line style combo: fixed rows, the drop rules, the
// owning dialog's hooks, and the rows they draw.
#include "tests/controls/SettingsControlsTestSupport.h"
#include "controls/OwnerDrawFrame.h"
#include "dialogs/KtDragListBox.h"
#include "controls/LineStyleComboBox.h"
#include "dialogs/settings/CommonTechSetDlg.h"
#include "dialogs/settings/DlgTableColSetting.h"
#include "platform/controls/ControlMessages.h"
#include "platform/paint/Dc.h"
#include "platform/ui/App.h"

#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

namespace ktdraglistboxtest_local {

class KtDragListBoxTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ctltest::EnsureApp(); }
    void SetUp() override
    {
        ASSERT_TRUE(ctltest::MakePopupHost(host, plat::Rect{100, 100, 400, 500}));
        ASSERT_TRUE(list.create(plat::WS_VISIBLE | plat::LBS_NOTIFY, plat::Rect{0, 0, 200, 380}, host, 300));
        for (int i = 0; i < 8; ++i) {
            list.addString("r" + std::to_string(i));
            list.setItemData(i, std::uintptr_t(100 + i));
        }
        plat::App::processEvents(10);
    }
    plat::Point Centre(int row)
    {
        plat::Rect r;
        EXPECT_TRUE(list.getItemRect(row, &r));
        return r.center();
    }
    // Drags row `from` onto the row `to` (the destination the drop finds).
    void Drag(int from, int to)
    {
        const plat::Point a = Centre(from), b = Centre(to);
        list.send(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::makeLParam(a.x, a.y));
        list.send(plat::WM_MOUSEMOVE, plat::MK_LBUTTON, plat::makeLParam(b.x, b.y));
        list.send(plat::WM_LBUTTONUP, 0, plat::makeLParam(b.x, b.y));
    }
    std::string Order() const
    {
        std::string s;
        for (int i = 0; i < list.getCount(); ++i) s += list.getText(i).substr(1);
        return s;
    }

    plat::Window host;
    CKtDragListBox list;
};

TEST_F(KtDragListBoxTest, DropRules)
{
    struct Case {
        int from, to;
        const char* order;
    } cases[] = {
        {5, 1, "01234567"},  // no drop before the first three rows
        {1, 5, "01234567"},  // the first three rows never move
        {3, 4, "01234567"},  // onto the next row: the same place
        {3, 3, "01234567"},
        {3, 5, "01243567"},
        {6, 3, "01264357"},
    };
    for (const Case& c : cases) {
        Drag(c.from, c.to);
        EXPECT_EQ(Order(), c.order) << c.from << " -> " << c.to;
    }
}

TEST_F(KtDragListBoxTest, AMovedRowIsSelectedWithItsData)
{
    Drag(3, 5);
    EXPECT_EQ(list.getCurSel(), 4);
    EXPECT_EQ(list.getText(4), "r3");
    EXPECT_EQ(list.getItemData(4), std::uintptr_t(103));
    EXPECT_EQ(list.insertMark(), -1);
}

TEST(KtDragListBoxDialogs, ColumnListStoresTheEditsOfTheColumnBeingLeft)
{
    ctltest::EnsureApp();
    CDlgTableColSetting dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    CKtDragListBox& columns = dlg.GetColumnList();
    EXPECT_EQ(columns.GetMode(), CKtDragListBox::kModeColumns);
    for (int i = 0; i < 5; ++i) columns.addString("c" + std::to_string(i));
    plat::App::processEvents(10);
    columns.setCurSel(1);
    plat::Rect r1, r3;
    ASSERT_TRUE(columns.getItemRect(1, &r1));
    ASSERT_TRUE(columns.getItemRect(3, &r3));
    columns.send(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::makeLParam(r1.center().x, r1.center().y));
    columns.send(plat::WM_LBUTTONUP, 0, plat::makeLParam(r1.center().x, r1.center().y));
    EXPECT_TRUE(dlg.GetStoredRows().empty());  // the same row: nothing to store
    columns.send(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::makeLParam(r3.center().x, r3.center().y));
    columns.send(plat::WM_LBUTTONUP, 0, plat::makeLParam(r3.center().x, r3.center().y));
    EXPECT_EQ(dlg.GetStoredRows(), (std::vector<int>{1}));
    EXPECT_EQ(columns.getCurSel(), 3);
    dlg.destroy();
}

TEST(KtDragListBoxDialogs, DoubleClickMovesAnIndicatorToTheOtherList)
{
    ctltest::EnsureApp();
    CCommonTechSetDlg dlg;
    ASSERT_TRUE(dlg.createModeless(nullptr));
    CCommonTechSetDlg::ListData macd{nullptr, "MACD"}, kdj{nullptr, "KDJ"};
    CKtDragListBox& left = dlg.GetLeftList();
    EXPECT_EQ(left.GetMode(), CKtDragListBox::kModeIndicators);
    left.resetContent();
    left.addString("MACD");
    left.setItemData(0, reinterpret_cast<std::uintptr_t>(&macd));
    left.addString("KDJ");
    left.setItemData(1, reinterpret_cast<std::uintptr_t>(&kdj));
    plat::App::processEvents(10);
    plat::Rect r;
    ASSERT_TRUE(left.getItemRect(1, &r));
    left.send(plat::WM_LBUTTONDBLCLK, plat::MK_LBUTTON, plat::makeLParam(r.center().x, r.center().y));
    // The left line stays, marked as chosen; the right list gains it.
    ASSERT_EQ(left.getCount(), 2);
    EXPECT_EQ(left.getText(1), "KDJ*");
    EXPECT_EQ(kdj.strText, "KDJ*");
    ASSERT_EQ(dlg.GetRightList().getCount(), 1);
    EXPECT_EQ(dlg.GetRightList().getText(0), "KDJ");

    // An owner-drawn indicator row: the text right of the icon and the blue frame when selected.
    const QImage img = ctltest::DrawRowImage(160, 18, 0, reinterpret_cast<std::uintptr_t>(&macd), plat::ODS_SELECTED, 0,
                                             [&left](const plat::DrawItemStruct& dis) { left.DrawRow(dis); });
    const QColor frame = img.pixelColor(CKtDragListBox::kIndicatorIconWidth, 9);
    EXPECT_EQ(plat::rgb(frame.red(), frame.green(), frame.blue()), kRowSelectionFrame);
    dlg.destroy();
}

// --- line style combo -------------------------------------------------------------------------

class LineStyleComboTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ctltest::EnsureApp(); }
    void SetUp() override
    {
        ASSERT_TRUE(ctltest::MakePopupHost(host, plat::Rect{100, 100, 400, 300}));
        ASSERT_TRUE(combo.create(plat::WS_VISIBLE | plat::CBS_DROPDOWNLIST | plat::CBS_OWNERDRAWFIXED,
                                 plat::Rect{0, 0, 200, 200}, host, 400));
    }
    int Add(int value, const char* caption = "", uint32_t tag = 0)
    {
        LineStyleRecord r;
        r.nValue = value;
        std::snprintf(r.szCaption, sizeof r.szCaption, "%s", caption);
        r.dwTag = tag;
        return combo.AddRecord(r);
    }
    QImage Draw(int row, int width = 100, int height = 20)
    {
        return ctltest::DrawRowImage(width, height, row, combo.getItemData(row), 0, plat::ODT_COMBOBOX,
                                     [this](const plat::DrawItemStruct& dis) { combo.DrawRow(dis); });
    }
    static int BlackRowsAt(const QImage& img, int x)
    {
        int n = 0;
        for (int y = 0; y < img.height(); ++y) n += img.pixelColor(x, y) == QColor(Qt::black);
        return n;
    }

    plat::Window host;
    CLineStyleComboBox combo;
};

TEST_F(LineStyleComboTest, WidthRowsDrawAtLeastOnePixel)
{
    combo.SetSampleKind(CLineStyleComboBox::kSampleWidth);
    const int zero = Add(0), negative = Add(-3), four = Add(4);
    EXPECT_EQ(BlackRowsAt(Draw(zero), 50), 1);
    EXPECT_EQ(BlackRowsAt(Draw(negative), 50), 1);
    EXPECT_EQ(BlackRowsAt(Draw(four), 50), 4);
}

TEST_F(LineStyleComboTest, SampleRunsAcrossTheRowWithoutCaption)
{
    combo.SetSampleKind(CLineStyleComboBox::kSamplePenStyle);
    const int bare = Add(0), captioned = Add(0, "实线");
    const QImage a = Draw(bare), b = Draw(captioned);
    EXPECT_EQ(a.pixelColor(97, 10), QColor(Qt::black));  // to left + width - 2
    EXPECT_NE(b.pixelColor(60, 10), QColor(Qt::black));  // the sample ends at the row height
    EXPECT_EQ(b.pixelColor(5, 10), QColor(Qt::black));

    combo.SetSampleKind(CLineStyleComboBox::kSampleColour);
    const int colour = Add(int32_t(plat::rgb(0, 200, 0)));
    const QColor c = Draw(colour).pixelColor(50, 10);
    EXPECT_EQ(plat::rgb(c.red(), c.green(), c.blue()), plat::rgb(0, 200, 0));
}

TEST_F(LineStyleComboTest, SelectingByValueAndTag)
{
    Add(1, "", 11);
    Add(2, "", 22);
    Add(-1, "自动", 33);
    EXPECT_EQ(combo.SelectByValue(2), 1);
    EXPECT_EQ(combo.getCurSel(), 1);
    EXPECT_EQ(combo.SelectByValue(7), -1);
    EXPECT_EQ(combo.getCurSel(), plat::CB_ERR);
    EXPECT_EQ(combo.SelectByTag(33), 2);
    EXPECT_EQ(combo.SelectByTag(99), -1);
    EXPECT_EQ(combo.DeleteString(0), 2);
    EXPECT_EQ(combo.GetRecord(0)->nValue, 2);
}

TEST_F(LineStyleComboTest, SortedComboOrdersByValue)
{
    CLineStyleComboBox sorted;
    ASSERT_TRUE(sorted.create(plat::WS_VISIBLE | plat::CBS_DROPDOWNLIST | plat::CBS_OWNERDRAWFIXED | plat::CBS_SORT,
                              plat::Rect{0, 0, 200, 200}, host, 401));
    for (int v : {5, 1, 3}) {
        LineStyleRecord r;
        r.nValue = v;
        sorted.AddRecord(r);
    }
    EXPECT_EQ(sorted.GetRecord(0)->nValue, 1);
    EXPECT_EQ(sorted.GetRecord(1)->nValue, 3);
    EXPECT_EQ(sorted.GetRecord(2)->nValue, 5);
}

}  // namespace ktdraglistboxtest_local
using namespace ktdraglistboxtest_local;
