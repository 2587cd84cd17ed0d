// The technical-analysis page drawn on a base view offscreen: the cross labels, the period box
// and the last-price label, and the window given back from the memory bitmap.
#include "chart/kline/CutTechAnalysis.h"

#include <QImage>
#include <gtest/gtest.h>

#include "chart/KLineData.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/kline/TechPageTestSupport.h"
#include "chart/objects/ChartObjectsTestSupport.h"
#include "common/settings/PublicData.h"
#include "platform/paint/Dc.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/Window.h"
#include "view/core/BaseViewTestSupport.h"

namespace techpagerendertest_local {

using namespace techpagetest;

class TechRender : public TechPageFixture {
protected:
    void SetUp() override
    {
        charttest::EnsureApp();
        TechPageFixture::SetUp();
        GetPublicData()->ClearOptions(kOptionCrossActive | kOptionLabelsRight, 0);
        plat::CreateParams p;
        p.style = plat::WS_POPUP | plat::WS_VISIBLE;
        p.rect = {0, 0, 800, 600};
        ASSERT_TRUE(top.create(p));
        ASSERT_TRUE(baseviewtest::CreateTestView(real, top));
    }
    void TearDown() override
    {
        GetPublicData()->ClearOptions(kOptionCrossActive, 0);
        page.reset();
        real.destroy();
        top.destroy();
        TechPageFixture::TearDown();
    }
    int DiffersFromMemory(const QImage& img) { return baseviewtest::DiffersFromMemory(real, img); }

    plat::Window top;
    CKtBaseView real;
    std::unique_ptr<CCutTechAnalysis> page;
};

TEST_F(TechRender, ADayPageShowsItsCrossLabelsPeriodBoxAndLastPrice)
{
    page = MakePage(Stock(0x1101, "600000"), 3, 6);
    std::vector<WireBar> bars;
    for (int i = 0; i < 60; ++i)
        bars.push_back(Bar(std::uint32_t(plat::addDays(20240101, i)), 1000 + 3 * i));
    Deliver(*page, KLineReply(page->GetHandle(), CodeInfo(0x1101, "600000"), 6, bars), &view);
    ASSERT_EQ(page->GetBarCount(), 60);
    page->SetWantCrossTips(true);
    ASSERT_TRUE(page->AttachToView(&real, true));
    const plat::Rect rect{0, 0, 400, 300};
    ASSERT_TRUE(page->SetRect(&rect, &real));
    plat::test::renderWindow(real);

    EXPECT_EQ(page->AxisLabels().GetPeriodBoxText(), "日线 ▲");
    EXPECT_EQ(page->AxisLabels().GetPeriodBoxRect().width(), 100);
    EXPECT_FALSE(page->AxisLabels().GetLastPriceText().empty()) << "the last close is in the range";
    EXPECT_GE(page->AxisLabels().GetLastPriceY(), 0);

    // The cross on, its labels drawn on the window outside a paint.
    CDrawTechKLine* main = page->GetMainFigure();
    const int bar = main->GetEndIndex() - 5;
    GetPublicData()->SetOptions(kOptionCrossActive, 0);
    page->SetCrossMode(1);
    page->MoveCrossCursor(bar, 100, &real);
    ASSERT_FALSE(page->Tips().GetCrossTimeText().empty());
    page->Tips().SetCrossTexts(page->Tips().GetCrossTimeText(), "12.34");
    plat::Window* window = real.GetViewWnd();
    ASSERT_NE(window, nullptr);
    {
        auto client = window->getDc();
        ASSERT_NE(client, nullptr);
        real.PrepareDC(&client->dc(), 0);
        page->DrawCrossLayer(&client->dc(), 0);
    }
    EXPECT_FALSE(page->GetTimeLabelRect().isEmpty());
    EXPECT_FALSE(page->GetValueLabelRect().isEmpty());
    QImage shown = plat::test::renderWindow(real);
    EXPECT_GT(DiffersFromMemory(shown), 0) << "the labels are on the window";

    page->ResetCross();
    shown = plat::test::renderWindow(real);
    EXPECT_EQ(DiffersFromMemory(shown), 0);
}

// The period box is drawn over the time axis: no label starts under it, where it would show cut.
TEST_F(TechRender, TimeAxisLabelsKeepClearOfThePeriodBox)
{
    page = MakePage(Stock(0x1101, "600000"), 3, 6);
    std::vector<WireBar> bars;
    for (int i = 0; i < 120; ++i)
        bars.push_back(Bar(std::uint32_t(plat::addDays(20240101, i)), 1000 + 3 * i));
    Deliver(*page, KLineReply(page->GetHandle(), CodeInfo(0x1101, "600000"), 6, bars), &view);
    ASSERT_TRUE(page->AttachToView(&real, true));
    // Widths a few pixels apart move the labels under the box's edge.
    int labels = 0;
    for (int width = 300; width <= 900; width += 7) {
        SCOPED_TRACE(width);
        const plat::Rect rect{0, 0, width, 300};
        ASSERT_TRUE(page->SetRect(&rect, &real));
        plat::test::renderWindow(real);
        const plat::Rect box = page->AxisLabels().GetPeriodBoxRect();
        for (const auto& [left, right] : page->AxisLabels().GetTimeAxisLabelSpans()) {
            ++labels;
            EXPECT_TRUE(right <= box.left || left >= box.right)
                << "label " << left << ".." << right << " under the box " << box.left << ".." << box.right;
        }
    }
    EXPECT_GT(labels, 0);
}

} // namespace techpagerendertest_local
