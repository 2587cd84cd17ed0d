// Layout of the intraday page: the figures' heights by kind, kept proportions, the visibility of
// each kind and the context menu.
#include "chart/intraday/IntradayTestSupport.h"

#include "chart/intraday/DrawNewsInfo.h"
#include "chart/intraday/DrawTBuySellPower.h"
#include "chart/intraday/DrawTStockTrend.h"
#include "chart/intraday/DrawTTotalHolding.h"
#include "chart/intraday/DrawTVolume.h"
#include "chart/intraday/DrawTVolumeRatio.h"
#include "chart/painter/KtLinear.h"
#include "platform/controls/Menu.h"

namespace stocktrendlayout_local {

using namespace intradaytest;

plat::Rect RectOf(CKtBase* object)
{
    plat::Rect r{};
    if (object)
        object->GetRect(&r);
    return r;
}

class TrendLayout : public IntradayFixture {
protected:
    std::unique_ptr<CCutStockTrend> Page(std::uint16_t market, const char* code, int kind)
    {
        auto page = MakePage(Stock(market, code));
        page->SetSubChart(kind);
        return page;
    }
};

TEST_F(TrendLayout, HeightsOfTheFiguresByKind)
{
    const plat::Rect rect{0, 0, 400, 600};
    auto plain = Page(0x1101, "600000", kTrendSubNone);
    plain->SetPageRect(&rect, &view, 0);
    EXPECT_EQ(RectOf(plain->GetTrendFigure()).height(), 400);
    EXPECT_EQ(RectOf(plain->GetVolumeFigure()).top, 401);
    EXPECT_EQ(RectOf(plain->GetVolumeFigure()).bottom, 600);

    auto ratio = Page(0x1101, "600000", kTrendSubVolumeRatio);
    ratio->SetPageRect(&rect, &view, 0);
    EXPECT_EQ(RectOf(ratio->GetTrendFigure()).height(), 300);
    EXPECT_EQ(RectOf(ratio->GetVolumeFigure()).height(), 150);
    EXPECT_EQ(RectOf(ratio->GetVolRatioFigure()).height(), 150);
    EXPECT_EQ(RectOf(ratio->GetVolRatioFigure()).bottom, 600);

    // A later layout that keeps the proportions: 300 of 600 stays a half of 900.
    const plat::Rect taller{0, 0, 400, 900};
    ratio->SetPageRect(&taller, &view, 1);
    EXPECT_EQ(RectOf(ratio->GetTrendFigure()).height(), 450);
    EXPECT_EQ(RectOf(ratio->GetVolumeFigure()).height(), 225);
    // Without keep the first layout's shares return.
    plain->SetPageRect(&taller, &view, 0);
    EXPECT_EQ(RectOf(plain->GetTrendFigure()).height(), 600);
}

TEST_F(TrendLayout, ThePlotsLeaveRoomForTheScalesTheTitleAndTheTimes)
{
    // The price figure: the price scale on the left, the percent scale on the right and the
    // title line on top; the volume figure: the scales and the time axis below.
    const plat::Rect rect{0, 0, 600, 600};
    auto page = Page(0x1101, "600000", kTrendSubNone);
    page->SetPageRect(&rect, &view, 0);
    const struct {
        CDrawTMinuteSeries* figure;
        bool top, bottom;
    } cases[] = {{page->GetTrendFigure(), true, false}, {page->GetVolumeFigure(), false, true}};
    for (const auto& c : cases) {
        ASSERT_NE(c.figure, nullptr);
        const plat::Rect whole = RectOf(c.figure);
        const plat::Rect plot = c.figure->GetInnerRect();
        EXPECT_GT(plot.left, whole.left + 20) << "room for the price texts";
        EXPECT_LT(plot.right, whole.right - 20) << "room for the percent texts";
        EXPECT_EQ(plot.top > whole.top, c.top) << "the title line";
        EXPECT_EQ(plot.bottom < whole.bottom, c.bottom) << "the time axis";
        // The painter lays the same plot out inside the figure's rectangle when it draws.
        CKtLinear* painter = c.figure->GetLinear();
        const plat::Rect m = *painter->GetMarginRef();
        EXPECT_EQ(plot.left - m.left, whole.left);
        EXPECT_EQ(plot.right + m.right, whole.right);
    }
}

TEST_F(TrendLayout, VisibilityOfEachKind)
{
    struct Case {
        int kind;
        const char* code;
        std::uint16_t market;
        bool buySell, ratio, holding, news;
        const char* second;
    };
    const Case cases[] = {
        {kTrendSubNone, "600000", 0x1101, false, false, false, false, "CDrawTVolume"},
        {kTrendSubNone, "IF00", 0x4100, false, false, true, false, "CDrawTVolume"},
        {kTrendSubBuySell, "600000", 0x1101, true, false, false, false, "CDrawTBuySellPower"},
        {kTrendSubVolumeRatio, "600000", 0x1101, false, true, false, false, "CDrawTVolumeRatio"},
        {kTrendSubHolding, "IF00", 0x4100, false, false, true, false, "CDrawTTotalHolding"},
        {kTrendSubEtf, "600000", 0x1101, false, false, false, false, "CDrawTStockTrend"},
        {kTrendSubNews, "600000", 0x1101, false, false, false, true, "CDrawTVolume"},
        {kTrendSubNews, "IF00", 0x4100, false, false, true, true, "CDrawTVolume"},
    };
    const plat::Rect rect{0, 0, 400, 600};
    for (const Case& c : cases) {
        auto page = Page(c.market, c.code, c.kind);
        page->SetPageRect(&rect, &view, 0);
        const std::string label = std::to_string(c.kind) + " " + c.code;
        EXPECT_TRUE(page->GetTrendFigure()->IsVisible()) << label;
        EXPECT_TRUE(page->GetVolumeFigure()->IsVisible()) << label;
        EXPECT_EQ(page->GetBuySellFigure()->IsVisible(), c.buySell) << label;
        EXPECT_EQ(page->GetVolRatioFigure()->IsVisible(), c.ratio) << label;
        EXPECT_EQ(page->GetHoldingFigure()->IsVisible(), c.holding) << label;
        ASSERT_NE(page->GetSecondFigureShown(), nullptr) << label;
        EXPECT_STREQ(page->GetSecondFigureShown()->GetRuntimeClass(), c.second) << label;
        if (c.holding && c.kind != kTrendSubHolding) {
            EXPECT_EQ(RectOf(page->GetHoldingFigure()), RectOf(page->GetVolumeFigure())) << label;
        }
    }
}

TEST_F(TrendLayout, TheMenuKeepsTheHoldingIndicatorOnlyForFutures)
{
    struct Case {
        std::uint16_t market;
        const char* code;
        int kind;
        bool keeps;
        std::uint32_t checked;
    };
    const Case cases[] = {
        {0x1101, "600000", kTrendSubNone, false, 28403},
        {0x1101, "600000", kTrendSubVolumeRatio, false, 28404},
        {0x4100, "IF00", kTrendSubHolding, true, 28406},
        {0x4100, "IF00", kTrendSubBuySell, true, 28405},
    };
    for (const Case& c : cases) {
        auto page = Page(c.market, c.code, c.kind);
        plat::Menu menu;
        for (std::uint32_t id : {28403u, 28404u, 28405u, 28406u})
            menu.appendMenu(plat::MF_STRING, id, id == 28406 ? "总持指标" : "x");
        page->OnPrepareMenu(&menu);
        EXPECT_EQ(menu.item(28406, plat::MF_BYCOMMAND) != nullptr, c.keeps) << c.code;
        EXPECT_TRUE(menu.getMenuState(c.checked, plat::MF_BYCOMMAND) & plat::MF_CHECKED) << c.kind;
    }
}

} // namespace stocktrendlayout_local
