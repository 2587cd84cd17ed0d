// The Gann hexagon and square: rings and their numbers, the highlighted number, the rotation of
// the cross, the marks, the number walk of the square, its prices, tips and selection.
#include "chart/figures/DrawGannHexagon.h"
#include "chart/figures/DrawGannSquare.h"

#include <QImage>
#include <gtest/gtest.h>

#include "chart/PainterTestSupport.h"
#include "common/UpdateProgramThread.h"
#include "dialogs/DlgGannParams.h"
#include "platform/paint/Dc.h"

#include <vector>

namespace drawganntest_local {

using namespace paintertest;

class GannView : public CKtView {
public:
    void InvalidateObject(void* object) override { invalidated.push_back(object); }
    int EditGannParams(int key, void* record) override
    {
        keys.push_back(key);
        if (answer)
            answer(record);
        return confirm;
    }
    std::function<void(void*)> answer;
    int confirm = 1;
    std::vector<void*> invalidated;
    std::vector<int> keys;
};

void Paint(CDrawGannBase& figure, int w = 640, int h = 500)
{
    Settings();
    QImage image = BlackImage(w, h);
    plat::Dc dc(image);
    const plat::Rect r{0, 0, w, h};
    figure.Draw(&dc, &r);
}

TEST(GannHexagon, RingsHoldConsecutiveNumbersAndTheOuterRingShowsNone)
{
    CDrawGannHexagon hexagon;
    Paint(hexagon);
    const struct {
        int ring, first, last;
    } cases[] = {{0, 1, 6}, {1, 7, 18}, {15, 721, 816}};
    for (const auto& c : cases) {
        EXPECT_EQ(hexagon.GetSide(c.ring, 0).cells.front().number, c.first) << c.ring;
        EXPECT_EQ(hexagon.GetSide(c.ring, 5).cells.back().number, c.last) << c.ring;
        EXPECT_EQ(hexagon.GetSide(c.ring, 2).count, c.ring + 1) << c.ring;
    }
    int printed = 0;
    for (int r = 0; r < CDrawGannHexagon::kRings; ++r)
        for (int k = 0; k < CDrawGannHexagon::kSides; ++k)
            for (const auto& cell : hexagon.GetSide(r, k).cells) {
                if (cell.number > 720)
                    EXPECT_TRUE(cell.rect.isEmpty()) << cell.number << " is not printed";
                else if (!cell.rect.isEmpty())
                    ++printed;
            }
    EXPECT_GT(printed, 600) << "the inner rings lie inside the figure";
    EXPECT_EQ(hexagon.GetObjectId(), 30125);
    EXPECT_EQ(hexagon.GetHelpID(), "[江恩六角]");
}

TEST(GannHexagon, TheStartPriceTimesTheCoefficientIsHighlighted)
{
    const struct {
        float coefficient;
        int number;
    } cases[] = {{0.1f, 1}, {10.0f, 123}};
    for (const auto& c : cases) {
        CDrawGannHexagon hexagon;
        hexagon.SetStartPrice(12.34f);
        hexagon.SetCoefficient(c.coefficient);
        Paint(hexagon);
        EXPECT_EQ(hexagon.HighlightNumber(), c.number);
        int highlighted = 0;
        for (int r = 0; r < CDrawGannHexagon::kRings; ++r)
            for (int k = 0; k < CDrawGannHexagon::kSides; ++k)
                for (const auto& cell : hexagon.GetSide(r, k).cells)
                    if (cell.flags & CDrawGannHexagon::kHighlighted) {
                        EXPECT_EQ(cell.number, c.number);
                        ++highlighted;
                    }
        EXPECT_EQ(highlighted, 1) << c.coefficient;
    }
}

TEST(GannHexagon, TheStartDateTurnsTheCross)
{
    const struct {
        int date, rotation;
    } cases[] = {{20240321, 0}, {20240621, 90}, {20240101, -80}, {-1, 0}};
    for (const auto& c : cases) {
        CDrawGannHexagon hexagon;
        hexagon.SetStartDate(c.date);
        Paint(hexagon);
        EXPECT_EQ(hexagon.GetRotation(), c.rotation) << c.date;
    }
}

TEST(GannHexagon, DoubleClicksCycleABoxThroughRiseFallAndNone)
{
    Settings();
    GannView view;
    CDrawGannHexagon hexagon;
    hexagon.SetView(&view);
    Paint(hexagon);
    const auto& cell = hexagon.GetSide(2, 1).cells[1];
    ASSERT_FALSE(cell.rect.isEmpty());
    const int x = cell.rect.left + cell.rect.width() / 2, y = cell.rect.top + cell.rect.height() / 2;
    const plat::Color rise = GetPublicData()->FindColorEntry("上涨")->crColor;
    for (std::uint32_t mark : {1u, 2u, 0u}) {
        hexagon.OnLButtonDblClk(0, x, y, &view);
        EXPECT_EQ(cell.flags & CDrawGannHexagon::kMarkMask, mark);
        QImage image = BlackImage(640, 500);
        plat::Dc dc(image);
        const plat::Rect r{0, 0, 640, 500};
        hexagon.Draw(&dc, &r);
        EXPECT_EQ(PixelAt(image, cell.rect.left, cell.rect.top) == rise, mark == 1) << mark;
    }
    EXPECT_FALSE(hexagon.SelectAt(1, 5, 5)) << "no number in the title";
}

TEST(GannHexagon, TheDialogStoresItsValuesAndZoomStaysInRange)
{
    GannView view;
    CDrawGannHexagon hexagon;
    EXPECT_EQ(hexagon.EditParameters(), 0) << "no view, no dialog";
    hexagon.SetView(&view);
    view.answer = [](void* record) {
        auto* p = static_cast<GannHexagonParams*>(record);
        p->startPrice = 8.5;
        p->startDate = 20240621;
    };
    EXPECT_EQ(hexagon.EditParameters(), 1);
    EXPECT_EQ(view.keys, std::vector<int>{113});
    EXPECT_FLOAT_EQ(hexagon.GetStartPrice(), 8.5f);
    EXPECT_EQ(hexagon.GetStartTime(), -1);
    view.confirm = 0;
    EXPECT_EQ(hexagon.EditParameters(), 0) << "cancelled";
    for (int i = 0; i < 12; ++i)
        hexagon.ZoomStep(true);
    EXPECT_EQ(hexagon.GetScale(), 20);
    view.invalidated.clear();
    hexagon.ZoomStep(true);
    EXPECT_EQ(hexagon.GetScale(), 20);
    EXPECT_EQ(view.invalidated.size(), 1u) << "still redrawn";
    EXPECT_EQ(hexagon.TrackPopupMenu(0, 0, 0), 26090);
}

TEST(GannHexagon, ADragPansTheFigureAndHomeBringsItBack)
{
    charttest::EnsureApp();
    plat::Window window;
    plat::CreateParams p;
    p.style = plat::WS_POPUP;
    ASSERT_TRUE(window.create(p));
    class WindowView : public GannView {
    public:
        plat::Window* GetViewWnd() override { return window; }
        plat::Window* window = nullptr;
    } view;
    view.window = &window;
    CDrawGannHexagon hexagon;
    hexagon.SetView(&view);
    Paint(hexagon);
    EXPECT_TRUE(hexagon.OnLButtonDown(0, 100, 100, &view));
    EXPECT_TRUE(hexagon.OnMouseMove(0, 130, 90, &view));
    EXPECT_TRUE(hexagon.OnLButtonUp(0, 130, 90, &view));
    EXPECT_TRUE(hexagon.OnMouseMove(0, 200, 200, &view)) << "no drag any more";
    EXPECT_EQ(hexagon.GetOffset(), (plat::Point{30, -10}));
    hexagon.ScrollBy({0, 0}, true, false);
    EXPECT_EQ(hexagon.GetOffset(), (plat::Point{0, 0}));
}

class GannSquare : public ::testing::Test {
protected:
    void SetUp() override
    {
        square.SetStartPrice(10.0f);
        square.SetCoefficient(0.1f);
        CDrawGannSquare::s_bShowNumbers = 0;
    }
    std::string TextAt(int column, int row) const
    {
        const auto* cell = square.GetCell(square.NumberAt(column, row));
        return cell ? cell->text : "";
    }
    CDrawGannSquare square;
};

TEST_F(GannSquare, TheSpiralStartsInTheCentreAndEndsBottomRight)
{
    Paint(square);
    EXPECT_EQ(square.NumberAt(4, 4), 1);
    EXPECT_EQ(square.NumberAt(5, 4), 2);
    EXPECT_EQ(square.NumberAt(5, 3), 3) << "then upwards";
    EXPECT_EQ(square.NumberAt(8, 8), 81);
    EXPECT_EQ(TextAt(4, 4), "10.000");
    EXPECT_EQ(TextAt(5, 4), "10.100");
    EXPECT_EQ(TextAt(8, 8), "18.000");
    square.SetSupport(true);
    Paint(square);
    EXPECT_EQ(TextAt(8, 8), "2.000");
    EXPECT_EQ(square.GetObjectId(), 30124);
}

TEST_F(GannSquare, NormalOrderFillsColumnsFromTheBottom)
{
    square.SetNormalOrder(true);
    Paint(square);
    const struct {
        int column, row, number;
    } cases[] = {{0, 8, 1}, {0, 0, 9}, {1, 8, 10}, {8, 0, 81}};
    for (const auto& c : cases)
        EXPECT_EQ(square.NumberAt(c.column, c.row), c.number) << c.column << "," << c.row;
}

TEST_F(GannSquare, AnEvenSizeLeavesTheFirstColumnAndTopRowEmpty)
{
    square.SetGridSize(8);
    Paint(square);
    EXPECT_EQ(square.GetCellCount(), 49);
    EXPECT_EQ(square.NumberAt(7, 7), 49);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(square.NumberAt(0, i), 0) << i;
        EXPECT_EQ(square.NumberAt(i, 0), 0) << i;
    }
    GannView view;
    square.SetView(&view);
    const auto* cell = square.GetCell(1);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(square.SelectAt(1, cell->rect.left + 3, cell->rect.top + 3));
    EXPECT_EQ(square.GetSelectedNumber(), 1);
    const plat::Rect area = square.GetFigureArea();
    DataTipInfo tip;
    EXPECT_EQ(square.GetTipText(&tip, area.left + 2, area.top + 2), 0) << "no number there";
    EXPECT_TRUE(square.SelectAt(1, area.left + 2, area.top + 2));
    EXPECT_EQ(square.GetSelectedNumber(), 0) << "the selection is cleared";
}

TEST_F(GannSquare, GridSizesAreClampedWhenStored)
{
    GannView view;
    square.SetView(&view);
    const struct {
        int asked, stored;
    } cases[] = {{40, 25}, {0, 1}, {-3, 1}, {13, 13}};
    for (const auto& c : cases) {
        view.answer = [&](void* record) { static_cast<GannSquareParams*>(record)->cells = c.asked; };
        square.EditParameters();
        EXPECT_EQ(square.GetColumns(), c.stored) << c.asked;
        EXPECT_EQ(square.GetRows(), c.stored) << c.asked;
        Paint(square);
        EXPECT_EQ(square.GetCellCount(), c.stored * c.stored) << c.asked;
    }
    EXPECT_EQ(view.keys.front(), 112);
}

TEST_F(GannSquare, TheTipShowsNumberPriceAngleAndPercent)
{
    square.SetStartPrice(0.0f);
    Paint(square);
    const auto* cell = square.GetCell(2);
    ASSERT_NE(cell, nullptr);
    DataTipInfo tip;
    ASSERT_EQ(square.GetTipText(&tip, cell->rect.left + 3, cell->rect.top + 3), 1);
    EXPECT_EQ(tip.title, "江恩工具");
    EXPECT_EQ(tip.text, "编号：2\r\n数据：0.100\r\n度数：0.36\r\n百分比：10.00%") << "against 1 for a start of 0";
}

TEST_F(GannSquare, NarrowCellsShowNumbers)
{
    square.SetGridSize(25);
    square.SetStartPrice(12345.0f);
    Paint(square, 200, 200);
    EXPECT_EQ(CDrawGannSquare::s_bPricesFit, 0);
    const std::string title = square.GetTitleText();
    EXPECT_NE(title.find("显示编号"), std::string::npos) << title;
    Paint(square, 2000, 800);
    EXPECT_EQ(CDrawGannSquare::s_bPricesFit, 1);
    EXPECT_NE(square.GetTitleText().find("显示价格"), std::string::npos);
    EXPECT_EQ(square.TrackPopupMenu(0, 0, 0), 26091);
}

} // namespace drawganntest_local
