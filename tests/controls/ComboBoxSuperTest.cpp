// The multi-column combo box: column dividers, the text colour of items with and without a
// record, the highlight, column texts and values, and items that are not there.
#include "controls/ComboBoxSuper.h"

#include "ControlTestHost.h"
#include "platform/controls/ControlConstants.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Screen.h"

#include <QImage>

namespace comboboxsupertest_local {

using namespace ctltest;
using plat::rgb;

constexpr plat::Color kWhite = rgb(255, 255, 255);
constexpr plat::Color kGrey = rgb(192, 192, 192);
constexpr plat::Color kGreen = rgb(0, 128, 0);
constexpr plat::Color kHilite = rgb(10, 36, 106);
constexpr plat::Color kHiliteText = rgb(250, 250, 250);
constexpr plat::Rect kItem{0, 0, 300, 20};

class ComboSuperTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        plat::setSysColor(plat::COLOR_HIGHLIGHT, kHilite);
        plat::setSysColor(plat::COLOR_HIGHLIGHTTEXT, kHiliteText);
        ASSERT_TRUE(host.Make({0, 0, 400, 200}));
        ASSERT_TRUE(combo.create(plat::CBS_DROPDOWNLIST | plat::CBS_OWNERDRAWFIXED | plat::WS_VISIBLE,
                                 {0, 0, 300, 200}, host, 900));
        combo.addString("8888");
        combo.addString("6000");
    }
    void TearDown() override
    {
        combo.destroy();
        host.destroy();
        ControlTest::TearDown();
    }
    // Draws one item on white in green, as a list would.
    QImage Draw(std::uint32_t item, std::uint32_t state = 0)
    {
        QImage img(kItem.width(), kItem.height(), QImage::Format_RGB32);
        img.fill(Qt::white);
        plat::Dc dc(img);
        dc.setTextColor(kGreen);
        dc.setBkColor(kWhite);
        plat::DrawItemStruct dis;
        dis.ctlType = plat::ODT_COMBOBOX;
        dis.itemId = item;
        dis.itemState = state;
        dis.rcItem = kItem;
        dis.dc = &dc;
        plat::LParam result = 0;
        EXPECT_TRUE(combo.reflect(plat::WM_DRAWITEM, 900, reinterpret_cast<plat::LParam>(&dis), &result));
        return img;
    }
    static bool GreyColumn(const QImage& img, int x)
    {
        for (int y = 0; y < kItem.height(); ++y)
            if (At(img, x, y) != kGrey)
                return false;
        return true;
    }
    // Whether any pixel of the first cell has exactly this colour.
    static bool Inked(const QImage& img, plat::Color c)
    {
        for (int y = 0; y < kItem.height(); ++y)
            for (int x = 1; x < 50; ++x)
                if (At(img, x, y) == c)
                    return true;
        return false;
    }
    CommandHost host;
    CComboBoxSuper combo;
};

TEST_F(ComboSuperTest, NeverSetColumnsDrawGreyLinesEveryFiftyPixels)
{
    EXPECT_EQ(combo.GetColumnCount(), 100);
    const QImage img = Draw(0);
    // The text rectangle starts 1 pixel in, so the lines lie at 51, 101, ...
    for (int x : {51, 101, 151, 201, 251})
        EXPECT_TRUE(GreyColumn(img, x)) << x;
    EXPECT_FALSE(GreyColumn(img, 50));
    EXPECT_FALSE(GreyColumn(img, 76));
}

TEST_F(ComboSuperTest, TwoColumnsOfSixtyAndThirtyDrawOneLine)
{
    combo.SetColumnCount(2);
    combo.SetColumnWidth(0, 60);
    combo.SetColumnWidth(1, 30);
    combo.SetColumnWidth(5, 99); // no such column: nothing changes
    EXPECT_EQ(combo.GetColumnCount(), 2);
    combo.SetItemText(0, 1, "浦发银行浦发银行");
    const QImage img = Draw(0);
    EXPECT_TRUE(GreyColumn(img, 61));
    int lines = 0;
    for (int x = 0; x < kItem.width(); ++x)
        lines += GreyColumn(img, x);
    EXPECT_EQ(lines, 1);
    // The second column runs to the item's right edge: its long text passes x 91.
    bool inkPast = false;
    for (int y = 0; y < kItem.height(); ++y)
        for (int x = 95; x < kItem.width(); ++x)
            inkPast = inkPast || At(img, x, y) != kWhite;
    EXPECT_TRUE(inkPast);
}

TEST_F(ComboSuperTest, OneColumnDrawsTheListTextWithoutLines)
{
    combo.SetColumnCount(1);
    const QImage img = Draw(0);
    for (int x = 0; x < kItem.width(); ++x)
        EXPECT_FALSE(GreyColumn(img, x)) << x;
    EXPECT_TRUE(Inked(img, kGreen));
}

TEST_F(ComboSuperTest, ARecordMakesTheTextBlack)
{
    QImage img = Draw(0);
    EXPECT_TRUE(Inked(img, kGreen));
    EXPECT_FALSE(Inked(img, rgb(0, 0, 0)));
    EXPECT_EQ(combo.GetItemValue(0), 0u); // touches the record
    img = Draw(0);
    EXPECT_FALSE(Inked(img, kGreen));
    EXPECT_TRUE(Inked(img, rgb(0, 0, 0)));
}

TEST_F(ComboSuperTest, ASelectedItemTakesTheHighlightColours)
{
    const QImage img = Draw(1, plat::ODS_SELECTED);
    EXPECT_EQ(At(img, 2, 1), kHilite);
    EXPECT_TRUE(Inked(img, kHiliteText));
    // With a record of colour 0 the selected text keeps the highlight text colour.
    combo.SetItemValue(1, 5);
    EXPECT_TRUE(Inked(Draw(1, plat::ODS_SELECTED), kHiliteText));
}

TEST_F(ComboSuperTest, ItemsThatAreNotThereDrawNothing)
{
    for (std::uint32_t item : {2u, 3u, 0xFFFFFFFFu}) {
        const QImage img = Draw(item);
        for (int x = 0; x < kItem.width(); x += 7)
            EXPECT_EQ(At(img, x, 10), kWhite) << item;
    }
    combo.ResetContent();
    const QImage img = Draw(0);
    EXPECT_EQ(At(img, 51, 10), kWhite);
}

TEST_F(ComboSuperTest, ColumnTextsValuesAndRecords)
{
    EXPECT_EQ(combo.GetItemText(0, 0), "8888");
    EXPECT_EQ(combo.GetItemRecord(5), nullptr);
    EXPECT_EQ(combo.GetItemRecord(-1), nullptr);
    // A column never set reads empty and leaves an empty entry.
    EXPECT_EQ(combo.GetItemText(1, 3), "");
    ComboItemRecord* record = combo.GetItemRecord(1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->mapStrings.count(3), 1u);
    EXPECT_EQ(record->crTextColor, 0u);
    EXPECT_EQ(combo.GetItemRecord(1), record);
    combo.SetItemText(1, 2, "深圳");
    EXPECT_EQ(combo.GetItemText(1, 2), "深圳");
    combo.SetItemValue(1, 77);
    EXPECT_EQ(combo.GetItemValue(1), 77u);
    EXPECT_EQ(combo.GetItemValue(9), 0u);
    combo.SetItemText(9, 1, "x"); // outside: nothing happens
    EXPECT_EQ(combo.GetItemText(9, 1), "");
    // A foreign value in the item data is not taken for a record.
    combo.setItemData(0, 12345);
    ComboItemRecord* fresh = combo.GetItemRecord(0);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(reinterpret_cast<std::uintptr_t>(fresh), 12345u);
    // Deleting the item frees its record; the next item moves up with its own.
    EXPECT_EQ(combo.DeleteString(0), 1);
    EXPECT_EQ(combo.GetItemRecord(0), record);
    EXPECT_EQ(combo.GetItemText(0, 2), "深圳");
}

}  // namespace comboboxsupertest_local
using namespace comboboxsupertest_local;
