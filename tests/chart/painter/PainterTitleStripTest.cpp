// The title strip, margin rectangles, corner buttons, mark rectangle and link groups.
#include "chart/painter/KtLinear.h"

#include <QImage>
#include <gtest/gtest.h>

#include "chart/PainterTestSupport.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/objects/DragObjManager.h"

namespace paintertitlestriptest_local {

using namespace paintertest;

class TitleStrip : public ::testing::Test {
protected:
    void SetUp() override { guard.UseTestColors(); }
    // A figure over (0, 0, 300, 120) with margins 40/20/20/10: plot (40, 20, 280, 110).
    std::unique_ptr<TestFigure> MakeFigure(std::uint32_t state = 0x000F0000)
    {
        auto figure = std::make_unique<TestFigure>(plat::Rect{0, 0, 300, 120}, false);
        figure->SetParent(&page);
        page.AddSubObject(figure.get());
        LayOut(*figure, state, {40, 20, 20, 10}, 300, 120);
        return figure;
    }

    SettingsGuard guard;
    TimePage page;
};

TEST_F(TitleStrip, RectanglesOfTheTitleTheDrawingAreaAndTheMargins)
{
    auto figure = MakeFigure();
    const CKtLinear& p = *figure->GetLinear();
    EXPECT_EQ(p.GetTitleRect(), (plat::Rect{41, 1, 261, 19}));
    EXPECT_EQ(p.GetDrawRect(), (plat::Rect{40, 20, 280, 110}));
    EXPECT_EQ(p.GetMarginRect(kGfxLeftMargin), (plat::Rect{0, 0, 40, 120}));
    EXPECT_EQ(p.GetMarginRect(kGfxTopMargin), (plat::Rect{0, 0, 300, 20}));
    EXPECT_EQ(p.GetMarginRect(kGfxRightMargin), (plat::Rect{280, 0, 300, 120}));
    EXPECT_EQ(p.GetMarginRect(kGfxBottomMargin), (plat::Rect{0, 110, 300, 120}));
    EXPECT_EQ(p.GetMarginRect(0), plat::Rect{});
    // A K-line owner keeps its right reserve free.
    CDrawTechKLine kline(plat::Rect{0, 0, 300, 120}, plat::Rect{});
    LayOut(kline, 0x000F0000, {40, 20, 20, 10}, 300, 120);
    kline.SetRightReserve(30);
    EXPECT_EQ(kline.GetLinear()->GetTitleRect().right, 231);
}

TEST_F(TitleStrip, MarkRectangleModes)
{
    auto figure = MakeFigure();
    CKtLinear& p = *figure->GetLinear();
    const plat::Rect strip = p.GetMarkRectRaw();
    // Following without a shown mark changes nothing.
    p.SetMarkRect(10, 2, 80, 18, figure.get(), 1);
    EXPECT_EQ(p.GetMarkRectRaw(), strip);
    EXPECT_EQ(p.GetMarkRect(), plat::Rect{});
    // Selecting an empty rectangle stores it without showing a mark.
    p.SetMarkRect(5, 5, 5, 5, figure.get(), 0);
    EXPECT_EQ(p.GetMarkRectRaw(), (plat::Rect{5, 5, 5, 5}));
    EXPECT_FALSE(p.TestState(kGfxMarkRect));
    p.SetMarkRect(10, 2, 80, 18, figure.get(), 0);
    EXPECT_TRUE(p.TestState(kGfxMarkRect));
    EXPECT_EQ(p.GetMarkRect(), (plat::Rect{10, 2, 10, 18}));
    p.SetMarkRect(20, 2, 90, 18, figure.get(), 1);
    EXPECT_EQ(p.GetMarkRectRaw(), (plat::Rect{20, 2, 90, 18}));
    p.SetMarkRect(1, 1, 2, 2, figure.get(), 2);
    EXPECT_EQ(p.GetMarkRectRaw(), (plat::Rect{20, 2, 90, 18}));
    p.ClearMarkRect();
    EXPECT_FALSE(p.TestState(kGfxMarkRect));
    EXPECT_EQ(p.GetMarkRectRaw(), plat::Rect{});
}

TEST_F(TitleStrip, SelectingAMarkClearsTheOtherFiguresMarks)
{
    auto a = MakeFigure();
    auto b = MakeFigure();
    const std::vector<CKtBase*> figures{a.get(), b.get()};
    a->GetLinear()->SetLinkedFigures(&figures, nullptr);
    b->GetLinear()->SetMarkRect(10, 2, 80, 18, b.get(), 0);
    a->GetLinear()->SetMarkRect(10, 2, 80, 18, a.get(), 0);
    EXPECT_TRUE(a->GetLinear()->TestState(kGfxMarkRect));
    EXPECT_FALSE(b->GetLinear()->TestState(kGfxMarkRect));
}

TEST_F(TitleStrip, CornerButtonsAreHitInTheirDrawingOrder)
{
    auto figure = MakeFigure(0x000B0000);  // left margin, no right margin
    const CKtLinear& p = *figure->GetLinear();
    EXPECT_EQ(p.GetButtonArea(1), (plat::Rect{0, 0, 40, 20}));
    EXPECT_EQ(p.GetButtonArea(2), (plat::Rect{1, 0, 1, 20}));
    const int flags = kCornerFirst | kCornerSecondA;
    EXPECT_EQ(p.HitTestCornerButtons(21, 5, flags), kCornerSecondA);
    EXPECT_EQ(p.HitTestCornerButtons(5, 5, flags), kCornerFirst);
    EXPECT_EQ(p.HitTestCornerButtons(5, 25, flags), -1);
    EXPECT_EQ(p.HitTestCornerButtons(5, 5, kCornerThirdB), kCornerThirdB);
    EXPECT_EQ(p.HitTestCornerButtons(40, 5, flags), -1);
    // Without a left or right margin there is no area.
    auto bare = MakeFigure(0x00020000);
    EXPECT_EQ(bare->GetLinear()->HitTestCornerButtons(5, 5, flags), -1);
}

TEST_F(TitleStrip, CornerButtonsDrawTheirIcons)
{
    const plat::ImageList* images = ChartImageList();
    ASSERT_NE(images, nullptr);
    auto figure = MakeFigure(0x000B0000);
    QImage image = BlackImage(300, 120);
    plat::Dc dc(image);
    CKtLinear& p = *figure->GetLinear();
    p.BeginDraw(&dc);
    p.DrawCornerButtons(kCornerFirst | kCornerSecondB | kCornerThirdB);
    p.EndDraw();
    // One row above the area's top.
    EXPECT_TRUE(TileDrawnAt(image, *images, 12, 0, -1));
    EXPECT_TRUE(TileDrawnAt(image, *images, 70, 16, -1));
    EXPECT_TRUE(TileDrawnAt(image, *images, 49, 32, -1));
    EXPECT_FALSE(TileDrawnAt(image, *images, 9, 16, -1));
}

TEST_F(TitleStrip, LinkedFiguresSkipHiddenMembersAndTheFirstGroupShowsPercentScales)
{
    auto a = MakeFigure(0x000F0010);
    auto hidden = MakeFigure();
    auto c = MakeFigure();
    hidden->SetVisibleFlag(false);
    CDragObjManager first(plat::Rect{}, nullptr, &page);
    first.AddObject(a->GetObjectId(), false);
    first.AddObject(hidden->GetObjectId(), false);
    first.AddObject(c->GetObjectId(), false);
    const std::vector<CDragObjManager*> groups{&first};
    CKtLinear& p = *a->GetLinear();
    p.SetLinkedFigures(nullptr, &groups);
    EXPECT_EQ(p.FindLinkedFigure(c.get(), false), a.get());
    EXPECT_EQ(p.FindLinkedFigure(a.get(), true), c.get());
    EXPECT_EQ(p.FindLinkedFigure(c.get(), true), nullptr);
    EXPECT_EQ(p.GetFigureList(nullptr), &first);
    EXPECT_EQ(p.GetFigureList(&page), nullptr);

    // In the first link group the left scale shows percent against the base value.
    p.SetYDivisions(2);
    p.SetValueRange(90, 110, 0, 100, 1, 2, 0);
    p.AddState(0x300);
    std::vector<DrawnText> texts;
    RecordTexts(p, texts);
    QImage image = BlackImage(300, 120);
    plat::Dc dc(image);
    a->Paint(&dc);
    EXPECT_EQ(TextsOf(texts), (std::vector<std::string>{"10.00%", "0.00%", "10.00%"}));
    texts.clear();
    p.AddState(kGfxPlainValues);
    a->Paint(&dc);
    EXPECT_EQ(TextsOf(texts), (std::vector<std::string>{"110.00", "100.00", "90.00"}));
    p.SetLinkedFigures(nullptr, nullptr);
}

TEST_F(TitleStrip, LabelBandsBelongToTheOwnersIndicatorObject)
{
    CDrawTechKLine kline(plat::Rect{0, 0, 300, 120}, plat::Rect{});
    LayOut(kline, 0x000F0000, {40, 20, 20, 10}, 300, 120);
    CGraphics& g = *kline.GetLinear();  // the test on device points
    const plat::Rect rc{100, 50, 140, 60};
    const plat::Point below{120, 70}, above{120, 40};
    EXPECT_EQ(g.CGraphics::HitTest(kHitLabelBands, &below, &rc, 0, 0, 0), 0);  // no indicator object
    CTechAnalysisObj* object = kline.EnsureTechAnalysisObj();
    EXPECT_EQ(g.CGraphics::HitTest(kHitLabelBands, &below, &rc, 0, 0, 0), 0);  // no band style
    object->AddStyle(kTechStyleTradeMarker);
    EXPECT_EQ(g.CGraphics::HitTest(kHitLabelBands | kHitNoSelect, &below, &rc, 0, 0, 0), 1);
    EXPECT_FALSE(object->TestStyle(kTechStyleBandBelowMark));
    EXPECT_EQ(g.CGraphics::HitTest(kHitLabelBands, &below, &rc, 0, 0, 0), 1);
    EXPECT_TRUE(object->TestStyle(kTechStyleBandBelowMark));
    EXPECT_EQ(g.CGraphics::HitTest(kHitLabelBands, &above, &rc, 0, 0, 0), 0);
    const plat::Point border{140, 76};
    EXPECT_EQ(g.CGraphics::HitTest(kHitLabelBands, &border, &rc, 0, 0, 0), 1);
    // Signals: the band above the last line, below the one before it.
    object->RemoveStyle(0xFFFFFFFF);
    object->AddStyle(kTechStyleSignals);
    object->AddLine();
    object->AddLine();
    EXPECT_EQ(g.CGraphics::HitTest(kHitLabelBands, &above, &rc, 1, 0, 0), 1);
    EXPECT_TRUE(object->TestStyle(kTechStyleBandAboveMark));
    EXPECT_EQ(g.CGraphics::HitTest(kHitLabelBands, &below, &rc, 0, 0, 0), 1);
    EXPECT_EQ(g.CGraphics::HitTest(kHitLabelBands, &below, &rc, 5, 0, 0), 0);
}

} // namespace paintertitlestriptest_local
