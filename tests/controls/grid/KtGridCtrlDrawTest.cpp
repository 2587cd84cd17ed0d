// The cell painters drawn into an image: sign colours and stripped signs, marks, the no-data
// text, subscripts, the sort header, printing, value bars and the cut-off mode.
#include "tests/controls/grid/PaintTestSupport.h"

#include "common/ValueFormat.h"
#include "common/settings/PushHighlight.h"
#include "platform/paint/DcSelect.h"
#include "platform/paint/Screen.h"

namespace {

using namespace gridtest;

constexpr std::int32_t kStripSign = 0x100;
constexpr std::int32_t kMark = 0x200;
constexpr std::int32_t kLink = 0x400;
constexpr std::int32_t kHorzBar = 0x2000000;
constexpr std::int32_t kRightFormat = 0x26;  // right, vertically centred, single line
constexpr std::int32_t kLeftFormat = 0x24;

// One header row, one fixed column and a few body columns; cells drawn into a 400 x 100 image.
class CellDrawing : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        Settings();
        ASSERT_NE(grid.Create({0, 0, 300, 200}, &host, 2), 0u);
        grid.SetRowCount(4);
        grid.SetFixedRowCount(1);
        AddColumn(grid, 10000, 0);  // the fixed column
        AddColumn(grid, 10001, 0);
        AddColumn(grid, 10002, kStripSign);
        AddColumn(grid, 10003, kStripSign | kMark);
        AddColumn(grid, 10004, kMark | kLink);
        AddColumn(grid, 10005, 0, kLeftFormat);
        AddColumn(grid, 10006, kHorzBar);
        AddColumn(grid, 10007, kLink);
        grid.SetFixedColumnCount(1);
        for (auto& c : grid.m_columns) c->text.clear();
        image = QImage(400, 100, QImage::Format_RGB32);
        Clear();
    }
    void Clear() { image.fill(QColor(1, 2, 3)); }
    plat::Color Back() const { return grid.cellPainter.GetGridBackColour(); }
    // Draws one body cell into a cleared image.
    QImage Body(int col, const std::string& text, plat::Rect rect = kCell, int mode = 0, bool printing = false)
    {
        Clear();
        grid.SetItemText(kRow, col, text);
        plat::Dc dc(image);
        dc.setPrinting(printing);
        grid.DrawCell(&dc, kRow, col, rect, 0, 0, false, mode);
        return image;
    }
    static constexpr plat::Rect kCell{10, 10, 110, 30};
    static constexpr int kRow = 3;  // odd: the plain background, not the interval colour

    HostWindow host;
    PaintedGrid grid;
    QImage image;
};

TEST_F(CellDrawing, SignedNumbersLoseTheirSignAndTakeTheSignColour)
{
    const plat::Color rise = Colour("上涨").crColor, fall = Colour("下跌").crColor, flat = Colour("平盘").crColor;
    const auto unsignedInk = Ink(Body(1, "1.25"), kCell, Back());
    EXPECT_GT(CountColour(image, kCell, flat), 0);

    const auto plus = Ink(Body(2, "+1.25"), kCell, Back());
    EXPECT_EQ(plus, unsignedInk) << "the sign is not drawn";
    EXPECT_GT(CountColour(image, kCell, rise), 0);
    EXPECT_EQ(CountColour(image, kCell, flat), 0);

    const auto minus = Ink(Body(2, "-1.25"), kCell, Back());
    EXPECT_EQ(minus, unsignedInk);
    EXPECT_GT(CountColour(image, kCell, fall), 0);

    // Without the strip flag the sign stays.
    EXPECT_NE(Ink(Body(1, "+1.25"), kCell, Back()), unsignedInk);
}

// What a reader takes from the table (the export, the bar ranges) is what it shows: a marker the
// column turns into colour is no sign, a sign the column shows (as text or as its mark) stays.
TEST_F(CellDrawing, TheShownTextKeepsOnlyTheSignsTheColumnShows)
{
    const struct {
        int col;
        const char* text;
        const char* shown;
    } cases[] = {
        {1, "+0.62", "+0.62"},   // no flag: the sign is drawn
        {2, "+35.74", "35.74"},  // stripped: the marker is the colour only
        {2, "-35.12", "35.12"},
        {2, " 35.00", "35.00"},
        {3, "-0.62", "-0.62"},   // the mark shows the fall
        {3, " 0.00", "0.00"},    // no rise or fall: nothing to keep
        {4, "+1.25", "+1.25"},
        {7, "+35.74", "35.74"},  // an underlined price
        {7, "+35<sub>7</sub>4", "3574"},
    };
    for (const auto& c : cases) {
        grid.SetItemText(kRow, c.col, c.text);
        EXPECT_EQ(grid.cellPainter.GetShownText(kRow, c.col), c.shown) << c.col << " " << c.text;
    }
    // The header row reads its titles; the tab text carries the shown texts.
    EXPECT_EQ(grid.cellPainter.GetShownText(0, 2), grid.GetDisplayText(0, 2));
    grid.SetItemText(kRow, 2, "+35.74");
    grid.SetItemText(kRow, 7, "-35.12");
    const std::string text = grid.exporter.CollectGridText("\t", "\r\n", false);
    EXPECT_NE(text.find("\t35.74\t"), std::string::npos) << text;
    EXPECT_NE(text.find("\t35.12\t"), std::string::npos) << text;
    EXPECT_EQ(text.find("+35.74"), std::string::npos) << text;
    EXPECT_EQ(text.find("-35.12"), std::string::npos) << text;
}

// A pushed change is drawn on the record's flash colour, its text in the record's rise or fall
// colour (or its own sign colour when the record gives none), until the flashes end.
TEST_F(CellDrawing, APushedCellFlashesUntilTheFlashesEnd)
{
    const plat::Color rise = Colour("上涨").crColor, fall = Colour("下跌").crColor;
    const plat::Color flashBack = 0x402010;
    PushHighlight record;
    *record.flash = flashBack;
    *record.marker = fall;
    PushHighlight ownColour = record;
    ownColour.marker = nullptr;
    const struct {
        int col;
        const PushHighlight* hint;
        plat::Color text;  // drawn while the flash lasts
    } cases[] = {
        {2, &record, fall},      // a rising value that fell since the last push
        {7, &record, fall},      // an underlined price likewise
        {2, &ownColour, rise},   // no change colour: the sign colour stays
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(grid.SetItemText(kRow, c.col, "+1.25", kGridRedrawNow, c.hint));
        ASSERT_TRUE(grid.pushFlashes.At(kRow, c.col).has_value());
        EXPECT_EQ(grid.cellPainter.GetDrawnTextColour(kRow, c.col), c.text);
        Clear();
        plat::Dc dc(image);
        grid.DrawCell(&dc, kRow, c.col, kCell, 0, 0, false, 0);
        EXPECT_GT(CountColour(image, kCell, flashBack), kCell.width() * kCell.height() / 2) << c.col;
        EXPECT_GT(CountColour(image, kCell, c.text), 0) << c.col;
        EXPECT_EQ(CountColour(image, kCell, c.text == rise ? fall : rise), 0) << c.col;
    }
    // A text set without a record leaves another cell's flash alone; ending the flashes
    // draws the plain cell in its sign colour again.
    EXPECT_EQ(grid.pushFlashes.Count(), 2);
    grid.pushFlashes.Clear();
    EXPECT_FALSE(grid.pushFlashes.At(kRow, 2).has_value());
    EXPECT_EQ(grid.cellPainter.GetDrawnTextColour(kRow, 2), rise);
    Body(2, "+1.25");
    EXPECT_EQ(CountColour(image, kCell, flashBack), 0);
    EXPECT_GT(CountColour(image, kCell, rise), 0);
    // A printed grid shows no flash.
    ASSERT_TRUE(grid.SetItemText(kRow, 2, "+1.26", kGridRedrawNow, &record));
    Body(2, "+1.26", kCell, 0, true);
    EXPECT_EQ(CountColour(image, kCell, flashBack), 0);
}

// A describer reads a column's colours once and names each body cell's colour from them: the
// colour it names is the one the cell is drawn in, for every kind of text, with and without a
// flash, in a column whose own colour wins too.
TEST_F(CellDrawing, TheColoursReadOnceForAColumnNameTheColourEachCellIsDrawnIn)
{
    constexpr std::int32_t kOwnColour = 0x1000;
    AddColumn(grid, 10008, kOwnColour);
    const int ownCol = grid.GetColumnCount() - 1;
    PushHighlight fell;
    *fell.flash = 0x402010;
    *fell.marker = Colour("下跌").crColor;
    PushHighlight noChangeColour = fell;
    noChangeColour.marker = nullptr;
    const struct {
        int col;
        const char* text;
        const PushHighlight* hint;
    } cases[] = {
        {2, "+1.25", nullptr},
        {2, "-1.25", nullptr},
        {2, " 1.25", nullptr},
        {1, "1.25", nullptr},
        {1, "?", nullptr},                    // no sign colour of its own
        {1, "<sub>+</sub>1.25", nullptr},     // the sign behind a tag
        {1, "-<sub>1</sub>.25", nullptr},
        {2, "+1.25", &fell},                  // a flash's change colour
        {2, "+1.25", &noChangeColour},        // a flash without one keeps the sign colour
        {ownCol, "+1.25", nullptr},           // the column's own colour
        {ownCol, "-1.25", &fell},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.col) + " " + c.text + (c.hint ? " flashing" : ""));
        grid.pushFlashes.Clear();
        ASSERT_TRUE(grid.SetItemText(kRow, c.col, c.text, kGridRedrawNow, c.hint));
        const GridTextColours colours = grid.cellPainter.GetTextColours(kRow, c.col);
        const plat::Color named = colours.Drawn(grid.GetItemText(kRow, c.col), grid.pushFlashes.At(kRow, c.col));
        EXPECT_EQ(named, grid.cellPainter.GetDrawnTextColour(kRow, c.col));
        Clear();
        plat::Dc dc(image);
        grid.DrawCell(&dc, kRow, c.col, kCell, 0, 0, false, 0);
        EXPECT_GT(CountColour(image, kCell, named), 0) << "drawn in it";
    }
    grid.pushFlashes.Clear();
}

TEST_F(CellDrawing, AMarkedFallingValueGetsADownTriangleLeftOfItsText)
{
    const plat::Color fall = Colour("下跌").crColor;
    Body(3, "-1.25");
    plat::Dc probe(image);
    int w = 0;
    {
        plat::FontSelect font(probe, grid.GetCellFont(kRow, 3));
        w = probe.getTextExtent("1.25").cx;
    }
    const int textLeft = kCell.right - 1 - w;
    const int markTop = kCell.top + (kCell.height() - 10) / 2;
    const plat::Rect mark{textLeft - 10, markTop, textLeft - 1, markTop + 11};
    EXPECT_GT(CountColour(image, mark, fall), 10);
    // Pointing down: the top row of the triangle is wider than its lower rows.
    const int top = CountColour(image, {mark.left, markTop + 2, mark.right, markTop + 3}, fall);
    const int low = CountColour(image, {mark.left, markTop + 8, mark.right, markTop + 9}, fall);
    EXPECT_GT(top, low);
}

TEST_F(CellDrawing, TheNoDataTextGetsNoMarkAndNoUnderline)
{
    const auto plain = Ink(Body(1, NoValueText()), kCell, Back());
    EXPECT_FALSE(plain.empty());
    EXPECT_EQ(Ink(Body(4, NoValueText()), kCell, Back()), plain);
    // An empty text is one blank: nothing shows, and no mark either.
    EXPECT_TRUE(Ink(Body(3, ""), kCell, Back()).empty());
}

TEST_F(CellDrawing, SubscriptsAreSmallerAndAThirdDown)
{
    Body(5, "ab<sub>2</sub>");
    plat::Dc probe(image);
    int abWidth = 0, fullHeight = 0;
    {
        plat::FontSelect font(probe, grid.GetCellFont(kRow, 5));
        abWidth = probe.getTextExtent("ab").cx;
    }
    const plat::Rect inner{kCell.left + 1, kCell.top, kCell.right - 1, kCell.bottom};
    const auto sub = Ink(image, {inner.left + abWidth, inner.top, inner.right, inner.bottom}, Back());
    ASSERT_FALSE(sub.empty());
    int minY = 1000, maxY = -1;
    for (auto [x, y] : sub) {
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    EXPECT_GE(minY, inner.top + inner.height() / 3);

    const auto plain2 = Ink(Body(5, "ab2"), kCell, Back());
    int fullMin = 1000, fullMax = -1;
    for (auto [x, y] : plain2)
        if (x >= inner.left + abWidth) {
            fullMin = std::min(fullMin, y);
            fullMax = std::max(fullMax, y);
        }
    fullHeight = fullMax - fullMin;
    EXPECT_LT(maxY - minY, fullHeight);
}

TEST_F(CellDrawing, AnUnclosedSubscriptTagIsDropped)
{
    const auto expected = Ink(Body(5, "abcd"), kCell, Back());
    EXPECT_EQ(Ink(Body(5, "ab<sub>cd"), kCell, Back()), expected);
}

TEST_F(CellDrawing, AHeaderOfOnlyAnExclamationMarkDrawsNothing)
{
    grid.m_columns[1]->text = "!";
    Clear();
    plat::Dc dc(image);
    EXPECT_TRUE(grid.DrawFixedCell(&dc, 0, 1, kCell, false, 0));
    EXPECT_TRUE(Ink(image, kCell, 0x030201).empty());
}

TEST_F(CellDrawing, TheSortHeaderIsFilledInvertedAndShowsTheArrowOnlyWhenThereIsRoom)
{
    ColourOverride up("报表升序加亮", 0x00AA00);
    const plat::Color inverse = 0xFF55FF;
    grid.SetFlags(kGridHeaderSort, false);
    grid.sorting.column = 1;
    grid.sorting.ascending = true;
    grid.m_columns[1]->text = "AB";
    // The same two letters in every cell: more ink of the text colour means the arrow.
    auto inkAt = [&](int width) {
        Clear();
        const plat::Rect cell{10, 10, 10 + width - 1, 33};
        plat::Dc dc(image);
        grid.DrawFixedCell(&dc, 0, 1, cell, true, 0);
        EXPECT_EQ(ImagePixel(image, cell.left + 3, cell.top + 1), 0x00AA00u) << width;
        return CountColour(image, cell, inverse);
    };
    const int narrow = inkAt(30);
    EXPECT_GT(narrow, 0) << "the text in the inverse colour";
    EXPECT_GT(inkAt(80), narrow + 20) << "room for the arrow";
    EXPECT_EQ(inkAt(31), narrow) << "text width + 20 not below the cell width";
}

TEST_F(CellDrawing, APrintingDcGetsBlackTextAndNoBackground)
{
    ColourOverride back("背景", 0x123456);
    ColourOverride flat("平盘", 0xFFFFFF);
    image.fill(Qt::white);
    grid.SetItemText(2, 1, "1.25");
    {
        plat::Dc dc(image);
        dc.setPrinting(true);
        grid.DrawCell(&dc, 2, 1, kCell, 0, 0, true, 0);
    }
    EXPECT_EQ(CountColour(image, kCell, 0x123456), 0);
    EXPECT_EQ(CountColour(image, kCell, Colour("背景间隔").crColor), 0);
    EXPECT_GT(CountColour(image, kCell, 0x000000), 0) << "white text prints black";
}

TEST_F(CellDrawing, ACutOffCellShowsItsBackgroundAndNoText)
{
    ColourOverride back("背景", 0x123456);
    Body(1, "1.25", kCell, 5);
    const plat::Rect inner{kCell.left + 2, kCell.top + 2, kCell.right - 2, kCell.bottom - 2};
    EXPECT_EQ(CountColour(image, inner, 0x123456), inner.width() * inner.height());
}

// Value bars of a right-aligned column whose reference range is 0 ... 100.
class ValueBars : public CellDrawing {
protected:
    void SetUp() override
    {
        CellDrawing::SetUp();
        grid.m_columns[6]->maxValue = 100.0f;
        grid.m_columns[6]->minValue = 0.0f;
    }
    // The columns of the bar's middle line that are not background.
    std::set<int> BarColumns(const std::string& value)
    {
        ColourOverride back("背景", 0x123456);
        Body(6, value, kCell);
        std::set<int> xs;
        const int y = kCell.top + 5;
        for (int x = 0; x < image.width(); ++x)
            if (ImagePixel(image, x, y) != 0x123456 && ImagePixel(image, x, y) != 0x030201) xs.insert(x);
        return xs;
    }
};

TEST_F(ValueBars, AZeroValueIsOnePixelWide)
{
    EXPECT_EQ(BarColumns("0"), std::set<int>{kCell.left + 3});
}

TEST_F(ValueBars, TheMaximumRunsFromLeftPlusThreeAcrossTheCellWidth)
{
    const std::set<int> full = BarColumns("100");
    ASSERT_FALSE(full.empty());
    EXPECT_EQ(*full.begin(), kCell.left + 3);
    EXPECT_EQ(*full.rbegin(), kCell.left + 3 + kCell.width() - 1);
    EXPECT_EQ(int(full.size()), kCell.width());
    // Half the maximum: half the width.
    EXPECT_EQ(int(BarColumns("50").size()), kCell.width() / 2);
}

TEST_F(ValueBars, ValuesOutsideTheRangeGiveTheBarOfTheNearerEnd)
{
    EXPECT_EQ(BarColumns("200"), BarColumns("100"));
    EXPECT_EQ(BarColumns("-50"), BarColumns("0"));
}

TEST_F(ValueBars, AValueBarCellReportsNoTextDrawn)
{
    grid.SetItemText(2, 6, "10");
    plat::Dc dc(image);
    EXPECT_FALSE(grid.DrawCell(&dc, 2, 6, kCell));
    EXPECT_TRUE(grid.DrawCell(&dc, 2, 1, kCell));
}

TEST_F(CellDrawing, NothingIsDrawnWhilePaintingIsOff)
{
    grid.ClearFlags(kGridDrawing);
    grid.SetItemText(2, 1, "1.25");
    plat::Dc dc(image);
    EXPECT_FALSE(grid.DrawCell(&dc, 2, 1, kCell));
    EXPECT_FALSE(grid.DrawFixedCell(&dc, 2, 0, kCell));
    EXPECT_FALSE(grid.DrawCell(nullptr, 2, 1, kCell));
    grid.SetFlags(kGridDrawing, false);
}

TEST_F(CellDrawing, ExtentsKeepTheirOnePixelMargins)
{
    plat::Dc dc;
    plat::Size text;
    {
        plat::FontSelect font(dc, grid.GetCellFont(2, 1));
        text = dc.getTextExtent("12.5");
    }
    const plat::Size s = grid.cellPainter.GetStringExtent(2, 1, "12.5", &dc);
    EXPECT_EQ(s.cx, text.cx + 2);
    EXPECT_EQ(s.cy, text.cy + 2);
    EXPECT_EQ(grid.cellPainter.GetStringExtent(2, 1, "", &dc).cx, 0);
    grid.SetItemText(2, 1, "12.5");
    EXPECT_EQ(grid.cellPainter.GetTextExtent(2, 1, &dc).cx, text.cx + 4);
    EXPECT_EQ(grid.cellPainter.GetTextExtent(2, 1, nullptr).cx, grid.sizes.stdColWidth);
}

// The underline (decimal) attribute of the price columns: the whole part in the cell font,
// only the decimals in the smaller underlined one (a price once came out as one tiny
// underlined number without its point).
TEST_F(CellDrawing, AnUnderlinedPriceKeepsItsWholePartInTheCellFont)
{
    struct Box {
        int left = 1000, top = 1000, right = -1, bottom = -1;
    };
    auto box = [](const std::set<std::pair<int, int>>& ink, int from, int to) {
        Box b;
        for (auto [x, y] : ink) {
            if (x < from || x >= to) continue;
            b.left = std::min(b.left, x);
            b.right = std::max(b.right, x);
            b.top = std::min(b.top, y);
            b.bottom = std::max(b.bottom, y);
        }
        return b;
    };
    const Box plain = box(Ink(Body(2, "+15.38"), kCell, Back()), 0, 1000);
    ASSERT_GE(plain.right, 0);

    plat::Dc probe(image);
    int whole = 0;
    {
        plat::FontSelect font(probe, grid.GetCellFont(kRow, 7));
        whole = probe.getTextExtent("15").cx;
    }
    const auto ink = Ink(Body(7, "+15.38"), kCell, Back());
    const Box all = box(ink, 0, 1000);
    ASSERT_GE(all.right, 0);
    const int split = all.left + whole;  // where the decimals begin
    const Box integer = box(ink, 0, split - 1);
    const Box decimals = box(ink, split + 1, 1000);
    ASSERT_GE(integer.right, 0);
    ASSERT_GE(decimals.right, 0);
    EXPECT_EQ(integer.top, plain.top) << "the whole part is as tall as a plain value";
    EXPECT_LE(integer.bottom, plain.bottom) << "and not underlined";
    EXPECT_GT(decimals.top, plain.top) << "the decimals are smaller";
    EXPECT_GT(decimals.bottom, plain.bottom) << "and underlined";
    // The decimals' font is a character height two pixels below the cell font's.
    const plat::Font* cell = grid.GetCellFont(kRow, 7);
    ASSERT_NE(cell, nullptr);
    const plat::Font* underlined = GetPublicData()->GetUnderlineFont(cell);
    ASSERT_NE(underlined, nullptr);
    EXPECT_EQ(underlined->logFont().height, cell->logFont().height + 2);
}

TEST_F(CellDrawing, CellDataAndTheFirstEmptyRow)
{
    grid.SetItemText(1, 1, "");
    grid.SetItemText(2, 1, NoValueText());
    EXPECT_TRUE(grid.cellPainter.HasCellData(1, 1));
    EXPECT_FALSE(grid.cellPainter.HasCellData(2, 1));
    EXPECT_EQ(grid.cellPainter.FindFirstEmptyRow(1).row, 2);
    EXPECT_EQ(grid.cellPainter.FindFirstEmptyRow(2).row, grid.GetRowCount());
}

} // namespace

namespace {

using namespace gridtest;

class CellDrawingMore : public CellDrawing {};

TEST_F(CellDrawingMore, PaintersPutBackWhatTheySelect)
{
    plat::Dc dc(image);
    const plat::Pen pen = dc.pen();
    const plat::LogFont font = dc.font().logFont();
    const plat::Color text = dc.textColor();
    const int mode = dc.bkMode();
    grid.SetItemText(kRow, 3, "-1.25");
    grid.SetItemText(kRow, 6, "50");
    grid.m_columns[6]->maxValue = 100.0f;
    grid.DrawCell(&dc, kRow, 3, kCell);
    grid.DrawCell(&dc, kRow, 6, kCell);
    grid.DrawCell(&dc, kRow, 5, kCell);
    grid.DrawFixedCell(&dc, 0, 1, kCell, true, 0);
    grid.DrawFixedCell(&dc, kRow, 0, kCell, true, 1);
    EXPECT_TRUE(dc.pen() == pen);
    EXPECT_TRUE(dc.font().logFont() == font);
    EXPECT_EQ(dc.bkMode(), mode);
    (void)text;  // the text colour is the painters' to set, as in GDI
}

TEST_F(CellDrawingMore, TheWidePrefixIsDrawnFirstAndTheTextFollowsIt)
{
    const auto plain = Ink(Body(5, "12"), kCell, Back());
    grid.GetCell(kRow, 5)->secondText = "▲";
    const auto prefixed = Ink(Body(5, "12"), kCell, Back());
    grid.GetCell(kRow, 5)->secondText.clear();
    ASSERT_FALSE(plain.empty());
    int plainLeft = 1000, prefixedRight = -1, prefixedLeft = 1000;
    for (auto [x, y] : plain) plainLeft = std::min(plainLeft, x);
    for (auto [x, y] : prefixed) {
        prefixedLeft = std::min(prefixedLeft, x);
        prefixedRight = std::max(prefixedRight, x);
    }
    EXPECT_NEAR(prefixedLeft, plainLeft, 2) << "the prefix begins where the text began";
    EXPECT_GT(prefixed.size(), plain.size());
    int plainRight = -1;
    for (auto [x, y] : plain) plainRight = std::max(plainRight, x);
    EXPECT_GT(prefixedRight, plainRight) << "the text moved right";
}

TEST_F(CellDrawingMore, AFramedCellGetsAWhiteBoxThatClearingRemoves)
{
    ColourOverride white("平盘", 0x00FFFF);  // keep the text off white
    grid.SetItemText(kRow, 1, "1.25");
    grid.GetCell(kRow, 1)->state = kCellFramed;
    Body(1, "1.25");
    EXPECT_GT(CountColour(image, kCell, 0xFFFFFF), 20);
    grid.GetCell(kRow, 1)->state = 0;
    Body(1, "1.25");
    EXPECT_EQ(CountColour(image, kCell, 0xFFFFFF), 0);
}

TEST_F(CellDrawingMore, TheDragImageModeFillsRedWithoutLines)
{
    Clear();
    plat::Dc dc(image);
    grid.DrawFixedCell(&dc, kRow, 0, kCell, true, 3);
    EXPECT_EQ(ImagePixel(image, kCell.left + 2, kCell.top + 2), 0x0000FFu);
}

TEST_F(CellDrawingMore, TheLastHeaderOfASetShowsItsTextOnlyInsideTheSet)
{
    grid.m_columns[1]->text = "AB";
    auto header = [&](int setRight) {
        Clear();
        plat::Dc dc(image);
        grid.DrawFixedCell(&dc, 0, 1, kCell, true, (setRight << 16) | 2);
        return CountColour(image, kCell, Colour("报表表头文本").crColor);
    };
    EXPECT_GT(header(200), 0);
    EXPECT_EQ(header(100), 0) << "the cell ends past the set's edge";
}

TEST_F(CellDrawingMore, ARaisedEdgeUsesTheSystemColours)
{
    grid.SetFlags(0x8000, false);
    Clear();
    plat::Dc dc(image);
    grid.DrawFixedCell(&dc, 0, 1, kCell, true, 0);
    grid.ClearFlags(0x8000);
    EXPECT_EQ(ImagePixel(image, kCell.left + 5, kCell.top), plat::getSysColor(plat::COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(ImagePixel(image, kCell.right, kCell.top + 5), plat::getSysColor(plat::COLOR_3DDKSHADOW));
}

TEST_F(CellDrawingMore, ValueTextsInAColumnsColours)
{
    Clear();
    plat::Dc dc(image);
    EXPECT_EQ(gridpaint::DrawColumnValueText(dc, "+1.5", 9999, kCell, 0), 0) << "no dictionary entry";
    EXPECT_TRUE(Ink(image, kCell, 0x030201).empty());
    EXPECT_EQ(gridpaint::DrawColumnValueText(dc, "+1.5", 10001, kCell, 0), kCell.right);
    EXPECT_GT(CountColour(image, kCell, Colour("上涨").crColor), 0);
    const auto signedInk = Ink(image, kCell, 0x030201);
    Clear();
    plat::Dc dc2(image);
    gridpaint::DrawColumnValueText(dc2, "1.5", 10001, kCell, 0);
    EXPECT_EQ(Ink(image, kCell, 0x030201), signedInk) << "drawn without its sign";
}

TEST_F(CellDrawingMore, LinkHitsLieOnTheTextOfTheBoxedColumn)
{
    AddColumn(grid, 10049, 0);
    const int col = grid.GetColumnCount() - 1;
    grid.sizes.colWidths[col] = 80;
    grid.SetItemText(1, col, "12.5");
    plat::Rect rc;
    ASSERT_TRUE(grid.geometry.GetCellClientRect(1, col, &rc));
    CCellID hit;
    EXPECT_TRUE(grid.cellPainter.HitTestLinkCell({rc.right - 3, rc.top + 5}, &hit));
    EXPECT_EQ(hit, CCellID(1, col));
    EXPECT_FALSE(grid.cellPainter.HitTestLinkCell({rc.left + 2, rc.top + 5}, &hit));
    grid.SetItemText(1, col, NoValueText());
    EXPECT_FALSE(grid.cellPainter.HitTestLinkCell({rc.right - 3, rc.top + 5}, &hit));
    EXPECT_FALSE(grid.cellPainter.HitTestLinkCell({rc.right - 3, rc.top + 5 + 20}, &hit)) << "an empty cell";
}

} // namespace
