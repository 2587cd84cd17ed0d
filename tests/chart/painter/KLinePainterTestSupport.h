// What the K-line painter tests share: a K-line figure whose plot is its whole rectangle, with
// values equal to heights in pixels, its bars and x positions, and an image to paint into.
#pragma once

#include <QImage>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "chart/KLineData.h"
#include "chart/KLineStyleRecord.h"
#include "chart/PainterTestSupport.h"
#include "common/instruments/StockDay.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/painter/KtLinear.h"
#include "platform/paint/Dc.h"

namespace klinetest {

using namespace paintertest;

// A bar whose prices are heights above the plot bottom.
inline StockDay Bar(int open, int high, int low, int close, std::uint32_t volume = 100, std::uint32_t date = 20240102)
{
    StockDay d;
    d.date = date;
    d.open = open;
    d.high = high;
    d.low = low;
    d.close = close;
    d.volume = volume;
    return d;
}

// A K-line figure over (0, 0, w, h) without margins: value v is v pixels above the bottom.
class KLineFixture : public ::testing::Test {
protected:
    static constexpr int kW = 200;
    static constexpr int kH = 100;

    void SetUp() override
    {
        guard.UseTestColors();
        figure = std::make_unique<CDrawTechKLine>(plat::Rect{0, 0, kW, kH}, plat::Rect{});
        figure->SetParent(&page);
        page.AddSubObject(figure.get());
        LayOut(*figure, 0, {0, 0, 0, 0}, kW, kH);
        painter().SetValueRange(0, kH, 0, 0, 1, 0, 0);
        figure->SetKLineDataBlock(&data);
        image = BlackImage(kW, kH);
        dc = std::make_unique<plat::Dc>(image);
        painter().BeginDraw(dc.get());
    }
    void TearDown() override
    {
        painter().EndDraw();
        dc.reset();
    }
    CKtLinear& painter() { return *figure->GetLinear(); }
    // Bars at x = 20, 40, 60, ... unless given.
    void SetBars(std::vector<StockDay> bars, std::vector<float> xs = {})
    {
        data.Bars() = std::move(bars);
        positions.clear();
        for (std::size_t i = 0; i < data.Bars().size(); ++i)
            positions.push_back({i < xs.size() ? xs[i] : float(20 + 20 * i), std::int32_t(i)});
        positions.push_back({float(kW), std::int32_t(data.Bars().size())});
    }
    KLineArgs Args(int width = 8)
    {
        CPublicData* pd = guard.pd();
        KLineArgs a;
        a.pStyle = &style;
        a.pX = positions.data();
        a.pBars = data.Bars().data();
        a.nFirst = 0;
        a.nCount = int(data.Bars().size());
        a.nBarWidth = width;
        a.pRiseLine = pd->FindColorEntry("上涨线(阳线)");
        a.pFallLine = pd->FindColorEntry("下跌线(阴线)");
        a.pRiseFill = pd->FindColorEntry("上涨填充(阳线)");
        a.pFallFill = pd->FindColorEntry("下跌填充(阴线)");
        return a;
    }
    // The device y of a value (the plot bottom is the image's bottom).
    static int Y(int v) { return kH - v; }
    plat::Color At(int x, int y) const { return PixelAt(image, x, y); }
    bool AnyLit(plat::Rect rc) const
    {
        return AnyPixel(image, rc, [](plat::Color c) { return c != 0; });
    }

    SettingsGuard guard;
    TimePage page;
    AnalisysObjData data;
    KLineStyleRecord style;
    std::vector<BarPos> positions;
    std::unique_ptr<CDrawTechKLine> figure;
    QImage image;
    std::unique_ptr<plat::Dc> dc;
};

} // namespace klinetest
