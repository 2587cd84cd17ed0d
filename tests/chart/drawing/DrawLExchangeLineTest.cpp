// The line-trading line: its clamp before the price axis, whole-line moves only and not once
// locked, its trading window following the selection, the status text and the price tag.
#include "chart/drawing/DrawLExchangeLine.h"

#include <QImage>

#include <functional>

#include "chart/figures/DrawToolsTestSupport.h"
#include "chart/painter/KtLinear.h"
#include "dialogs/trading/NotiFyBase.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Messages.h"

namespace drawlexchangelinetest_local {

using namespace drawtooltest;

const std::vector<std::uint32_t> kDays = {20240102, 20240103, 20240104, 20240105, 20240108,
                                          20240109, 20240110, 20240111, 20240112, 20240115};

// Values a hundred to the pixel: 12350 is drawn at y 76.
class PriceFigure : public LinearToolFigure {
public:
    using LinearToolFigure::LinearToolFigure;
    CDoublePoint* PointToData2(CDoublePoint* out, int x, int y, int extra) override
    {
        LinearToolFigure::PointToData2(out, x, y, extra);
        out->y = (200.0 - y) * 100.0;
        return out;
    }
    plat::Point* DataToPoint2(plat::Point* out, const CDoublePoint& point) override
    {
        LinearToolFigure::DataToPoint2(out, point);
        out->y = int(200.0 - point.y / 100.0);
        return out;
    }
    // The price axis takes the last 40 pixels.
    plat::Rect* GetPainterRect(plat::Rect* out) const override
    {
        if (out)
            *out = {0, 0, 360, 200};
        return out;
    }
};

class ExchangeLine : public DrawToolTest {
protected:
    void SetUp() override
    {
        DrawToolTest::SetUp();
        figure.SetView(&view);
        // Right axis 40 wide, top margin 16: the axis limit is 400 - 40 - 10 = 350.
        *figure.GetLinear()->GetMarginRef() = {0, 16, 40, 0};
        figure.GetLinear()->SetValueRange(0, 20000, 0, 0, 1000, 2, 0);
    }
    std::unique_ptr<CDrawLExchangeLine> Line(const plat::Rect& r)
    {
        auto line = std::make_unique<CDrawLExchangeLine>(r, &figure);
        line->m_nToolId = 30152;
        line->SetToolName("画线交易");
        line->SetView(&view);
        return line;
    }
    static plat::Rect RectOf(CDrawLine& line)
    {
        plat::Rect r;
        line.GetRectImpl(&r);
        return r;
    }
    void Paint(CDrawLine& line)
    {
        image.fill(Qt::black);
        plat::Dc dc(image);
        const plat::Rect clip{0, 0, 400, 200};
        line.Draw(&dc, &clip);
    }
    QRgb At(int x, int y) const { return image.pixel(x, y) & 0xFFFFFF; }
    int Count(const plat::Rect& r, const std::function<bool(QRgb)>& test) const
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += test(At(x, y)) ? 1 : 0;
        return n;
    }

    ToolView view;
    PriceFigure figure{kDays};
    QImage image{400, 200, QImage::Format_RGB32};
};

TEST_F(ExchangeLine, ItIsKeptBeforeThePriceAxisAndAtLeastAHundredPixelsWide)
{
    struct Case {
        const char* label;
        plat::Rect from;
        plat::Rect to;
    } cases[] = {
        {"past the limit", {300, 76, 380, 76}, {250, 76, 350, 76}},
        {"negative x", {-5, 76, 30, 76}, {10, 76, 110, 76}},
        {"equal x", {50, 76, 50, 76}, {50, 76, 150, 76}},
        {"inside", {50, 76, 120, 76}, {50, 76, 120, 76}},
    };
    for (const Case& c : cases) {
        auto line = Line(c.from);
        const LineSegment before = line->m_segment;
        EXPECT_FALSE(line->MoveHandle(1, 200, 20, &view)) << c.label << ": handles do not move";
        EXPECT_EQ(RectOf(*line), c.to) << c.label;
        EXPECT_EQ(line->m_segment.first.y, before.first.y) << c.label;
    }
}

TEST_F(ExchangeLine, ItMovesAsAWholeUntilLockedAndNeverOntoOneDate)
{
    auto line = Line({30, 76, 80, 76});
    EXPECT_EQ(line->GetStyle() & 0x3000u, 0x3000u) << "both extensions";
    line->m_ptGrab = {50, 76};
    view.Tools().SetLastMouseMessage(plat::WM_LBUTTONUP);
    ASSERT_TRUE(line->MoveHandle(-1, 60, 66, &view));
    EXPECT_EQ(RectOf(*line), (plat::Rect{40, 66, 90, 66}));
    EXPECT_DOUBLE_EQ(line->m_segment.first.y, 13400.0);
    EXPECT_EQ(line->m_segment.first.x, double(kDays[3]));
    EXPECT_EQ(line->m_segment.second.x, double(kDays[8]));
    EXPECT_EQ(figure.writes, 0) << "an order line is not in the drawings file";
    const plat::Rect one{60, 66, 62, 66};
    EXPECT_FALSE(line->SetRect(&one, &view)) << "both ends on one bar";

    line->SetShortFlags(std::uint16_t(line->GetShortFlags() | CDrawLExchangeLine::kFlagOrderLocked));
    line->m_ptGrab = {60, 66};
    EXPECT_FALSE(line->MoveHandle(-1, 90, 40, &view));
    EXPECT_EQ(RectOf(*line), (plat::Rect{40, 66, 90, 66}));
}

TEST_F(ExchangeLine, TheTagShowsThePriceInRedOnItsColour)
{
    auto line = Line({30, 76, 130, 76});
    line->m_segment.first.y = line->m_segment.second.y = 12350;
    EXPECT_EQ(line->GetTagText(), "12.35");
    Paint(*line);
    const plat::Rect tag = line->GetTagRect();
    EXPECT_EQ(tag, (plat::Rect{360, 76, 400, 92})) << "at the line's right end, the axis margins' size";
    EXPECT_GT(Count(tag, [](QRgb c) { return c == 0xF0F7EFu; }), 0) << "the tag's ground";
    EXPECT_GT(Count(tag, [](QRgb c) { return qRed(c) > 0xC0 && qGreen(c) < 0x60 && qBlue(c) < 0x60; }), 0)
        << "red text";
}

TEST_F(ExchangeLine, TheTradingWindowFollowsTheSelectionOfALockedLine)
{
    auto line = Line({30, 76, 130, 76});
    ASSERT_NE(line->GetTradeWindow(), nullptr);
    FakeTradeWindow& window = *view.tradeWindows.back();
    EXPECT_EQ(line->GetTradeWindow(), &window) << "made once";
    Paint(*line);
    EXPECT_TRUE(window.window.isVisible()) << "an unlocked line always shows its window";
    EXPECT_TRUE(window.codes.empty());

    line->SetShortFlags(std::uint16_t(line->GetShortFlags() | CDrawLExchangeLine::kFlagOrderLocked));
    window.status = "在 12.35 价 开多 1 手（下单中）";
    auto other = Line({30, 150, 130, 150});
    figure.SelectDrawObj(other.get(), &view, 5, 1);
    Paint(*line);
    EXPECT_FALSE(window.window.isVisible()) << "deselected";
    // The status text, in white from the left edge just below the line.
    EXPECT_GT(Count({0, 79, 200, 100}, [](QRgb c) { return c == 0xFFFFFFu; }), 0);
    EXPECT_EQ(Count({0, 40, 200, 75}, [](QRgb c) { return c == 0xFFFFFFu; }), 0);

    window.codes.clear();
    figure.SelectDrawObj(line.get(), &view, 5, 1);
    Paint(*line);
    EXPECT_TRUE(window.window.isVisible()) << "selected again";
    EXPECT_EQ(window.codes, (std::vector<int>{0, 1}));
    EXPECT_EQ(window.window.windowRect().top, 76 + 2) << "just below the line";

    line.reset();
    EXPECT_EQ(window.closes, 1) << "destroying the line closes its window";
}

TEST_F(ExchangeLine, WithoutAViewThereIsNoWindowButTheLineIsDrawn)
{
    auto line = Line({30, 76, 130, 76});
    line->SetView(nullptr);
    EXPECT_EQ(line->GetTradeWindow(), nullptr);
    Paint(*line);
    EXPECT_TRUE(view.tradeWindows.empty());
}

}  // namespace drawlexchangelinetest_local
