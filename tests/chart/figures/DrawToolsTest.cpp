// The figure's drawing tools: objects made on a tool click, placing with two and three clicks,
// the eraser, keys, delete all, selecting, copying and recreating line-trading lines.
#include "chart/figures/KtMinuteFigure.h"

#include "chart/drawing/DrawLExchangeLine.h"
#include "chart/drawing/DrawLGoldenLine.h"
#include "chart/drawing/DrawLWarning.h"
#include "chart/figures/DrawToolsTestSupport.h"
#include "common/LineOrder.h"
#include "common/PriceAlertList.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Input.h"

namespace drawtoolstest_local {

using namespace drawtooltest;

constexpr int kTaken = kDrawObjHitTaken;

class DrawTools : public DrawToolTest {
protected:
    void SetUp() override
    {
        DrawToolTest::SetUp();
        figure.SetView(&view);
        view.Press();
    }
    // A click with the view's tool at (x, y).
    int Click(int tool, int x, int y)
    {
        view.SetCurrentTool(tool);
        view.Press();
        return figure.HitTest(x, y, &view, 1, 0);
    }
    // A press with whatever tool the view holds.
    int Press(int x, int y)
    {
        view.Press();
        return figure.HitTest(x, y, &view, 1, 0);
    }
    int MoveTo(int x, int y)
    {
        view.Move();
        return figure.HitTest(x, y, &view, 0, 0);
    }
    std::size_t Count() { return figure.DrawObjects().size(); }
    CDrawLine* Last() { return figure.DrawObjects().empty() ? nullptr : figure.DrawObjects().back().get(); }
    plat::Rect RectOf(CDrawLine* object)
    {
        plat::Rect r;
        object->GetRectImpl(&r);
        return r;
    }

    ToolView view;
    ToolFigure figure{plat::Rect{0, 0, 400, 200}, "VOL"};
};

struct OneClickCase {
    const char* label;
    int tool;
    const char* figureName;
    int x, y;
    bool made;
    plat::Rect rect;
    int handle;
    int placing;
    int pointMode;
    int toolAfter;
};

TEST_F(DrawTools, AToolClickMakesTheObjectTheTableGives)
{
    const OneClickCase cases[] = {
        {"alert line off the K-line figure", 30157, "VOL", 50, 50, false, {}, 0, 0, 0, 30157},
        {"alert line on KLINE0", 30157, "KLINE", 50, 50, true, {50, 50, 150, 50}, 1, 0, 2, 0},
        {"level line near the right edge", 30151, "VOL", 350, 40, true, {250, 40, 350, 40}, 1, 0, 2, 0},
        {"level line", 30151, "VOL", 280, 40, true, {280, 40, 380, 40}, 1, 0, 2, 0},
        {"text box", 30148, "VOL", 20, 30, true, {20, 30, 120, 50}, 5, 0, 1, 0},
        {"down arrow", 30150, "VOL", 20, 30, true, {20, 30, 32, 48}, 5, 0, 1, 0},
        {"Fibonacci line", 30144, "VOL", 20, 30, true, {20, 30, 20, 30}, 2, 0, 1, 0},
        {"segment", 30134, "VOL", 20, 30, true, {20, 30, 20, 30}, 2, 1, 2, 1},
        {"rectangle", 30145, "VOL", 20, 30, true, {20, 30, 20, 30}, 4, 1, 2, 1},
        {"regression", 30140, "VOL", 20, 30, true, {20, 30, 20, 30}, 2, 1, 3, 1},
        {"attribute tool", 30131, "VOL", 20, 30, false, {}, 0, 0, 0, 30131},
    };
    for (const OneClickCase& c : cases) {
        ToolFigure fig({0, 0, 400, 200}, c.figureName);
        fig.SetView(&view);
        view.SetCurrentTool(c.tool);
        view.Press();
        const int answer = fig.HitTest(c.x, c.y, &view, 1, 0);
        EXPECT_EQ(answer, c.made ? kTaken : 0) << c.label;
        EXPECT_EQ(view.GetCurrentTool(), c.toolAfter) << c.label;
        ASSERT_EQ(fig.DrawObjects().size(), c.made ? 1u : 0u) << c.label;
        if (!c.made)
            continue;
        CDrawLine* object = fig.DrawObjects().front().get();
        EXPECT_EQ(fig.GetCurrentDrawObj(), object) << c.label;
        EXPECT_EQ(RectOf(object), c.rect) << c.label;
        EXPECT_EQ(fig.GetCurrentHandle(), c.handle) << c.label;
        EXPECT_EQ(object->m_bPlacing, c.placing) << c.label;
        EXPECT_EQ(object->m_nPointMode, c.pointMode) << c.label;
        EXPECT_EQ(object->m_nToolId, c.tool) << c.label;
        EXPECT_EQ(object->GetToolName(), FindDrawToolEntry(c.tool)->name) << c.label;
        EXPECT_EQ(object->m_pOwnerFigure, &fig) << c.label;
        EXPECT_EQ(object->GetView() == &view, c.tool == 30148) << c.label << ": only the text is attached";
    }
}

TEST_F(DrawTools, TheLineTradingLineNeedsMoreThanThreeBarsAndMovesLeftNearTheEdge)
{
    figure.trading = true;
    figure.SetBarPositions(Bars(3));
    EXPECT_EQ(Click(30152, 20, 60), 0);
    EXPECT_EQ(Count(), 0u);

    figure.SetBarPositions(Bars(10));  // bar 7 at x 80
    EXPECT_EQ(Click(30152, 5, 60), kTaken);
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(RectOf(Last()), (plat::Rect{10, 60, 80, 60})) << "from bar 0 to bar count - 3";
    EXPECT_EQ(view.GetCurrentTool(), 30152) << "the tool stays picked";
    EXPECT_NE(static_cast<CDrawLExchangeLine*>(Last())->FindTradeWindow(), nullptr);
    EXPECT_EQ(Last()->GetView(), &view);

    ToolFigure narrow({0, 0, 150, 100}, "KLINE");
    narrow.SetView(&view);
    narrow.trading = true;
    narrow.SetBarPositions(Bars(10));
    view.SetCurrentTool(30152);
    view.Press();
    EXPECT_EQ(narrow.HitTest(5, 60, &view, 1, 0), kTaken);
    ASSERT_EQ(narrow.DrawObjects().size(), 1u);
    EXPECT_EQ(RectOf(narrow.DrawObjects().front().get()), (plat::Rect{-90, 60, -20, 60})) << "100 pixels left";

    figure.trading = false;
    EXPECT_EQ(Click(30152, 5, 60), 0);
    EXPECT_EQ(Count(), 1u);
}

TEST_F(DrawTools, TheTriangleTakesThreeClicksAndTheSecondPointFollowsTheMouse)
{
    EXPECT_EQ(Click(30156, 10, 10), kTaken);
    CDrawLine* triangle = Last();
    ASSERT_NE(triangle, nullptr);
    EXPECT_EQ(view.GetCurrentTool(), 1);
    EXPECT_EQ(triangle->m_bMultiStep, 1);

    EXPECT_EQ(MoveTo(50, 60), 0);
    EXPECT_EQ(RectOf(triangle), (plat::Rect{10, 10, 50, 60}));
    EXPECT_EQ(Press(50, 60), kTaken);
    EXPECT_EQ(triangle->m_bPlacing, 1) << "the third point is next";
    EXPECT_EQ(triangle->m_nPlaceHandle, 3);
    EXPECT_EQ(figure.GetCurrentHandle(), 3);
    EXPECT_EQ(view.GetCurrentTool(), 1);

    EXPECT_EQ(MoveTo(30, 90), 0);
    EXPECT_EQ(triangle->m_ptThird, (plat::Point{30, 90}));
    EXPECT_EQ(RectOf(triangle), (plat::Rect{10, 10, 50, 60}));
    EXPECT_EQ(Press(30, 90), kTaken);
    EXPECT_EQ(triangle->m_bPlacing, 0);
    EXPECT_EQ(view.GetCurrentTool(), 0);

    // A two-point line ends with its second click.
    EXPECT_EQ(Click(30134, 100, 100), kTaken);
    MoveTo(140, 120);
    EXPECT_EQ(Press(140, 120), kTaken);
    EXPECT_EQ(Last()->m_bPlacing, 0);
    EXPECT_EQ(RectOf(Last()), (plat::Rect{100, 100, 140, 120}));
    EXPECT_EQ(view.GetCurrentTool(), 0);

    // A click whose moves were lost (a busy machine merges them) still puts the end there: a
    // line of one point would not show.
    EXPECT_EQ(Click(30134, 100, 100), kTaken);
    EXPECT_EQ(Press(170, 130), kTaken);
    EXPECT_EQ(Last()->m_bPlacing, 0);
    EXPECT_EQ(RectOf(Last()), (plat::Rect{100, 100, 170, 130}));
    // And the triangle's third point likewise.
    EXPECT_EQ(Click(30156, 10, 10), kTaken);
    EXPECT_EQ(Press(50, 60), kTaken);
    EXPECT_EQ(RectOf(Last()), (plat::Rect{10, 10, 50, 60}));
    EXPECT_EQ(Press(30, 90), kTaken);
    EXPECT_EQ(Last()->m_ptThird, (plat::Point{30, 90}));
    EXPECT_EQ(Last()->m_bPlacing, 0);
}

// The channel is a base line through two clicks and its parallel through a third: with two
// clicks the parallel would lie on the base's first end, on top of it.
TEST_F(DrawTools, TheChannelTakesAThirdClickForItsParallel)
{
    EXPECT_EQ(Click(30136, 20, 100), kTaken);
    CDrawLine* channel = Last();
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->m_bMultiStep, 1);
    MoveTo(120, 60);
    EXPECT_EQ(Press(120, 60), kTaken);
    EXPECT_EQ(channel->m_bPlacing, 1) << "the parallel's point is next";
    EXPECT_EQ(channel->m_nPlaceHandle, 3);
    EXPECT_EQ(view.GetCurrentTool(), 1);
    MoveTo(60, 150);
    EXPECT_EQ(Press(60, 150), kTaken);
    EXPECT_EQ(channel->m_bPlacing, 0);
    EXPECT_EQ(view.GetCurrentTool(), 0);
    EXPECT_EQ(RectOf(channel), (plat::Rect{20, 100, 120, 60}));
    plat::Point third;
    channel->GetHandlePoint(&third, 3);
    EXPECT_EQ(third, (plat::Point{60, 150}));
}

TEST_F(DrawTools, RegressionToolsOrderTheirEndsWhenPlaced)
{
    Click(30141, 200, 50);
    MoveTo(120, 80);
    Press(120, 80);
    EXPECT_EQ(RectOf(Last()), (plat::Rect{120, 80, 200, 50}));
}

TEST_F(DrawTools, EscWhilePlacingDeletesTheLineAndSavesButGoesToAPlacedLine)
{
    Click(30134, 20, 20);
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(figure.OnToolKey(27, 0, 0, &view), 1);
    EXPECT_EQ(Count(), 0u);
    EXPECT_EQ(figure.GetCurrentDrawObj(), nullptr);
    EXPECT_EQ(view.GetCurrentTool(), 0);
    EXPECT_EQ(view.Tools().Mode(), 2);
    EXPECT_EQ(ReadBytes(DrawFile("600000_VOL0.dawline")).size(), 20u) << "saved with no objects";

    // A placed line that takes Esc itself.
    class KeyLine : public CDrawLine {
    public:
        KeyLine() : CDrawLine(plat::Rect{10, 10, 60, 60}, nullptr) {}
        int OnToolKey(std::uint32_t key, std::uint32_t, std::uint32_t, PaneHost*) override
        {
            keys.push_back(key);
            return 7;
        }
        std::vector<std::uint32_t> keys;
    };
    auto own = std::make_unique<KeyLine>();
    KeyLine* line = own.get();
    figure.DrawObjects().push_back(std::move(own));
    EXPECT_EQ(figure.SelectDrawObj(line, &view, 5, 1), 1);
    EXPECT_EQ(figure.OnToolKey(27, 0, 0, &view), 7);
    EXPECT_EQ(line->keys, (std::vector<std::uint32_t>{27}));
    EXPECT_EQ(Count(), 1u);
    EXPECT_EQ(figure.OnToolKey(46, 0, 0, &view), 1) << "Delete removes it";
    EXPECT_EQ(Count(), 0u);
}

TEST_F(DrawTools, TheEraserDeletesWhatItHitsButAlertLinesAndEndsOnEmptySpace)
{
    CDrawLine* first = figure.Add(30134, {10, 10, 50, 50});
    CDrawLine* alert = figure.Add(30157, {100, 100, 200, 100});
    figure.Add(30145, {300, 10, 350, 50});
    const std::string file = DrawFile("600000_VOL0.dawline");

    EXPECT_EQ(Click(30158, 10, 10), 0);
    EXPECT_EQ(Count(), 2u);
    EXPECT_EQ(figure.DrawObjects().front().get(), alert);
    EXPECT_EQ(view.GetCurrentTool(), 30158) << "the eraser stays for further clicks";
    const std::string saved = ReadBytes(file);
    EXPECT_EQ(saved.substr(16, 4), std::string("\x02\x00\x00\x00", 4)) << "the file holds the two left";
    (void)first;

    EXPECT_EQ(Press(150, 100), 0);
    EXPECT_EQ(Count(), 2u) << "alert lines are not erased";
    EXPECT_EQ(view.GetCurrentTool(), 30158);

    EXPECT_EQ(Press(250, 150), 0);
    EXPECT_EQ(view.GetCurrentTool(), 0) << "empty space ends the eraser";
    EXPECT_EQ(Count(), 2u);
}

TEST_F(DrawTools, DeleteAllKeepsAlertLinesAndSavesOnlyWithMinusOne)
{
    figure.Add(30134, {10, 10, 50, 50});
    figure.Add(30157, {100, 100, 200, 100});
    figure.Add(30145, {300, 10, 350, 50});
    ASSERT_TRUE(figure.SerializeDrawLines(nullptr, true));
    const std::string file = DrawFile("600000_VOL0.dawline");
    const std::string before = ReadBytes(file);

    ToolFigure other({0, 0, 400, 200}, "VOL");
    other.SetView(&view);
    EXPECT_EQ(other.OnToolCursor(0, 3, 1), 0) << "nothing to delete";
    other.Add(30134, {10, 10, 50, 50});
    other.Add(30157, {100, 100, 200, 100});
    EXPECT_EQ(other.OnToolCursor(0, 3, 1), 1);
    EXPECT_TRUE(other.DrawObjects().empty()) << "with 1 the alert lines go too";
    EXPECT_EQ(ReadBytes(file), before) << "and nothing is rewritten";

    view.SetCurrentTool(30134);
    view.SetToolMode(3);
    EXPECT_EQ(figure.OnToolCursor(0, 3, -1), 1);
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(Last()->GetToolName(), "预警线");
    EXPECT_EQ(view.GetCurrentTool(), 0);
    EXPECT_EQ(view.Tools().Mode(), 2);
    const std::string after = ReadBytes(file);
    EXPECT_NE(after, before);
    EXPECT_EQ(after.substr(16, 8), std::string("\x01\x00\x00\x00\xCD\x75\x00\x00", 8)) << "one entry, tool 30157";
}

// 属性 on a drawn line opens its sheet in the figure's view, though the line itself is attached
// to no view (only text and trading lines are); the line is left unattached afterwards.
TEST_F(DrawTools, ThePropertiesActionOpensTheLinesSheetInTheView)
{
    struct Case {
        std::int32_t tool;
        const char* section;
    };
    for (const Case& c : {Case{30134, "trendline"}, Case{30133, "spline"}, Case{30145, "dwrect"}}) {
        SCOPED_TRACE(c.section);
        view.sheetKinds.clear();
        view.sheetSection.clear();
        CDrawLine* line = figure.Add(c.tool, {10, 10, 50, 50});
        ASSERT_NE(line, nullptr);
        ASSERT_EQ(line->GetView(), nullptr);
        EXPECT_EQ(figure.SelectDrawObj(line, &view, 0, 0), 1);
        EXPECT_FALSE(view.sheetKinds.empty());
        EXPECT_EQ(view.sheetSection, c.section);
        EXPECT_EQ(line->GetView(), nullptr);
    }
}

TEST_F(DrawTools, ToolActionsAnswerAsTheirTableSays)
{
    EXPECT_EQ(figure.OnToolCursor(0, 6, 0), 0) << "argument 0 without a current object";
    figure.Add(30134, {10, 10, 50, 50});
    figure.Add(30145, {60, 10, 90, 50});
    EXPECT_EQ(figure.OnToolCursor(0, 6, 1), 2);
    EXPECT_EQ(figure.OnToolCursor(0, 5, 1), 1);
    EXPECT_EQ(figure.OnToolCursor(0, 9, 1), 0);
    EXPECT_EQ(figure.OnToolCursor(0, 4, 1), 1);
    EXPECT_EQ(view.requests, (std::vector<std::uint32_t>{30159}));
    ToolFigure unattached({0, 0, 100, 100}, "VOL");
    EXPECT_EQ(unattached.OnToolCursor(0, 6, 1), 0) << "no view";

    EXPECT_EQ(figure.SelectDrawObj(figure.DrawObjects().front().get(), &view, 2, 0), 1);
    EXPECT_EQ(Count(), 1u) << "action 2 deletes the current object";
    EXPECT_EQ(figure.SelectDrawObj(nullptr, &view, 2, 0), 0);
}

TEST_F(DrawTools, AClickWithoutAToolSelectsTheLineOrAnswersTheBar)
{
    figure.SetBarPositions(Bars(10));
    CDrawLine* line = figure.Add(30134, {150, 20, 250, 80});
    EXPECT_EQ(Click(0, 200, 50), kTaken);
    EXPECT_EQ(figure.GetCurrentDrawObj(), line);
    EXPECT_EQ(figure.GetCurrentHandle(), -1) << "the body";
    EXPECT_EQ(view.Tools().Mode(), 3);

    EXPECT_EQ(Press(150, 20), kTaken);
    EXPECT_EQ(figure.GetCurrentHandle(), 1) << "a handle, not the body";

    EXPECT_EQ(Press(35, 150), 3 + 1) << "bar 3 lies under x 35";
    EXPECT_EQ(figure.GetCurrentDrawObj(), nullptr);
    EXPECT_EQ(MoveTo(250, 80), kTaken) << "the mouse over a handle";
    EXPECT_EQ(figure.GetCurrentHandle(), 2) << "the segment's second end";
    EXPECT_EQ(MoveTo(390, 190), 0);
    EXPECT_EQ(figure.GetCurrentHandle(), 0);
}

TEST_F(DrawTools, ACopyFollowsTheMouseButAlertAndTradingLinesAreNotCopied)
{
    CDrawLine* alert = figure.Add(30157, {100, 100, 200, 100});
    EXPECT_FALSE(figure.CloneDrawObj(alert, &view));
    EXPECT_FALSE(figure.CloneDrawObj(nullptr, &view));
    auto trading = std::make_unique<CDrawLExchangeLine>(plat::Rect{10, 10, 50, 10}, &figure);
    trading->m_nToolId = 30152;
    EXPECT_FALSE(figure.CloneDrawObj(trading.get(), &view));

    CDrawLine* source = figure.Add(30137, {10, 20, 60, 80});
    source->m_pen.color = 0x123456;
    source->m_segment.first = {20240105.0, 12.5};
    source->m_segment.second = {20240110.0, 13.5};
    EXPECT_EQ(figure.OnToolCursor(0, 1, 1), 0) << "no current object yet";
    ASSERT_TRUE(figure.SelectDrawObj(source, &view, 1, 0));
    ASSERT_EQ(Count(), 3u);
    CDrawLine* copy = Last();
    ASSERT_NE(copy, source);
    EXPECT_STREQ(copy->GetRuntimeClass(), "CDrawLGoldenLine");
    EXPECT_EQ(RectOf(copy), (plat::Rect{10, 20, 60, 80}));
    EXPECT_EQ(copy->m_pen.color, 0x123456u);
    EXPECT_EQ(copy->m_segment.second.y, 13.5);
    EXPECT_EQ(copy->GetToolName(), "黄金分割线");
    EXPECT_EQ(copy->m_nToolId, 30137);
    EXPECT_EQ(copy->m_bPlacing, 1);
    EXPECT_EQ(figure.GetCurrentDrawObj(), copy);
    EXPECT_EQ(figure.GetCurrentHandle(), -1);
    source->m_pen.color = 0x654321;
    EXPECT_EQ(copy->m_pen.color, 0x123456u) << "nothing shared";

    // The view's copy command: the copy follows the mouse until the next click.
    view.SetCurrentTool(30162);
    EXPECT_EQ(MoveTo(100, 100), 0);
    EXPECT_EQ(MoveTo(130, 90), 0);
    EXPECT_EQ(RectOf(copy), (plat::Rect{40, 10, 90, 70}));
    EXPECT_EQ(Press(130, 90), kTaken);
    EXPECT_EQ(view.GetCurrentTool(), 0);
    EXPECT_EQ(copy->m_bPlacing, 0);
}

TEST_F(DrawTools, GoldenLinesAreNumberedInTurn)
{
    Click(30137, 10, 10);
    Press(50, 50);
    Click(30137, 60, 10);
    Press(90, 50);
    ASSERT_EQ(Count(), 2u);
    EXPECT_EQ(figure.DrawObjects()[0]->m_nSequence, 0);
    EXPECT_EQ(figure.DrawObjects()[1]->m_nSequence, 1);
    EXPECT_EQ(figure.DrawObjects()[1]->m_pen.color, CDrawLGoldenLine::SequenceColor(1));
    EXPECT_NE(CDrawLGoldenLine::SequenceColor(0), CDrawLGoldenLine::SequenceColor(1));
}

TEST_F(DrawTools, AStoredOrderRecreatesItsLineAndLeavesNoToolPicked)
{
    LineOrder order;
    for (std::size_t i = 0; i < order.bytes.size(); ++i)
        order.bytes[i] = std::uint8_t(i * 7);
    const std::int32_t pixels[4] = {1, 2, 3, 4};
    const double points[4] = {0.0, 50.0, 5.0, 50.0};
    order.SetSegment(pixels, points);
    std::int32_t readPixels[4];
    double readPoints[4];
    order.GetSegment(readPixels, readPoints);
    EXPECT_EQ(readPixels[3], 4);
    EXPECT_EQ(readPoints[1], 50.0);

    figure.PlaceExchangeLine(order);
    EXPECT_EQ(Count(), 0u) << "line trading is off";
    figure.trading = true;
    view.SetCurrentTool(30152);
    figure.PlaceExchangeLine(order);
    ASSERT_EQ(Count(), 1u);
    CDrawLine* line = Last();
    EXPECT_STREQ(line->GetRuntimeClass(), "CDrawLExchangeLine");
    EXPECT_EQ(line->m_nToolId, 30152);
    EXPECT_EQ(line->GetToolName(), "画线交易");
    EXPECT_TRUE(line->GetShortFlags() & CDrawLExchangeLine::kFlagOrderLocked);
    EXPECT_EQ(line->m_segment.second.x, 5.0);
    ASSERT_EQ(view.tradeWindows.size(), 1u);
    FakeTradeWindow& window = *view.tradeWindows.back();
    EXPECT_EQ(static_cast<CDrawLExchangeLine*>(line)->FindTradeWindow(), &window);
    EXPECT_EQ(window.codes, (std::vector<int>{2})) << "the order waits for the user's confirmation";
    EXPECT_EQ(window.order, std::vector<std::uint8_t>(order.bytes.begin(), order.bytes.end()));
    EXPECT_EQ(figure.GetCurrentDrawObj(), line);
    EXPECT_EQ(figure.GetCurrentHandle(), 1);
    EXPECT_EQ(view.GetCurrentTool(), 0);
    plat::Rect r = RectOf(line);
    EXPECT_EQ(r.right - r.left, 100);
    EXPECT_EQ(r.top, r.bottom);

    const std::vector<std::uint8_t> shortRecord(100, 0);
    EXPECT_FALSE(order.Assign(shortRecord));
}

TEST_F(DrawTools, RegisteredAlertLinesWithAnOpenEntryGoWhenTheFigureDrawsItsObjects)
{
    ToolFigure kline({0, 0, 400, 200}, "KLINE");
    kline.SetView(&view);
    CDrawLine* closed = kline.Add(30157, {10, 50, 110, 50});
    closed->m_bRegistered = 1;
    closed->m_nAlertId = 0x1122334455667788ull;
    CDrawLine* listed = kline.Add(30157, {10, 80, 110, 80});
    listed->m_bRegistered = 1;
    listed->m_nAlertId = 7;
    CDrawLine* unregistered = kline.Add(30157, {10, 90, 110, 90});

    PriceAlertList& alerts = PriceAlertList::Instance();
    alerts.Clear();
    alerts.SetLoaded(true);
    EXPECT_TRUE(HasOpenAlertEntry(*closed, alerts)) << "an empty list";
    for (const auto& [status, line] : {std::pair<std::uint8_t, std::uint64_t>{1, 0x1122334455667788ull}, {0, 7}}) {
        HqAlarmStockPriData* record = alerts.Add(HqAlarmStockPriData{});
        record->m_code = CodeInfo(0x1101, "600000");
        record->m_byStatus = status;
        record->m_nLineId = line;
    }
    EXPECT_FALSE(HasOpenAlertEntry(*closed, alerts));
    EXPECT_TRUE(HasOpenAlertEntry(*listed, alerts));

    plat::Bitmap bitmap(400, 200);
    plat::Dc dc;
    dc.selectBitmap(bitmap);
    kline.DrawOverlay(&dc, 0);
    ASSERT_EQ(kline.DrawObjects().size(), 2u);
    EXPECT_EQ(kline.DrawObjects()[0].get(), closed);
    EXPECT_EQ(kline.DrawObjects()[1].get(), unregistered);
    EXPECT_EQ(ReadBytes(DrawFile("600000.dawline")).substr(16, 4), std::string("\x02\x00\x00\x00", 4))
        << "deleting it saved the file";
    alerts.Clear();
    alerts.SetLoaded(false);
}

TEST_F(DrawTools, TheLineStyleCommandRunsTheSettingsOfAllLinesOnce)
{
    EXPECT_EQ(figure.ShowLineStyleDialog(nullptr), 0);
    EXPECT_TRUE(view.sheetKinds.empty());
    EXPECT_EQ(figure.ShowLineStyleDialog(&view), 1);
    EXPECT_EQ(view.sheetKinds, (std::vector<int>{kDrawLineObject, 1, kDrawLineName, kDrawLinePen, 16, 128}));
    EXPECT_EQ(view.sheetSection, "allline");
    EXPECT_TRUE(figure.DrawObjects().empty()) << "the attribute object is temporary";
}

TEST_F(DrawTools, TakenMovesAndReleasesGoToTheCurrentObjectsHandle)
{
    class ApplyLine : public CDrawLine {
    public:
        // A commit needs the owning figure.
        explicit ApplyLine(CKtMinuteFigure* owner) : CDrawLine(plat::Rect{100, 50, 200, 80}, owner) {}
        void ApplyProperty(int handle, int) override { applied.push_back(handle); }
        std::vector<int> applied;
    };
    auto own = std::make_unique<ApplyLine>(&figure);
    ApplyLine* line = own.get();
    figure.DrawObjects().push_back(std::move(own));
    EXPECT_FALSE(figure.MoveHandle(kTaken, 10, 10, &view)) << "no current object";

    ASSERT_EQ(Click(0, 200, 80), kTaken);  // the second end's handle
    ASSERT_EQ(figure.GetCurrentHandle(), 5);
    EXPECT_FALSE(figure.MoveHandle(5, 10, 10, &view)) << "only the taken code moves";
    EXPECT_TRUE(figure.MoveHandle(kTaken, 220, 90, &view));
    EXPECT_EQ(RectOf(line), (plat::Rect{100, 50, 220, 90}));
    figure.ApplyProperty(3, 0);
    EXPECT_TRUE(line->applied.empty());
    figure.ApplyProperty(kTaken, 0);
    EXPECT_EQ(line->applied, (std::vector<int>{5}));
    EXPECT_EQ(figure.GetHandleCursor(0), line->GetHandleCursor(5));
    plat::clipCursor(nullptr);
}

} // namespace drawtoolstest_local
