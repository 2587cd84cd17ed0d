// The page's cross cursor, axis labels, marker dots and data window, drawn on a base view
// offscreen and read back from the window's pixels.
#include "chart/objects/CutBase.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "chart/PainterTestSupport.h"
#include "chart/drawing/DrawTip.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/painter/KtLinear.h"
#include "chart/right/DrawBox.h"
#include "common/settings/PublicData.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/Window.h"
#include "view/core/BaseViewTestSupport.h"

namespace CutBaseCrossTest_local {

constexpr plat::Color kLineColour = plat::rgb(0, 255, 0);
constexpr plat::Color kFillColour = plat::rgb(0, 0, 255);
constexpr plat::Color kPriceDotColour = plat::rgb(255, 0, 255);
constexpr plat::Color kAverageDotColour = plat::rgb(0, 255, 255);

class ProbeKLine : public CDrawTechKLine {
public:
    ProbeKLine(const plat::Rect& rect, const plat::Rect& margin) : CDrawTechKLine(rect, margin)
    {
        *GetLinear()->GetMarginRef() = margin;
        SetIntradayLayout(true);
        SetDataCount(241);
    }
    bool OnLButtonDown(std::uint32_t, int, int, PaneHost*) override
    {
        ++downs;
        return true;
    }
    void Draw(plat::Dc* dc, const plat::Rect*) override { dc->fillSolidRect(m_rect, plat::rgb(20, 20, 20)); }
    int downs = 0;
};

class CrossPage : public CCutBase {
public:
    CrossPage() : CCutBase(plat::Rect{0, 0, 300, 250})
    {
        main = static_cast<ProbeKLine*>(
            AddOwnedFigure(std::make_unique<ProbeKLine>(plat::Rect{0, 0, 300, 150}, plat::Rect{40, 20, 50, 0})));
        second = static_cast<ProbeKLine*>(
            AddOwnedFigure(std::make_unique<ProbeKLine>(plat::Rect{0, 150, 300, 250}, plat::Rect{40, 0, 50, 20})));
        SetWantCrossTips(true);
    }
    CDrawTechKLine* GetMainFigure() const override { return main; }
    CDrawTechKLine* GetSecondFigure() const override { return second; }
    int GetLastBarNumber() const override { return lastBar; }
    void MoveCrossCursor(int index, int y, PaneHost*) override
    {
        moves.push_back(index);
        if (index < 0)
            return;
        SetCrossMode(mode);
        if (GetTimeTip())
            GetTimeTip()->m_strText = "09:45";
        if (GetValueTip())
            GetValueTip()->m_strText = "12.34";
    }
    ProbeKLine* main = nullptr;
    ProbeKLine* second = nullptr;
    int lastBar = 240;
    int mode = 1;
    std::vector<int> moves;
};

class PageCross : public viewtest::ProgramDirTest {
protected:
    void SetUp() override
    {
        viewtest::ProgramDirTest::SetUp();
        paintertest::Settings();
        SetColour("移动光标线", kLineColour);
        SetColour("最新价背景块颜色", kFillColour);
        SetColour("分时图, 价格线", kPriceDotColour);
        SetColour("均线", kAverageDotColour);
        GetPublicData()->ClearOptions(kOptionCrossActive | kOptionLabelsRight, 0);
        ASSERT_TRUE(baseviewtest::CreateTestView(view, m_top));
    }
    void TearDown() override
    {
        GetPublicData()->ClearOptions(kOptionCrossActive | kOptionLabelsRight, 0);
        for (auto& [name, colour] : saved)
            GetPublicData()->FindColorEntry(name)->crColor = colour;
        page.reset();
        view.destroy();
        viewtest::ProgramDirTest::TearDown();
    }
    void SetColour(const std::string& name, plat::Color colour)
    {
        ColorProperty* entry = GetPublicData()->FindColorEntry(name);
        ASSERT_NE(entry, nullptr) << name;
        saved.emplace(name, entry->crColor);
        entry->crColor = colour;
    }
    // Attaches the page and paints the view once, filling its memory bitmap.
    void Attach(std::uint32_t dataWindowFlags = 0)
    {
        page->SetDataWindowFlags(dataWindowFlags);
        ASSERT_TRUE(page->AttachToView(&view, true));
        plat::test::renderWindow(view);
    }
    plat::Point Device(plat::Point p)
    {
        view.LPtoDPPoint(&p);
        return p;
    }
    plat::Rect Device(plat::Rect r)
    {
        view.LPtoDPRect(&r);
        return r;
    }
    static plat::Color At(const QImage& img, plat::Point p) { return plat::Color(img.pixel(p.x, p.y) & 0xFFFFFF) ; }
    plat::Color Rgb(const QImage& img, plat::Point p)
    {
        const QRgb v = img.pixel(p.x, p.y);
        return plat::rgb(std::uint8_t(qRed(v)), std::uint8_t(qGreen(v)), std::uint8_t(qBlue(v)));
    }
    int CountColour(const QImage& img, const plat::Rect& device, plat::Color colour)
    {
        int n = 0;
        for (int y = device.top; y < device.bottom; ++y)
            for (int x = device.left; x < device.right; ++x)
                if (x >= 0 && y >= 0 && x < img.width() && y < img.height() && Rgb(img, {x, y}) == colour)
                    ++n;
        return n;
    }
    // Window pixels that differ from the memory bitmap.
    int DiffersFromMemory(const QImage& img) { return baseviewtest::DiffersFromMemory(view, img); }
    bool ClickBar(int bar, int y)
    {
        const int x = page->main->GetBarXAbs(bar);
        return page->OnLButtonDown(0, x, y, &view);
    }

    CKtBaseView view;
    std::unique_ptr<CrossPage> page = std::make_unique<CrossPage>();
    std::map<std::string, plat::Color> saved;
};

TEST_F(PageCross, AClickOnABarShowsTheLinesAndLabelsAndResetErasesThemAll)
{
    Attach();
    const int x = page->main->GetBarXAbs(100);
    ASSERT_GT(x, 40);
    ASSERT_TRUE(page->OnLButtonDown(0, x, 80, &view));
    EXPECT_TRUE(GetPublicData()->HasOptions(kOptionCrossActive, 0));
    EXPECT_EQ(page->moves, (std::vector<int>{100}));
    EXPECT_EQ(page->GetCrossPoint(), (plat::Point{x, 80}));
    EXPECT_EQ(page->main->downs, 0);

    const QImage img = plat::test::renderWindow(view);
    EXPECT_EQ(Rgb(img, Device(plat::Point{x, 60})), kLineColour) << "the column at the bar's x";
    EXPECT_EQ(Rgb(img, Device(plat::Point{x, 200})), kLineColour);
    EXPECT_EQ(Rgb(img, Device(plat::Point{120, 80})), kLineColour) << "the row at the click's y";
    const plat::Rect time = page->GetTimeLabelRect();
    const plat::Rect value = page->GetValueLabelRect();
    ASSERT_FALSE(time.isEmpty());
    ASSERT_FALSE(value.isEmpty());
    EXPECT_GT(CountColour(img, Device(time), kFillColour), Device(time).width() * Device(time).height() / 4);
    EXPECT_GT(CountColour(img, Device(value), kFillColour), Device(value).width() * Device(value).height() / 4);

    EXPECT_EQ(page->ResetCross(), 1);
    EXPECT_EQ(DiffersFromMemory(plat::test::renderWindow(view)), 0);
    EXPECT_TRUE(page->GetTimeLabelRect().isEmpty());
    EXPECT_EQ(page->GetTimeTip()->m_strText, "");
}

TEST_F(PageCross, TheTipsStartHiddenAndKeepWhatThePageSetOverANewAttach)
{
    Attach();
    CDrawTip* time = page->GetTimeTip();
    CDrawTip* value = page->GetValueTip();
    ASSERT_NE(time, nullptr);
    ASSERT_NE(value, nullptr);
    EXPECT_FALSE(time->IsVisible());
    EXPECT_FALSE(value->IsVisible());
    time->Show(true, &view, false);
    value->Show(true, &view, false);
    value->m_strText = "12.34";
    value->AddStyle(kKtStyleHidden);
    ASSERT_TRUE(page->AttachToView(&view, true));
    EXPECT_TRUE(time->IsVisible());
    EXPECT_FALSE(value->IsVisible()) << "a hidden tip's old text stays hidden";
    EXPECT_TRUE(value->HasStyle(kKtStyleHidden));
    time->Show(false, &view, false);
    ASSERT_TRUE(page->AttachToView(&view, true));
    EXPECT_FALSE(time->IsVisible());
}

TEST_F(PageCross, AClickBeyondTheLastBarOrOutsideTheCrossAreaGoesToTheChild)
{
    Attach();
    page->lastBar = 50;
    EXPECT_TRUE(ClickBar(100, 80));
    EXPECT_EQ(page->main->downs, 1);
    EXPECT_FALSE(GetPublicData()->HasOptions(kOptionCrossActive, 0));
    page->lastBar = 240;
    EXPECT_TRUE(page->OnLButtonDown(0, 20, 80, &view));  // in the left margin
    EXPECT_EQ(page->main->downs, 2);
    EXPECT_FALSE(GetPublicData()->HasOptions(kOptionCrossActive, 0));
    EXPECT_TRUE(page->moves.empty());
}

TEST_F(PageCross, ExitAnswersThePreviousModeButTwoAsZeroAndClearsTheOption)
{
    Attach();
    for (const auto& [mode, answer] : {std::pair{2, 0}, std::pair{1, 1}}) {
        page->mode = mode;
        ASSERT_TRUE(ClickBar(100, 80));
        ASSERT_TRUE(GetPublicData()->HasOptions(kOptionCrossActive, 0));
        EXPECT_EQ(page->ExitCrossCursor(), answer) << "mode " << mode;
        EXPECT_FALSE(GetPublicData()->HasOptions(kOptionCrossActive, 0));
        EXPECT_EQ(page->moves.back(), -1);
    }
    EXPECT_EQ(DiffersFromMemory(plat::test::renderWindow(view)), 0);
}

TEST_F(PageCross, AnAlwaysShownDataWindowStaysVisibleAfterExit)
{
    Attach(kDataWindowAlways);
    ASSERT_NE(page->GetDataWindow(), nullptr);
    page->GetDataWindow()->SetVisibleFlag(false);
    ASSERT_TRUE(ClickBar(100, 80));
    EXPECT_TRUE(page->GetDataWindow()->IsVisible());
    page->ExitCrossCursor();
    EXPECT_TRUE(page->GetDataWindow()->IsVisible());
    EXPECT_FALSE(page->IsPointInDataWindow(0, 0));
}

TEST_F(PageCross, AMouseMoveOverTheDataWindowsSpanErasesTheLines)
{
    Attach(kDataWindowDocked);
    CDrawBox* box = page->GetDataWindow();
    ASSERT_NE(box, nullptr);
    const plat::Rect boxRect{200, 30, 240, 60};
    box->SetRect(&boxRect, nullptr);
    box->SetVisibleFlag(true);
    plat::test::renderWindow(view);
    ASSERT_TRUE(ClickBar(60, 100));
    ASSERT_NE(DiffersFromMemory(plat::test::renderWindow(view)), 0);
    EXPECT_TRUE(page->OnMouseMove(0, 220, 120, &view));
    EXPECT_TRUE(box->m_bHovered);
    EXPECT_EQ(DiffersFromMemory(plat::test::renderWindow(view)), 0);
    EXPECT_TRUE(page->IsPointInDataWindow(220, 40));
    // Back inside the cross area, away from the window: the page's own handling takes it.
    EXPECT_FALSE(page->OnMouseMove(0, 100, 120, &view));
    EXPECT_FALSE(box->m_bHovered);
}

TEST_F(PageCross, ATimeLabelNearTheRightEdgeEndsAtTheCursor)
{
    Attach();
    ASSERT_TRUE(ClickBar(30, 80));
    const int left = page->main->GetBarXAbs(30);
    EXPECT_EQ(page->GetTimeLabelRect().left, left - 2) << "starts at the cursor";
    page->ResetCross();
    GetPublicData()->ClearOptions(kOptionCrossActive, 0);
    ASSERT_TRUE(ClickBar(235, 80));
    const int right = page->main->GetBarXAbs(235);
    ASSERT_GT(right + 20, 250);
    EXPECT_EQ(page->GetTimeLabelRect().right, right + 2) << "ends at the cursor";
}

TEST_F(PageCross, AValueLabelEndsTwoLeftOfTheSecondFiguresRight)
{
    Attach();
    ASSERT_TRUE(ClickBar(100, 80));
    const plat::Rect value = page->GetValueLabelRect();
    EXPECT_EQ(value.right, 298);
    EXPECT_EQ(value.top, 80);
    const QImage img = plat::test::renderWindow(view);
    // The fill strip left of the frame is the label background.
    EXPECT_EQ(Rgb(img, Device(plat::Point{value.left, value.top + value.height() / 2})), kFillColour);
}

TEST_F(PageCross, AValueLabelHoldsItsWholeTextBesideTheInsetAndTheFrame)
{
    Attach();
    ASSERT_TRUE(ClickBar(100, 80));
    const plat::Rect value = page->GetValueLabelRect();
    auto client = view.getDc();
    ASSERT_NE(client, nullptr);
    view.PrepareDC(&client->dc(), 0);
    const plat::Font old = SelectLabelFont(&client->dc());
    plat::Rect text{0, 0, 500, 0};
    client->dc().drawText("12.34", text, plat::DT_CALCRECT | plat::DT_SINGLELINE);
    client->dc().selectFont(old);
    ASSERT_GT(text.width(), 0);
    // 2 pixels of fill before the text, the frame's column after it.
    EXPECT_GE(value.width(), text.width() + 3);
    EXPECT_EQ(value.right, 298);
}

TEST_F(PageCross, MarkerDotsLieInTheirSquaresInTheirColours)
{
    Attach();
    const QImage before = plat::test::renderWindow(view);
    const plat::Point price{100, 60}, average{160, 90};
    {
        auto client = view.getDc();
        view.PrepareDC(&client->dc(), 0);
        page->DrawMarkerDot(&client->dc(), price, 1);
        page->DrawMarkerDot(&client->dc(), average, 2);
    }
    const QImage after = plat::test::renderWindow(view);
    EXPECT_EQ(page->GetMarkerRect(1), (plat::Rect{95, 55, 105, 65}));
    EXPECT_EQ(page->GetMarkerRect(2), (plat::Rect{155, 85, 165, 95}));
    EXPECT_EQ(Rgb(after, Device(price)), kPriceDotColour);
    EXPECT_EQ(Rgb(after, Device(average)), kAverageDotColour);
    const plat::Rect a = Device(page->GetMarkerRect(1)), b = Device(page->GetMarkerRect(2));
    int outside = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (after.pixel(x, y) != before.pixel(x, y) && !a.contains({x, y}) && !b.contains({x, y}))
                ++outside;
    EXPECT_EQ(outside, 0);
}

TEST_F(PageCross, WithoutBothFiguresNothingIsDrawnAndTheCrossRectIsEmpty)
{
    CCutBase bare(plat::Rect{0, 0, 100, 100});
    plat::Rect r{1, 1, 2, 2};
    bare.GetCrossRect(&r);
    EXPECT_TRUE(r.isEmpty());
    plat::Rect measured;
    QImage image(50, 50, QImage::Format_RGB32);
    plat::Dc dc(image);
    EXPECT_FALSE(bare.MeasureAxisLabel(&measured, &dc, {10, 10}, "09:45", 1));
    Attach();
    EXPECT_TRUE(page->MeasureAxisLabel(&measured, &dc, {280, 10}, "09:45", 1));
    EXPECT_EQ(measured.left, 280 - 90 - 2) << "a cursor near the right starts the measured box 90 left";
    EXPECT_FALSE(page->MeasureAxisLabel(&measured, &dc, {280, 10}, "", 1));
}

TEST_F(PageCross, UpdateDataWindowDocksByFlagsAndOption)
{
    Attach(kDataWindowDocked);
    CDrawBox* box = page->GetDataWindow();
    ASSERT_NE(box, nullptr);
    const plat::Rect start{0, 0, 60, 90};
    const plat::Rect cursor{100, 30, 200, 80};
    plat::Rect r;
    box->SetRect(&start, nullptr);
    page->UpdateDataWindow(true, cursor);
    EXPECT_EQ(*box->GetRect(&r), (plat::Rect{2, 41, 39, 131})) << "left of the main figure, below the cursor";
    EXPECT_TRUE(box->IsVisible());
    GetPublicData()->SetOptions(kOptionLabelsRight, 0);
    page->UpdateDataWindow(false, cursor);
    EXPECT_EQ(*box->GetRect(&r), (plat::Rect{100, 30, 150, 120})) << "the right margin's width at the cursor";
    EXPECT_FALSE(box->IsVisible());
    page->SetDataWindowFlags(0);
    page->UpdateDataWindow(true, cursor);
    EXPECT_EQ(*box->GetRect(&r), cursor) << "undocked: the rectangle itself";
    page->SetDataWindowFlags(kDataWindowAlways);
    page->UpdateDataWindow(false, plat::Rect{1, 1, 5, 5});
    EXPECT_EQ(*box->GetRect(&r), cursor) << "always shown: never moved";
    EXPECT_TRUE(box->IsVisible());
}

// On a low page the docked window ends with the main figure rather than run over the scale of
// the figure below; once the main figure is tall again the window has its own height back.
TEST_F(PageCross, ADockedDataWindowEndsWithALowMainFigure)
{
    Attach(kDataWindowDocked);
    CDrawBox* box = page->GetDataWindow();
    ASSERT_NE(box, nullptr);
    const plat::Rect start{0, 0, 60, 130};
    const plat::Rect cursor{100, 30, 200, 80};
    plat::Rect r;
    box->SetRect(&start, nullptr);
    page->UpdateDataWindow(true, cursor);
    EXPECT_EQ(*box->GetRect(&r), (plat::Rect{2, 41, 39, 150})) << "cut at the main figure's bottom";
    page->UpdateDataWindow(true, cursor);
    EXPECT_EQ(*box->GetRect(&r), (plat::Rect{2, 41, 39, 150})) << "the same again";
    const plat::Rect tall{0, 0, 300, 240};
    page->main->SetRect(&tall, nullptr);
    page->UpdateDataWindow(true, cursor);
    EXPECT_EQ(*box->GetRect(&r), (plat::Rect{2, 41, 39, 171})) << "its own height back";
}

TEST_F(PageCross, FillDataWindowMakesTheWindowForNewFlagsAndFillsIt)
{
    Attach();
    const std::vector<std::string> record{"+09:35", "+12.34"};
    EXPECT_EQ(page->FillDataWindow(page->main, 0, kDataWindowDocked, &record, 0), 0) << "cursor off: ignored";
    EXPECT_EQ(page->GetDataWindow(), nullptr);
    GetPublicData()->SetOptions(kOptionCrossActive, 0);
    EXPECT_EQ(page->FillDataWindow(page->main, 0, kDataWindowDocked, &record, 0), 1);
    ASSERT_NE(page->GetDataWindow(), nullptr);
    EXPECT_EQ(page->GetDataWindowFlags(), kDataWindowDocked);
    EXPECT_EQ(page->GetDataWindow()->GetRecord(), &record);
    EXPECT_EQ(page->GetDataWindow()->GetFilledObject(), page->main);
    const auto* list = view.GetDrawObjectList();
    EXPECT_NE(std::find(list->begin(), list->end(), page->GetDataWindow()), list->end());
    EXPECT_NE(std::find(list->begin(), list->end(), page.get()), list->end());
    CDrawBox* same = page->GetDataWindow();
    EXPECT_EQ(page->FillDataWindow(page->main, 0, kDataWindowDocked, &record, 0), 1);
    EXPECT_EQ(page->GetDataWindow(), same) << "the same flags keep the window";
    EXPECT_EQ(same->GetFillCount(), 2);
}

} // namespace CutBaseCrossTest_local
