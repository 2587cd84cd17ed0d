// The right-hand table base: layout, drawn cells and marks, keyboard scrolling, the quote
// request, and the shared quote record readers.
#include "chart/right/DrawRTable.h"

#include <QImage>
#include <clocale>
#include <cstring>

#include <gtest/gtest.h>

#include "chart/PainterTestSupport.h"
#include "chart/objects/CutBase.h"
#include "chart/right/QuoteRecords.h"
#include "host/FakePaneHost.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "common/ValueFormat.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/ClassRegistry.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Window.h"
#include "platform/ui/Messages.h"

namespace RightTableTest_local {

plat::Color NamedColour(const char* name)
{
    const ColorProperty* c = paintertest::Settings()->FindColorEntry(name);
    return c ? c->crColor : plat::Color(0);
}

// Records every value text the table draws, with its rectangle and colour.
class RecordingTable : public CDrawRTable {
public:
    struct Drawn {
        std::string text;
        plat::Rect rect;
        plat::Color colour = 0;
    };
    using CDrawRTable::CDrawRTable;
    int DrawCellText(plat::Dc* dc, const std::string& text, int length, plat::Rect& rect, unsigned format) override
    {
        drawn.push_back({text, rect, dc ? dc->textColor() : 0});
        return CDrawRTable::DrawCellText(dc, text, length, rect, format);
    }
    std::vector<Drawn> drawn;
};

CGridLineArray Lines(std::initializer_list<GridLineInfo> items)
{
    CGridLineArray list;
    for (const GridLineInfo& i : items)
        list.Add(i);
    return list;
}

GridLineInfo Line(int size, std::uint16_t flags, std::uint16_t format = 0, const ColorProperty* value = nullptr,
                  const char* title = "")
{
    return GridLineInfo(size, title, flags, format, nullptr, value);
}

void Fill(CDrawRTable& t, int columns, int blocks, const CGridLineArray& cols, const CGridLineArray& rows)
{
    ASSERT_EQ(t.FillCells(0, columns, 0, blocks, nullptr, plat::PS_NULL, 1, 1, nullptr, nullptr, cols, rows, nullptr), 1);
}

class RightTable : public ::testing::Test {
protected:
    void SetUp() override { paintertest::Settings(); }
};

TEST_F(RightTable, OneRowTemplateFillsTheHeightAndGrowsWithIt)
{
    CDrawRTable t(plat::Rect{0, 0, 100, 100});
    Fill(t, 1, 1, Lines({Line(60, kGridDrawn)}), Lines({Line(20, kGridDrawn)}));
    EXPECT_EQ(t.GetRowsPerBlock(), 5);
    EXPECT_EQ(t.GetCellCount(), 5);
    const plat::Rect taller{0, 0, 100, 140};
    t.SetRect(&taller, nullptr);
    EXPECT_EQ(t.GetRowsPerBlock(), 7);
    EXPECT_EQ(t.GetCellCount(), 7);
}

TEST_F(RightTable, ExplicitRowsAreCutIntoBlocksByPosition)
{
    CDrawRTable t(plat::Rect{0, 0, 200, 400});
    CGridLineArray rows;
    for (int i = 0; i < 10; ++i)
        rows.Add(Line(20 + 2 * i, kGridDrawn));
    Fill(t, 1, 2, Lines({Line(60, kGridDrawn)}), rows);
    EXPECT_TRUE(t.HasStyle(kRTableExplicitRows));
    EXPECT_EQ(t.GetRowsPerBlock(), 5);
    plat::Rect cell;
    ASSERT_TRUE(t.GetCellRect(0, 7, &cell));
    plat::Rect own;
    t.GetRect(&own);
    const plat::Rect area = t.DeflateToCellArea(own);
    EXPECT_EQ(cell.left, area.left + own.width() / 2);
    EXPECT_EQ(cell.top, area.top + (20 + 10) + (20 + 12)); // descriptors 5 and 6 above it
    EXPECT_EQ(cell.height(), 20 + 14);                     // descriptor 7's own height
}

TEST_F(RightTable, CellIndexRectAndSavedRectangle)
{
    CDrawRTable t(plat::Rect{0, 0, 300, 100});
    Fill(t, 3, 1, Lines({Line(50, kGridDrawn), Line(60, kGridDrawn), Line(70, kGridDrawn)}),
         Lines({Line(20, kGridDrawn)}));
    plat::Rect last;
    ASSERT_TRUE(t.GetCellRect(2, 0, &last));
    EXPECT_EQ(last.width(), 65);
    plat::Rect middle;
    ASSERT_TRUE(t.GetCellRect(1, 0, &middle));
    EXPECT_EQ(middle.width(), 60);

    struct Case {
        int column, row, index;
    } cases[] = {{-1, 0, -1}, {3, 0, -1}, {0, -1, -1}, {0, 0, 0}, {2, 1, 5}, {0, 5, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(t.GetCellIndex(c.column, c.row), c.index) << c.column << "," << c.row;
    EXPECT_EQ(t.GetCellPos(5), (plat::Point{2, 1}));
    EXPECT_EQ(t.GetCellPos(-1), (plat::Point{-1, -1}));

    t.SetCellText(0, 3, "+1.00");
    plat::Rect expected;
    ASSERT_TRUE(t.GetCellRect(0, 3, &expected));
    EXPECT_EQ(t.GetSavedRect(), expected);
    std::string text = "kept";
    t.GetCellText(0, 9, text);
    EXPECT_EQ(text, "kept");
    t.GetCellText(0, 3, text);
    EXPECT_EQ(text, "+1.00");
    plat::Rect none{1, 1, 2, 2};
    EXPECT_FALSE(t.GetCellRect(0, 99, &none));
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(RightTable, IsMadeByClassNameWithItsDefaults)
{
    std::unique_ptr<CKtBase> made = plat::ClassRegistry::create<CKtBase>("CDrawRTable");
    ASSERT_NE(made, nullptr);
    auto* t = dynamic_cast<CDrawRTable*>(made.get());
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->IsRightPanelLook());
    EXPECT_EQ(t->GetBlockCount(), 1);
    EXPECT_EQ(t->GetHoverCell(), -1);
    EXPECT_EQ(t->GetStockCount(), 0);
    EXPECT_EQ(t->GetHandleCursor(3), 28550);
    EXPECT_FALSE(t->OnLButtonDown(0, 1, 1, nullptr));
}

TEST_F(RightTable, AnEmptyDescriptorListChangesNothing)
{
    CDrawRTable t(plat::Rect{0, 0, 100, 100});
    Fill(t, 1, 1, Lines({Line(60, kGridDrawn)}), Lines({Line(20, kGridDrawn)}));
    const int cells = t.GetCellCount();
    CGridLineArray empty;
    EXPECT_EQ(t.FillCells(0, 2, 1, 1, nullptr, plat::PS_NULL, 1, 1, nullptr, nullptr, empty,
                          Lines({Line(20, kGridDrawn)}), nullptr),
              0);
    EXPECT_EQ(t.FillCells(0, 2, 1, 1, nullptr, plat::PS_NULL, 1, 1, nullptr, nullptr,
                          Lines({Line(20, kGridDrawn)}), empty, nullptr),
              0);
    EXPECT_EQ(t.GetCellCount(), cells);
    EXPECT_EQ(t.GetColumnCount(), 1);
    EXPECT_EQ(empty.GetAt(0), nullptr);
}

// One drawn value in a 1x1 table; returns what was drawn and leaves the picture in image.
struct OneCell {
    OneCell(std::uint16_t flags, const std::string& text, const ColorProperty* value = nullptr, bool rightLook = true)
        : image(300, 40, QImage::Format_RGB32), table(plat::Rect{0, 0, 300, 40})
    {
        image.fill(QColor(1, 2, 3));
        table.SetRightPanelLook(rightLook);
        CGridLineArray cols;
        cols.Add(GridLineInfo(200, "", flags, plat::DT_RIGHT, nullptr, value));
        CGridLineArray rows;
        rows.Add(GridLineInfo(30, "", kGridDrawn, 0, nullptr, nullptr));
        table.FillCells(0, 1, 0, 1, nullptr, plat::PS_NULL, 1, 1, nullptr, nullptr, cols, rows, nullptr);
        table.SetDataRowCount(1);
        table.SetCellText(0, 0, text);
        plat::Dc dc(image);
        const plat::Rect clip{0, 0, 300, 40};
        table.Draw(&dc, &clip);
    }
    static constexpr plat::Color kBack = plat::rgb(1, 2, 3);
    // Pixels of the box other than the background.
    int Painted(plat::Rect box) const
    {
        int n = 0;
        for (int y = std::max(0, box.top); y < std::min(image.height(), box.bottom); ++y)
            for (int x = std::max(0, box.left); x < std::min(image.width(), box.right); ++x)
                if (plat::fromPixel(image.pixel(x, y)) != kBack)
                    ++n;
        return n;
    }
    int Count(plat::Rect box, plat::Color c) const
    {
        int n = 0;
        for (int y = std::max(0, box.top); y < std::min(image.height(), box.bottom); ++y)
            for (int x = std::max(0, box.left); x < std::min(image.width(), box.right); ++x)
                if (plat::fromPixel(image.pixel(x, y)) == c)
                    ++n;
        return n;
    }
    plat::Rect ArrowBox() const
    {
        const plat::Rect& r = table.drawn.at(0).rect;
        return {r.right + 2, r.top + 2, r.right + 12, r.bottom - 1};
    }
    plat::Rect MarkerBox() const
    {
        const plat::Rect& r = table.drawn.at(0).rect;
        return {r.left - 15, r.top - 5, r.left - 5, r.bottom + 5};
    }
    QImage image;
    RecordingTable table;
};

TEST_F(RightTable, ValuesAreColouredAndStrippedByTheirMarker)
{
    const plat::Color up = NamedColour("上涨");
    const plat::Color down = NamedColour("下跌");
    ASSERT_NE(up, down);
    {
        OneCell c(kGridDrawn, "+12.34");
        ASSERT_EQ(c.table.drawn.size(), 1u);
        EXPECT_EQ(c.table.drawn[0].text, "12.34");
        EXPECT_EQ(c.table.drawn[0].colour, up);
    }
    {
        OneCell c(kGridDrawn | kGridShowPrefix, "+12.34");
        EXPECT_EQ(c.table.drawn.at(0).text, "+12.34");
    }
    {
        OneCell c(kGridDrawn | kGridArrowMark, "+12.34");
        EXPECT_GT(c.Count(c.ArrowBox(), up), 0);
    }
    {
        OneCell c(kGridDrawn | kGridArrowMark, "-1.20");
        EXPECT_EQ(c.table.drawn.at(0).colour, down);
        EXPECT_GT(c.Count(c.ArrowBox(), down), 0);
    }
    {
        OneCell c(kGridDrawn | kGridArrowMark, " 5.00");
        EXPECT_EQ(c.table.drawn.at(0).text, "5.00");
        EXPECT_EQ(c.Painted(c.ArrowBox()), 0);
    }
    {
        OneCell c(0x400, "+12.34"); // not drawn
        EXPECT_TRUE(c.table.drawn.empty());
    }
}

TEST_F(RightTable, ANamedValueColourWinsOverTheMarker)
{
    const ColorProperty* fixed = paintertest::Settings()->FindColorEntry("总手;手数");
    ASSERT_NE(fixed, nullptr);
    OneCell right(kGridDrawn, "+12.34", fixed);
    EXPECT_EQ(right.table.drawn.at(0).colour, fixed->crColor);
    OneCell detail(kGridDrawn, "-12.34", fixed, false);
    EXPECT_EQ(detail.table.drawn.at(0).colour, NamedColour("详细小窗文本颜色"));
    OneCell forced(kGridDrawn | kGridColourDown, "+1.00");
    EXPECT_EQ(forced.table.drawn.at(0).colour, NamedColour("下跌"));
}

TEST_F(RightTable, TheMissingValueGetsNoLeftMarker)
{
    const plat::Color up = NamedColour("上涨");
    OneCell marked(kGridDrawn | kGridLeftMarker, "+12.34");
    EXPECT_GT(marked.Count(marked.MarkerBox(), up), 0);
    OneCell missing(kGridDrawn | kGridLeftMarker, NoValueText());
    EXPECT_EQ(missing.Painted(missing.MarkerBox()), 0);
}

TEST_F(RightTable, FuturesReadThePreviousCloseAsSettlement)
{
    struct Case {
        std::uint16_t market;
        const char* code;
        const char* title;
        const char* shown;
    } cases[] = {
        {0x4201, "cu2501", "昨收", " 昨结算"},
        {0x4201, "cu2501", " 昨 收", " 昨结算"},
        {0x5301, "GC01", "昨收", " 昨结算"},
        {0x1101, "600000", "昨收", "昨收"},
        {0x4201, "cu2501", "开盘", "开盘"},
    };
    for (const Case& c : cases) {
        CDrawRTable t(plat::Rect{0, 0, 100, 100});
        t.AddStyle(kRTableRowTitles);
        Fill(t, 1, 1, Lines({Line(60, kGridDrawn)}), Lines({Line(20, kGridDrawn, 0, nullptr, c.title)}));
        StockUserInfo stock;
        stock.key = CodeInfo(c.market, c.code);
        t.UpdateData(&stock, 1, nullptr);
        EXPECT_EQ(t.RowTitleText(0), c.shown) << c.code << " " << c.title;
    }
    EXPECT_TRUE(CDrawRTable::IsSettlementMarket(0x5D85));
    EXPECT_FALSE(CDrawRTable::IsSettlementMarket(0x5100));
}

TEST_F(RightTable, AFirstSecondsCellShowsTheNearestEarlierTime)
{
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    RecordingTable t(plat::Rect{0, 0, 300, 200});
    Fill(t, 2, 1, Lines({Line(80, kGridDrawn | kGridShowPrefix), Line(80, kGridDrawn | kGridShowPrefix)}),
         Lines({Line(20, kGridDrawn)}));
    t.SetDataRowCount(4);
    t.SetCellText(0, 0, "10:30");
    t.SetCellText(0, 1, ".15");
    t.SetCellText(0, 2, ".45");
    t.SetCellText(0, 3, "10:31");
    t.SetFirstVisible(nullptr, 0, 2);
    plat::Dc dc(image);
    const plat::Rect clip{0, 0, 300, 200};
    t.Draw(&dc, &clip);
    ASSERT_FALSE(t.drawn.empty());
    EXPECT_EQ(t.drawn[0].text, "10:30");
    bool sawOwn = false;
    for (const auto& d : t.drawn)
        sawOwn = sawOwn || d.text == "10:31";
    EXPECT_TRUE(sawOwn);
}

TEST_F(RightTable, KeysScrollByRowAndBlock)
{
    {
        // Two blocks of five rows.
        CDrawRTable t(plat::Rect{0, 0, 200, 400});
        CGridLineArray rows;
        for (int i = 0; i < 10; ++i)
            rows.Add(Line(20, kGridDrawn));
        Fill(t, 1, 2, Lines({Line(60, kGridDrawn)}), rows);
        t.SetDataRowCount(10);
        EXPECT_EQ(t.OnToolKey(plat::VK_UP, 1, 0, nullptr), 0);
        EXPECT_EQ(t.GetCurrentCell(), (plat::Point{0, 0}));
        EXPECT_EQ(t.OnToolKey(plat::VK_LEFT, 1, 0, nullptr), 0);
        EXPECT_EQ(t.OnToolKey(plat::VK_RIGHT, 1, 0, nullptr), 1);
        EXPECT_EQ(t.GetCurrentCell().y, 5);
        EXPECT_EQ(t.OnToolKey(plat::VK_RIGHT, 1, 0, nullptr), 1); // wraps back to the first block
        EXPECT_EQ(t.GetCurrentCell().y, 0);
    }
    {
        // One block of five visible rows over eight data rows.
        charttest::RecordingView view;
        CDrawRTable t(plat::Rect{0, 0, 100, 100});
        Fill(t, 1, 1, Lines({Line(60, kGridDrawn)}), Lines({Line(20, kGridDrawn)}));
        t.AddRows(3);
        t.SetDataRowCount(8);
        int moves = 0;
        for (int i = 0; i < 10; ++i)
            moves += t.OnToolKey(plat::VK_DOWN, 1, 0, &view);
        EXPECT_EQ(moves, 4);
        EXPECT_EQ(t.GetCurrentCell().y, 4);
        EXPECT_EQ(t.GetFirstVisible().y, 4);
        EXPECT_EQ(t.OnToolKey(plat::VK_UP, 1, 0, &view), 1);
        EXPECT_EQ(t.GetCurrentCell().y, 3);
        EXPECT_EQ(t.OnToolKey('A', 1, 0, &view), 0);
    }
}

// A window that keeps the keys pressed on it.
class KeyWindow : public plat::Window {
public:
    std::vector<std::uint32_t> keys;

protected:
    void onKeyDown(std::uint32_t vk, std::uint32_t, std::uint32_t) override { keys.push_back(vk); }
};

// Applied properties reach the pane's page as its Open key; only the first part of an apply
// does, and a table without a page sends nothing.
TEST_F(RightTable, AppliedPropertiesPressTheOpenKeyOnThePanesPage)
{
    KeyWindow window;
    plat::CreateParams params;
    params.rect = plat::Rect{0, 0, 200, 100};
    ASSERT_TRUE(window.create(params));
    FakePaneHost host;
    host.window = &window;
    CDrawRTable t(plat::Rect{0, 0, 100, 100});
    t.ApplyProperty(1, 0);
    t.SetView(&host);
    t.ApplyProperty(0, 1);
    EXPECT_TRUE(window.keys.empty());
    t.ApplyProperty(1, 0);
    EXPECT_EQ(window.keys, (std::vector<std::uint32_t>{plat::VK_RETURN}));
    window.destroy();
}

TEST_F(RightTable, AsksForTheQuoteOfItsInstrument)
{
    CDrawRTable t(plat::Rect{0, 0, 100, 100});
    int length = -1;
    EXPECT_EQ(t.GetRequestData(nullptr, 7, &length, 0, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(length, 0);
    StockUserInfo stock;
    stock.key = CodeInfo(0x1101, "600000");
    t.UpdateData(&stock, 1, nullptr);
    StockUserInfo* asked = nullptr;
    const std::uint8_t* p = t.GetRequestData(&asked, 0x33, &length, 0, 0, nullptr, nullptr);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(length, 28);
    EXPECT_EQ(asked, t.GetStock());
    const std::vector<std::uint8_t> b(p, p + length);
    EXPECT_EQ(b[0], 0x01);
    EXPECT_EQ(b[1], 0x02);
    EXPECT_EQ(b[2], 0x33);
    EXPECT_EQ(charttest::U32At(b, 4), t.GetHandle());
    const std::uint8_t code[8] = {0x01, 0x11, '6', '0', '0', '0', '0', '0'};
    EXPECT_EQ(std::memcmp(b.data() + 8, code, 8), 0);
    EXPECT_EQ(charttest::U16At(b, 16), 1);
    EXPECT_EQ(std::memcmp(b.data() + 20, code, 8), 0);
}

class FlashView : public charttest::RecordingView {
public:
    CKtDrawObj* GetSubFigure() override { return &page; }
    CCutBase page;
};

TEST_F(RightTable, TheNewestRowFlashesWhileThePageSwitchIsOn)
{
    const plat::Color flash = NamedColour("个股报价闪烁涨颜色");
    for (bool on : {false, true}) {
        QImage image(300, 100, QImage::Format_RGB32);
        image.fill(QColor(1, 2, 3));
        FlashView view;
        view.page.SetFlashOn(on);
        CDrawRTable t(plat::Rect{0, 0, 300, 100});
        t.SetView(&view);
        Fill(t, 2, 1, Lines({Line(80, kGridDrawn | kGridShowPrefix), Line(80, kGridDrawn)}),
             Lines({Line(20, kGridDrawn)}));
        t.SetDataRowCount(2);
        t.SetCellText(0, 0, "10:30");
        t.SetCellText(1, 0, "+1.00");
        t.SetCellText(0, 1, "10:31");
        t.SetCellText(1, 1, "+1.01");
        plat::Dc dc(image);
        const plat::Rect clip{0, 0, 300, 100};
        t.Draw(&dc, &clip);
        plat::Rect newest;
        ASSERT_TRUE(t.GetCellRect(1, 1, &newest));
        int n = 0;
        for (int y = newest.top + 3; y < newest.bottom - 4; ++y)
            for (int x = newest.left + 1; x < newest.right; ++x)
                n += plat::fromPixel(image.pixel(x, y)) == flash;
        EXPECT_EQ(n > 0, on);
    }
}

// Records the double-click command of a clickable cell.
class ClickProvider : public CKtBaseMainFrame {
public:
    int EditFormula(void* record, int kind) override
    {
        kinds.push_back(kind);
        const auto* r = static_cast<const RTableClickRecord*>(record);
        value = r->value;
        first = r->kind;
        return 1;
    }
    std::vector<int> kinds;
    std::uint8_t first = 0;
    float value = 0;
};

TEST_F(RightTable, OnlyCellsWithAClickKindAreClickable)
{
    charttest::RecordingView view;
    ClickProvider provider;
    view.SetStockManager(&provider);
    CDrawRTable t(plat::Rect{0, 0, 200, 100});
    t.SetView(&view);
    CGridLineArray cols;
    cols.Add(GridLineInfo(80, "", kGridDrawn, 0, nullptr, nullptr, 0));
    cols.Add(GridLineInfo(80, "", kGridDrawn, 0, nullptr, nullptr, 2));
    t.FillCells(0, 2, 0, 1, nullptr, plat::PS_NULL, 1, 1, nullptr, nullptr, cols, Lines({Line(20, kGridDrawn)}),
                &view);
    StockUserInfo stock;
    stock.key = CodeInfo(0x1101, "600000");
    t.UpdateData(&stock, 1, &view);
    t.SetDataRowCount(1);
    t.SetCellText(0, 0, "+1.00");
    t.SetCellText(1, 0, "-12.50");
    plat::Rect plain;
    plat::Rect clickable;
    ASSERT_TRUE(t.GetCellRect(0, 0, &plain));
    ASSERT_TRUE(t.GetCellRect(1, 0, &clickable));
    int kind = 0;
    std::string text;
    EXPECT_EQ(t.HitTestCell(plain.left + 2, plain.top + 2, &view, &kind, &text), -1);
    EXPECT_EQ(t.HitTestCell(clickable.left + 2, clickable.top + 2, &view, &kind, &text), 1);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(text, "12.50");
    EXPECT_FALSE(t.OnMouseMove(0, plain.left + 2, plain.top + 2, &view));
    EXPECT_EQ(t.GetHoverCell(), -1);
    EXPECT_TRUE(t.OnMouseMove(0, clickable.left + 2, clickable.top + 2, &view));
    EXPECT_EQ(t.GetHoverCell(), 1);
    EXPECT_TRUE(t.OnLButtonDblClk(0, clickable.left + 2, clickable.top + 2, &view));
    ASSERT_EQ(provider.kinds, std::vector<int>{CDrawRTable::kDblClkCommand});
    EXPECT_EQ(provider.first, 4);
    EXPECT_FLOAT_EQ(provider.value, 12.5f);
    t.AddStyle(kRTableHistory);
    EXPECT_FALSE(t.OnMouseMove(0, clickable.left + 2, clickable.top + 2, &view));
    EXPECT_FALSE(t.OnLButtonDblClk(0, clickable.left + 2, clickable.top + 2, &view));
    EXPECT_EQ(provider.kinds.size(), 1u);
}

TEST(RightQuoteRecords, ReadWholeRecordsOnly)
{
    plat::RecordWriter w;
    w.fill(4, 0xEE);
    for (int i = 0; i < 4; ++i)
        w.i32(1000 + i);
    w.u32(123456);
    w.f32(2.5f);
    for (int i = 0; i < 10; ++i) {
        w.i32(900 + i);
        w.u32(100 * (i + 1));
    }
    w.u16(100);
    w.u16(0);
    w.i32(-7);
    const std::vector<std::uint8_t>& b = w.data();
    ASSERT_EQ(b.size(), 4u + 112u);
    StockRealTimeRecord r;
    ASSERT_TRUE(ReadStockRealTime(b.data(), int(b.size()), 4, r));
    EXPECT_EQ(r.open, 1000);
    EXPECT_EQ(r.last, 1003);
    EXPECT_EQ(r.totalVolume, 123456u);
    EXPECT_FLOAT_EQ(r.amount, 2.5f);
    EXPECT_EQ(r.bid[4].price, 904);
    EXPECT_EQ(r.ask[0].volume, 600u);
    EXPECT_EQ(r.lot, 100);
    EXPECT_EQ(r.value, -7);

    StockRealTimeRecord untouched;
    untouched.open = 55;
    EXPECT_FALSE(ReadStockRealTime(b.data(), int(b.size()) - 1, 4, untouched));
    EXPECT_FALSE(ReadStockRealTime(b.data(), int(b.size()), -1, untouched));
    EXPECT_FALSE(ReadStockRealTime(nullptr, 200, 0, untouched));
    EXPECT_EQ(untouched.open, 55);

    QuoteOtherData o;
    EXPECT_TRUE(ReadQuoteOtherData(b.data(), 24, 0, o));
    EXPECT_FALSE(ReadQuoteOtherData(b.data(), 23, 0, o));
    StockTick tick;
    EXPECT_TRUE(ReadStockTick(b.data(), 28, 4, tick));
    EXPECT_EQ(tick.minuteIndex, 1000);
    IndexRealTimeRecord index;
    EXPECT_TRUE(ReadIndexRealTime(b.data(), 80, 0, index));
    EXPECT_FALSE(ReadIndexRealTime(b.data(), 80, 1, index));
    KtHKStockRealTime hk;
    EXPECT_TRUE(ReadHKStockRealTime(b.data(), 108, 0, hk));
    EXPECT_FALSE(ReadHKStockRealTime(b.data(), 107, 0, hk));
    FuturesRealTimeRecord fut;
    EXPECT_TRUE(ReadFuturesRealTime(b.data(), 100, 4, fut));
    EXPECT_EQ(fut.last, 1003);
    EXPECT_FALSE(ReadFuturesRealTime(b.data(), 99, 4, fut));
    DepthBookRecord depth;
    EXPECT_TRUE(ReadDepthBook(b.data(), 80, 0, depth));
    ForexRealTimeRecord fx;
    EXPECT_TRUE(ReadForexRealTime(b.data(), 60, 4, fx));
    EXPECT_EQ(fx.high, 1001);
    EXPECT_FALSE(ReadForexRealTime(b.data(), 59, 4, fx));
}

TEST(RightQuoteRecords, AnswerBytesAreTheReceivedPart)
{
    const std::uint8_t data[10] = {};
    CommEventRecord e;
    e.word4 = 4;
    e.data = data;
    e.total = 10;
    e.received = 6;
    int length = 0;
    EXPECT_EQ(AnswerPacketOf(&e, &length), data);
    EXPECT_EQ(length, 6);
    e.word4 = 3;
    EXPECT_EQ(AnswerPacketOf(&e, &length), nullptr);
    EXPECT_EQ(length, 0);
}

TEST(RightValueTexts, NumbersKeepThePointUnderADecimalCommaLocale)
{
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no decimal-comma locale installed";
    std::string a;
    std::string b;
    FormatLongValue(1234, 0, 100, 2, a, kFmtPercent);
    FormatDoubleValue(15000, 0, 10000, 2, b, 0);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(a, "+12.34%");
    EXPECT_EQ(b, "+1.50");
}

} // namespace RightTableTest_local
