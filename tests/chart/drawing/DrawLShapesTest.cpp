// The rectangle family (rectangle, triangle, alert line, level line) and the plain lines (long
// line, ray, segment): geometry past the last bar, fills, handles, keys, dates, the alert list
// and the property records.
#include "chart/drawing/DrawLHalfLine.h"
#include "chart/drawing/DrawLLevelLine.h"
#include "chart/drawing/DrawLLongLine.h"
#include "chart/drawing/DrawLRect.h"
#include "chart/drawing/DrawLTrendLine.h"
#include "chart/drawing/DrawLTriangle.h"
#include "chart/drawing/DrawLWarning.h"

#include <QImage>

#include "host/Messages.h"
#include "chart/figures/DrawToolsTestSupport.h"
#include "chart/painter/Graphics.h"
#include "common/FolderBuilder.h"
#include "dialogs/trading/DlgHQAlarmList.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "common/PriceAlertList.h"
#include "platform/base/Archive.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/Window.h"

namespace drawlshapestest_local {

using namespace drawtooltest;

const std::vector<std::uint32_t> kDays = {20240102, 20240103, 20240104, 20240105, 20240108,
                                          20240109, 20240110, 20240111, 20240112, 20240115};

// A window that records the "Compile Data" requests of the alert line.
class AlertListWindow : public plat::Window {
public:
    struct Request {
        plat::WParam w;
        std::string path;
        double price;
    };
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg != plat::registerMessage(kMsgCompileData))
            return plat::Window::onMessage(msg, w, l);
        const auto& entries = PriceAlertList::Instance().Records();
        const double price = entries.empty() ? 0.0 : entries.back()->m_dUpperPrice + entries.back()->m_dLowerPrice;
        requests.push_back({w, w == 9 && l ? std::string(reinterpret_cast<const char*>(l)) : std::string(), price});
        return 0;
    }
    std::vector<Request> requests;
};

class ShapesTest : public DrawToolTest {
protected:
    void SetUp() override
    {
        DrawToolTest::SetUp();
        figure.SetView(&view);
        PriceAlertList::Instance().Clear();
        PriceAlertList::Instance().SetLoaded(false);
    }
    void TearDown() override
    {
        plat::test::injectKey(m_top, plat::WM_KEYUP, plat::VK_CONTROL, 0);
        CDrawLWarning::AlertWindow() = nullptr;
        PriceAlertList::Instance().Clear();
        PriceAlertList::Instance().SetLoaded(false);
        DrawToolTest::TearDown();
    }
    template <class T>
    std::unique_ptr<T> Make(const plat::Rect& r)
    {
        auto tool = std::make_unique<T>(r, &figure);
        tool->SetView(&view);
        return tool;
    }
    void WriteKey(const std::string& file, const char* section, const char* key, const char* value)
    {
        ASSERT_TRUE(MakeFileDirectories(file));
        ASSERT_TRUE(plat::profile::writeString(section, key, std::string(value), file));
    }
    void Paint(CDrawLine& tool)
    {
        image.fill(Qt::black);
        plat::Dc dc(image);
        const plat::Rect clip{0, 0, 400, 200};
        tool.Draw(&dc, &clip);
    }
    QRgb At(int x, int y) const { return image.pixel(x, y) & 0xFFFFFF; }
    void Release() { view.Tools().SetLastMouseMessage(plat::WM_LBUTTONUP); }
    void Drag() { view.Tools().SetLastMouseMessage(plat::WM_MOUSEMOVE); }
    void Press() { view.Tools().SetLastMouseMessage(plat::WM_LBUTTONDOWN); }

    ToolView view;
    BeyondFigure figure{kDays};
    QImage image{400, 200, QImage::Format_RGB32};
};

// --- rectangle and triangle ---

TEST_F(ShapesTest, ARectangleDraggedPastTheLastBarKeepsItsWidthAndItsBeyondCount)
{
    auto rect = Make<CDrawLRect>({60, 50, 90, 100});  // bars 5 to 8
    Press();
    ASSERT_EQ(rect->HitTest(75, 50, &view, 1, 0), -1) << "the top edge";
    Release();
    ASSERT_TRUE(rect->MoveHandle(-1, 115, 50, &view));  // 4 bars right: bars 9 to 12
    EXPECT_EQ(rect->m_nBeyondFirst, 0);
    EXPECT_EQ(rect->m_nBeyondSecond, 3);
    EXPECT_EQ(rect->m_segment.second.x, double(kDays.back()) + 3);
    EXPECT_EQ(figure.writes, 1);

    // Written and read into a fresh tool, it is drawn at the same place.
    plat::Archive out;
    rect->Serialize(out);
    auto loaded = Make<CDrawLRect>({0, 0, 0, 0});
    plat::Archive in(out.data().data(), out.data().size());
    loaded->Serialize(in);
    ASSERT_FALSE(in.failed());
    loaded->m_nBeyondFirst = rect->m_nBeyondFirst;
    loaded->m_nBeyondSecond = rect->m_nBeyondSecond;
    loaded->m_nFill = 0;
    Paint(*loaded);
    plat::Rect at;
    loaded->GetRectImpl(&at);
    EXPECT_EQ(at, (plat::Rect{100, 50, 130, 100}));
}

TEST_F(ShapesTest, AFilledRectangleIsTranslucentWithoutBorderAndItsPreviewIsAnOutline)
{
    auto rect = Make<CDrawLRect>({30, 50, 80, 100});
    rect->m_pen.color = 0x0000FF;  // red
    Paint(*rect);
    EXPECT_EQ(At(50, 70), 0x870000u) << "red at alpha 135 over black";
    EXPECT_EQ(At(50, 70), At(30, 50)) << "no border";
    EXPECT_EQ(At(20, 70), 0u);

    rect->m_nFill = 0;
    Paint(*rect);
    EXPECT_EQ(At(50, 70), 0u);
    EXPECT_EQ(At(50, 50), 0xFF0000u) << "an outline when not filled";

    // Same x: an outline.
    rect->m_nFill = 1;
    rect->m_segment.second.x = rect->m_segment.first.x;
    Paint(*rect);
    EXPECT_EQ(At(30, 70), 0xFF0000u);

    // The preview of a drag is an outline.
    auto dragged = Make<CDrawLRect>({30, 50, 80, 100});
    figure.SelectDrawObj(dragged.get(), &view, 5, 1);
    Press();
    ASSERT_EQ(dragged->HitTest(50, 50, &view, 1, 0), -1);
    EXPECT_EQ(dragged->m_bPreviewPending, 1) << "the current object previews";
    Drag();
    ASSERT_TRUE(dragged->MoveHandle(-1, 50, 20, &view));
    Paint(*dragged);
    EXPECT_EQ(At(50, 20), 0xFFFFFFu) << "the preview's top edge in the complement";
    EXPECT_EQ(At(50, 40), 0u) << "the preview is not filled";
}

TEST_F(ShapesTest, HandleTwoMovesTheRightAndTopEdges)
{
    auto rect = Make<CDrawLRect>({30, 50, 60, 100});
    Drag();
    ASSERT_TRUE(rect->MoveHandle(2, 80, 30, &view));
    plat::Rect at;
    rect->GetRectImpl(&at);
    EXPECT_EQ(at, (plat::Rect{30, 30, 80, 100}));
    EXPECT_EQ(rect->m_segment.second.x, double(kDays[7]));
    EXPECT_EQ(rect->m_segment.first.y, 170.0);
    EXPECT_EQ(rect->m_nDraggedHandle, 0) << "no end snaps";
    plat::Point p;
    rect->GetHandlePoint(&p, 4);
    EXPECT_EQ(p, (plat::Point{30, 100}));
    EXPECT_EQ(rect->GetHandleCursor(3), plat::IDC_SIZENWSE);
    EXPECT_EQ(rect->GetHandleCursor(-2), plat::IDC_SIZEALL);
}

TEST_F(ShapesTest, CtrlRightMovesTheTrianglesSecondAnchorAndThirdVertex)
{
    auto tri = Make<CDrawLTriangle>({30, 100, 60, 50});
    tri->m_ptThird = {50, 150};
    tri->m_thirdPoint = {double(kDays[4]), 50};
    figure.barWidth = 10.0f;
    plat::test::injectKey(m_top, plat::WM_KEYDOWN, plat::VK_CONTROL, plat::MK_CONTROL);
    ASSERT_LT(plat::getKeyState(plat::VK_CONTROL), 0);
    EXPECT_EQ(tri->OnToolKey(39, 1, 0, &view), 1);
    plat::Rect at;
    tri->GetRectImpl(&at);
    EXPECT_EQ(at, (plat::Rect{30, 100, 70, 50}));
    EXPECT_EQ(tri->m_ptThird, (plat::Point{60, 150}));
    EXPECT_EQ(tri->m_thirdPoint.x, double(kDays[5]));
    EXPECT_EQ(tri->m_segment.second.x, double(kDays[6]));
}

TEST_F(ShapesTest, TheThirdVertexSnapsToItsBarsHighWithinEightPixels)
{
    StockDay& bar = figure.data.Bars()[6];
    bar.high = 150;  // y 50
    bar.low = 20;
    auto tri = Make<CDrawLTriangle>({30, 100, 50, 120});
    Drag();
    ASSERT_TRUE(tri->MoveHandle(3, 70, 58, &view));
    EXPECT_EQ(tri->m_thirdPoint.y, 150.0);
    EXPECT_EQ(tri->m_ptThird, (plat::Point{70, 50}));
    EXPECT_EQ(tri->m_nDraggedHandle, 3);
}

TEST_F(ShapesTest, FiveMinutesToDaysConvertsAllThreeVertices)
{
    auto tri = Make<CDrawLTriangle>({30, 100, 60, 50});
    // 2024-01-03 10:05 and so on, as minute stamps.
    tri->m_segment.first.x = 3401031005.0;
    tri->m_segment.second.x = 3401041100.0;
    tri->m_thirdPoint.x = 3401051330.0;
    tri->m_nSavedPeriod = 2;
    tri->BindToData(6, nullptr);
    // Without a main frame the dates stay as they are, so only check the path was taken when
    // the frame answers; the conversion itself is the base's.
    const bool frame = GetStockManager(nullptr) != nullptr;
    if (frame) {
        EXPECT_EQ(tri->m_segment.first.x, 20240103.0);
        EXPECT_EQ(tri->m_thirdPoint.x, 20240105.0);
    } else {
        EXPECT_EQ(tri->m_thirdPoint.x, CDrawLine::MinuteStampToDate(3401051330.0, nullptr));
    }
    // Same period, or nothing recorded: nothing changes.
    tri->m_thirdPoint.x = 123;
    tri->m_nSavedPeriod = 6;
    tri->BindToData(6, nullptr);
    EXPECT_EQ(tri->m_thirdPoint.x, 123.0);
}

TEST_F(ShapesTest, NewRectanglesAndTrianglesTakeTheAllLinesPen)
{
    WriteKey(CDrawLine::UserSettingsFile(), "dwrect", "PenStyle", "3");
    WriteKey(CDrawLine::UserSettingsFile(), "dwrect", "PenColor", "65280");
    WriteKey(CDrawLine::UserSettingsFile(), "dwrect", "LeftOpen", "1");
    WriteKey(CDrawLine::UserSettingsFile(), "allline", "PenStyle", "1");
    WriteKey(CDrawLine::UserSettingsFile(), "allline", "PenColor", "255");
    auto rect = Make<CDrawLRect>({30, 50, 60, 100});
    auto tri = Make<CDrawLTriangle>({30, 50, 60, 100});
    for (CDrawLine* t : {static_cast<CDrawLine*>(rect.get()), static_cast<CDrawLine*>(tri.get())}) {
        EXPECT_EQ(t->m_pen.style, 1u);
        EXPECT_EQ(t->m_pen.color, 255u);
        EXPECT_TRUE(t->HasStyle(CDrawLine::kStyleLeftOpen)) << "the extensions come from dwrect";
    }
}

TEST_F(ShapesTest, ATriangleReadBackKeepsItsThirdVertex)
{
    auto tri = Make<CDrawLTriangle>({30, 50, 60, 100});
    Drag();
    ASSERT_TRUE(tri->MoveHandle(3, 80, 40, &view));
    plat::Archive out;
    tri->Serialize(out);
    auto loaded = Make<CDrawLTriangle>({0, 0, 0, 0});
    plat::Archive in(out.data().data(), out.data().size());
    loaded->Serialize(in);
    EXPECT_EQ(loaded->m_thirdPoint.x, double(kDays[7]));
    EXPECT_EQ(loaded->m_thirdPoint.y, 160.0);
    // Written again before it was ever drawn, the vertex stays.
    plat::Archive again;
    loaded->Serialize(again);
    EXPECT_EQ(again.data(), out.data());
}

TEST_F(ShapesTest, TheRectanglesSheetNamesItsSectionFillAndPeriods)
{
    auto rect = Make<CDrawLRect>({30, 50, 60, 100});
    rect->ApplyProperty(0, 0);
    EXPECT_EQ(view.sheetSection, "dwrect");
    EXPECT_EQ(view.sheetKinds, (std::vector<int>{32, 1, 2, 3, 112, 128}));
    EXPECT_EQ(rect->m_pen.color & 0xFFFFFFu, 0x444444u) << "the edited pen comes back";
    auto tri = Make<CDrawLTriangle>({30, 50, 60, 100});
    tri->ApplyProperty(0, 0);
    EXPECT_EQ(view.sheetSection, "dwtrangle");
}

// --- the alert line ---

class AlertTest : public ShapesTest {
protected:
    void SetUp() override
    {
        ShapesTest::SetUp();
        plat::CreateParams p;
        p.style = plat::WS_POPUP;
        p.rect = {0, 0, 10, 10};
        ASSERT_TRUE(list.create(p));
        static AlertListWindow* current = nullptr;
        current = &list;
        CDrawLWarning::AlertWindow() = [] { return (unsigned long long)current->id(); };
        figure.SetNameText("KLINE0");
        for (StockDay& d : figure.data.Bars())
            d.close = 100;
    }
    void TearDown() override
    {
        list.destroy();
        ShapesTest::TearDown();
    }
    double Scale() const { return std::pow(10.0, CDrawLWarning::GetMarketPriceDecimals(&view.stock.key)); }
    AlertListWindow list;
};

TEST_F(AlertTest, AboveTheLastCloseAnUpperBreakBelowAndAtItALowerOne)
{
    struct Case {
        int y;
        bool upper;
    } cases[] = {{50, true}, {150, false}, {100, false}};
    for (const Case& c : cases) {
        PriceAlertList::Instance().Clear();
        list.requests.clear();
        auto line = Make<CDrawLWarning>({30, c.y, 130, c.y});
        line->NotifyChanged();
        ASSERT_EQ(PriceAlertList::Instance().Size(), 1u) << c.y;
        const HqAlarmStockPriData& e = *PriceAlertList::Instance().At(0);
        const double p = (200.0 - c.y) / Scale();
        EXPECT_EQ(e.m_dUpperPrice, c.upper ? p : 0.0) << c.y;
        EXPECT_EQ(e.m_dLowerPrice, c.upper ? 0.0 : p) << c.y;
        EXPECT_EQ(e.m_nRefPrice, std::int32_t(p * 1000));
        EXPECT_EQ(e.m_nRefPriceCopy, std::int32_t(p * 1000));
        EXPECT_EQ(e.m_nVolumeMark, -1);
        EXPECT_EQ(e.m_nSpare, -1);
        EXPECT_EQ(e.m_byStatus, 1);
        EXPECT_EQ(e.m_nLineId, line->m_nAlertId);
        EXPECT_TRUE(e.m_code == view.stock.key);
        EXPECT_EQ(line->m_bRegistered, 1);
        // The list rebuilds its rows, writes its file and has the open sheet fill again.
        ASSERT_EQ(list.requests.size(), 3u);
        EXPECT_EQ(list.requests[0].w, 10u);
        EXPECT_EQ(list.requests[1].w, 9u);
        EXPECT_EQ(list.requests[1].path, GetUserDataPath(kFolderSetting) + "HqAlarm.Dat");
        EXPECT_EQ(list.requests[2].w, 12u);
    }
}

TEST_F(AlertTest, AMoveUpdatesTheSameEntryAndRewritesTheFile)
{
    auto line = Make<CDrawLWarning>({30, 150, 130, 150});
    line->NotifyChanged();
    list.requests.clear();
    Press();
    ASSERT_EQ(line->HitTest(80, 150, &view, 1, 0), -1);
    Release();
    ASSERT_TRUE(line->MoveHandle(-1, 80, 50, &view));
    ASSERT_EQ(PriceAlertList::Instance().Size(), 1u);
    const HqAlarmStockPriData& e = *PriceAlertList::Instance().At(0);
    EXPECT_EQ(e.m_dUpperPrice, 150.0 / Scale());
    EXPECT_EQ(e.m_dLowerPrice, 0.0);
    ASSERT_EQ(list.requests.size(), 3u);
    EXPECT_EQ(list.requests[1].w, 9u);
    EXPECT_EQ(list.requests[1].price, 150.0 / Scale()) << "the file is written with the new price";
}

TEST_F(AlertTest, DraggedTowardTheAxisItStopsTenPixelsBeforeItAndStaysAHundredWide)
{
    auto line = Make<CDrawLWarning>({200, 100, 300, 100});
    Press();
    ASSERT_EQ(line->HitTest(250, 100, &view, 1, 0), -1);
    Release();
    line->MoveHandle(-1, 380, 100, &view);
    line->MoveHandle(-1, 380, 100, &view);  // the next move clamps the committed rectangle
    plat::Rect at;
    line->GetRectImpl(&at);
    EXPECT_EQ(at.right, 390);
    EXPECT_EQ(at.left, 290);
    EXPECT_FALSE(line->MoveHandle(1, 10, 10, &view)) << "the ends do not stretch";
}

TEST_F(AlertTest, APriceEditedInTheSheetMovesTheWholeLine)
{
    class PriceView : public ToolView {
    public:
        std::intptr_t EditAllDrawLines(std::span<const DrawLineRequest> records) override
        {
            for (const DrawLineRequest& r : records) {
                kinds.push_back(r.kind);
                if (r.kind == 145)
                    *static_cast<double*>(r.data) = 60.0;
            }
            return 1;
        }
        std::vector<int> kinds;
    } priceView;
    auto line = Make<CDrawLWarning>({30, 100, 130, 100});
    line->SetView(&priceView);
    line->ApplyProperty(0, 0);
    EXPECT_EQ(priceView.kinds, (std::vector<int>{32, 1, 3, 145, 146, 147}));
    EXPECT_EQ(line->m_segment.first.y, 60.0);
    EXPECT_EQ(line->m_segment.second.y, 60.0);
    EXPECT_EQ(line->m_bApplied, 0);
    ASSERT_EQ(PriceAlertList::Instance().Size(), 1u) << "registered at the new price";
    EXPECT_EQ(PriceAlertList::Instance().At(0)->m_dLowerPrice, 60.0 / Scale());
}

TEST_F(AlertTest, StatusZeroRemovesItAtTheNextDrawingButNotBeforeTheListHasLoaded)
{
    figure.DrawObjects().push_back(figure.CreateDrawObj(30157, {30, 100, 130, 100}));
    CDrawLine* line = figure.DrawObjects().back().get();
    line->SetToolName("预警线");
    line->SetView(&view);
    line->NotifyChanged();
    ASSERT_EQ(PriceAlertList::Instance().Size(), 1u);
    PriceAlertList::Instance().Clear();
    plat::Dc dc(image);
    figure.DrawOverlay(&dc, 0);
    EXPECT_EQ(figure.DrawObjects().size(), 1u) << "the list has not read its file: the line stays";

    PriceAlertList::Instance().SetLoaded(true);
    HqAlarmStockPriData other;
    other.m_nLineId = 1;
    other.m_byStatus = 0;
    PriceAlertList::Instance().Add(other);
    figure.DrawOverlay(&dc, 0);
    EXPECT_EQ(figure.DrawObjects().size(), 1u) << "another alarm's state says nothing";
    HqAlarmStockPriData own;
    own.m_nLineId = line->m_nAlertId;
    own.m_byStatus = 0;
    PriceAlertList::Instance().Add(own);
    figure.DrawOverlay(&dc, 0);
    EXPECT_TRUE(figure.DrawObjects().empty()) << "its alarm fired";
}

TEST_F(AlertTest, WithoutTheAlertListNothingIsRegisteredOrRemoved)
{
    list.destroy();
    auto line = Make<CDrawLWarning>({30, 100, 130, 100});
    line->NotifyChanged();
    EXPECT_TRUE(PriceAlertList::Instance().IsEmpty());
    EXPECT_EQ(line->m_bRegistered, 0);
    EXPECT_EQ(figure.writes, 1) << "the drawing is still saved";
    EXPECT_FALSE(line->IsAlertFinished()) << "the list has not read its file";
}

TEST_F(AlertTest, TheRecordKeepsTheAlertIdAndTheRegisteredFlag)
{
    auto line = Make<CDrawLWarning>({30, 100, 130, 100});
    line->m_nAlertId = 0x0102030405060708ull;
    line->m_bRegistered = 1;
    plat::Archive out;
    line->Serialize(out);
    EXPECT_EQ(out.data().size(), 225u + 12u);
    auto loaded = Make<CDrawLWarning>({0, 0, 0, 0});
    plat::Archive in(out.data().data(), out.data().size());
    loaded->Serialize(in);
    EXPECT_EQ(loaded->m_nAlertId, 0x0102030405060708ull);
    EXPECT_EQ(loaded->m_bRegistered, 1);
    // A record cut inside the extras leaves the id as it was.
    auto cut = Make<CDrawLWarning>({0, 0, 0, 0});
    const std::uint64_t before = cut->m_nAlertId;
    plat::Archive shortIn(out.data().data(), out.data().size() - 6);
    cut->Serialize(shortIn);
    EXPECT_EQ(cut->m_nAlertId, before);
}

// --- the plain lines and the level line ---

TEST_F(ShapesTest, TheLongLineRunsEdgeToEdgeTheRayFromTheFirstAnchorTheSegmentBetween)
{
    const plat::Rect r{20, 100, 60, 90};  // (day 1, 100) to (day 5, 110)
    auto longLine = Make<CDrawLLongLine>(r);
    auto ray = Make<CDrawLHalfLine>(r);
    auto segment = Make<CDrawLTrendLine>(r);
    CMathBreakLine line;
    ASSERT_TRUE(longLine->GetMathLine(&line, 1));
    EXPECT_EQ(line.GetSegment().left, 0);
    EXPECT_EQ(line.GetSegment().top, 105);
    EXPECT_EQ(line.GetSegment().right, 400);
    ASSERT_TRUE(ray->GetMathLine(&line, 1));
    EXPECT_EQ(line.GetSegment().left, 20);
    EXPECT_EQ(line.GetSegment().top, 100);
    EXPECT_EQ(line.GetSegment().right, 400);
    ASSERT_TRUE(segment->GetMathLine(&line, 1));
    EXPECT_EQ(line.GetSegment(), r);

    longLine->SetExtension(true, false);
    ASSERT_TRUE(longLine->GetMathLine(&line, 1));
    EXPECT_EQ(line.GetSegment().left, 0);
    EXPECT_EQ(line.GetSegment().right, 60) << "RightOpen cleared: it ends at the second anchor";
}

TEST_F(ShapesTest, TheLongLineSheetOffersItsExtensionsAndTheOthersTheirSections)
{
    class ExtView : public ToolView {
    public:
        std::intptr_t EditDrawLineProperty(int* left, int* right, std::span<const DrawLineRequest> records) override
        {
            seenLeft = *left;
            seenRight = *right;
            for (const DrawLineRequest& r : records)
                kinds.push_back(r.kind);
            return 1;
        }
        int seenLeft = -1, seenRight = -1;
        std::vector<int> kinds;
    } extView;
    auto longLine = Make<CDrawLLongLine>({20, 100, 60, 80});
    longLine->SetView(&extView);
    longLine->SetExtension(true, false);
    longLine->ApplyProperty(0, 0);
    EXPECT_EQ(extView.seenLeft, 1);
    EXPECT_EQ(extView.seenRight, 0);
    EXPECT_EQ(extView.kinds, (std::vector<int>{32, 1, 2, 3, 16, 128}));
    auto ray = Make<CDrawLHalfLine>({20, 100, 60, 80});
    ray->ApplyProperty(0, 0);
    EXPECT_EQ(view.sheetSection, "HalfLine");
    auto level = Make<CDrawLLevelLine>({20, 100, 120, 100});
    level->ApplyProperty(0, 0);
    EXPECT_EQ(view.sheetSection, "LevelLine");
}

TEST_F(ShapesTest, ALevelLineShowsItsPriceRightAlignedFifteenPixelsAbove)
{
    figure.SetValueUnit(10, 2, false);
    // The price axis takes the divisor and decimals as a paint of the figure gives them.
    figure.GetLinear()->SetValueRange(0, 200, 0, -1, 10, 2, 0);
    auto level = Make<CDrawLLevelLine>({20, 75, 120, 75});  // 125: 12.50 with the divisor 10
    CMathBreakLine line;
    ASSERT_TRUE(level->GetMathLine(&line, 1));
    EXPECT_EQ(line.GetSegment(), (plat::Rect{0, 75, 400, 75})) << "always across the drawing area";
    EXPECT_EQ(level->FormatPrice(level->m_segment.first.y), "12.50");
    Paint(*level);
    EXPECT_EQ(At(200, 75), 0xFF0000u);
    // The label ends at the right edge, between 15 pixels above the line and the line.
    bool inkNearRight = false, inkLeft = false;
    for (int y = 60; y < 75; ++y) {
        for (int x = 340; x < 400; ++x)
            inkNearRight = inkNearRight || At(x, y) != 0;
        for (int x = 0; x < 300; ++x)
            inkLeft = inkLeft || At(x, y) != 0;
    }
    EXPECT_TRUE(inkNearRight);
    EXPECT_FALSE(inkLeft);
}

TEST_F(ShapesTest, ALevelLinesEndHandlesDoNotDragButTheLineMoves)
{
    auto level = Make<CDrawLLevelLine>({20, 100, 120, 100});
    Drag();
    EXPECT_FALSE(level->MoveHandle(1, 50, 50, &view));
    EXPECT_FALSE(level->MoveHandle(2, 50, 50, &view));
    Press();
    ASSERT_EQ(level->HitTest(200, 100, &view, 1, 0), -1);
    Release();
    ASSERT_TRUE(level->MoveHandle(-1, 200, 60, &view));
    EXPECT_EQ(level->m_segment.first.y, 140.0);
}

TEST_F(ShapesTest, ASegmentWithLeftOpenMovesItsFirstHandleToTheLeftEdgeAtTheNextDraw)
{
    WriteKey(CDrawLine::UserSettingsFile(), "trendline", "PenStyle", "0");
    WriteKey(CDrawLine::UserSettingsFile(), "trendline", "LeftOpen", "1");
    auto segment = Make<CDrawLTrendLine>({20, 100, 60, 100});
    plat::Point p;
    segment->GetHandlePoint(&p, 1);
    EXPECT_EQ(p, (plat::Point{20, 100}));
    Paint(*segment);
    segment->GetHandlePoint(&p, 1);
    EXPECT_EQ(p, (plat::Point{0, 100}));
}

TEST_F(ShapesTest, PlainLinesTakeThePenAndPeriodsOfAllLines)
{
    WriteKey(CDrawLine::UserSettingsFile(), "LongLine", "PenStyle", "2");
    WriteKey(CDrawLine::UserSettingsFile(), "LongLine", "RightOpen", "0");
    WriteKey(CDrawLine::UserSettingsFile(), "allline", "PenStyle", "1");
    WriteKey(CDrawLine::UserSettingsFile(), "allline", "PeriodStyle2", "0");
    auto longLine = Make<CDrawLLongLine>({20, 100, 60, 80});
    EXPECT_EQ(longLine->m_pen.style, 1u);
    EXPECT_EQ(longLine->m_periodFlags[2], 0);
    EXPECT_TRUE(longLine->HasStyle(CDrawLine::kStyleLeftOpen));
    EXPECT_FALSE(longLine->HasStyle(CDrawLine::kStyleRightOpen));
}

} // namespace drawlshapestest_local
