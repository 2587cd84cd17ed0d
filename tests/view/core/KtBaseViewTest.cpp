// The base view: its logical units, the paint path through the memory bitmap, selection
// trackers, per-view invalidation, data arrival and the non-owning object list.
#include "chart/objects/KtDrawObj.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/ui/TestSupport.h"
#include "view/ViewTestSupport.h"
#include "view/core/BaseViewTestSupport.h"
#include "view/OstCoolTab.h"
#include "view/core/KtBaseView.h"

#include <gtest/gtest.h>

#include <QImage>
#include <memory>

namespace ktbaseviewtest_local {

constexpr plat::Color kObjectColour = plat::rgb(200, 30, 40);

struct DrawLog {
    int draws = 0;
    int trackers = 0;
    int data = 0;
    int deleted = 0;
};

// Fills its rectangle; counts its draws, trackers, data records and deletion.
class TestObject : public CKtDrawObj {
public:
    TestObject(plat::Rect rc, DrawLog* log)
        : CKtDrawObj(rc)
        , m_log(log)
    {
        m_rectSaved = rc;
    }
    ~TestObject() override { ++m_log->deleted; }
    void Draw(plat::Dc* dc, const plat::Rect* clip) override
    {
        ++m_log->draws;
        dc->fillRect(m_rect, plat::Brush::solid(kObjectColour));
    }
    void DrawTracker(plat::Dc* dc, int state, const plat::Rect* clip) override { ++m_log->trackers; }
    void OnReceiveData(const CommEventRecord* record, PaneHost* view) override { ++m_log->data; }

private:
    DrawLog* m_log;
};

class BaseViewTest : public viewtest::ProgramDirTest {
protected:
    void SetUp() override
    {
        viewtest::ProgramDirTest::SetUp();
        ASSERT_TRUE(baseviewtest::CreateTestView(view, m_top));
    }
    void TearDown() override
    {
        view.ReleaseDrawObjects();
        view.destroy();
        viewtest::ProgramDirTest::TearDown();
    }
    int Dpi()
    {
        plat::ClientDc dc(view);
        return dc->getDeviceCaps(plat::LOGPIXELSX);
    }
    CKtBaseView view;
};

TEST_F(BaseViewTest, HundredLogicalUnitsAreOneInchOfPixels)
{
    plat::Point p{100, 100};
    view.LPtoDPPoint(&p);
    EXPECT_EQ(p.x, Dpi());
    plat::Rect rc{0, 200, 100, 0};
    view.LPtoDPRect(&rc);
    EXPECT_EQ(rc, (plat::Rect{0, 0, Dpi(), 2 * Dpi()}));  // normalized
    view.DPtoLPPoint(&p);
    EXPECT_EQ(p, (plat::Point{100, 100}));
}

TEST_F(BaseViewTest, ConvertingCoordinatesKeepsNoPixelsOfTheWindow)
{
    // Laying out converts before anything painted: the window gets no back buffer from it.
    ASSERT_EQ(plat::test::backBufferBytes(view), 0u);
    const int dpi = plat::Dc().getDeviceCaps(plat::LOGPIXELSX);
    plat::Rect rc{0, 0, 2 * dpi, dpi};
    view.DPtoLPRect(&rc);
    EXPECT_EQ(rc, (plat::Rect{0, 0, 200, 100}));
    plat::Point p{50, 50};
    view.LPtoDPPoint(&p);
    EXPECT_EQ(p, (plat::Point{dpi / 2, dpi / 2}));
    plat::Rect area;
    view.GetViewRect(&area);
    plat::Rect client = view.clientRect();
    view.DPtoLPRect(&client);
    EXPECT_EQ(area, client);
    EXPECT_EQ(plat::test::backBufferBytes(view), 0u);
    // The same mapping as the window's own Dc gives.
    plat::ClientDc dc(view);
    view.onPrepareDc(dc.dc(), nullptr);
    EXPECT_EQ(dc->dpToLp(plat::Point{2 * dpi, dpi}), (plat::Point{200, 100}));
}

TEST_F(BaseViewTest, ActiveViewDrawsVisibleObjectsAndTrackerOfSelectedOnly)
{
    DrawLog log;
    const int dpi = Dpi();
    // Logical rectangles: one inch = 100 units.
    TestObject shown({10, 10, 60, 60}, &log), selected({100, 10, 150, 60}, &log),
        hidden({200, 10, 250, 60}, &log);
    hidden.Show(false, nullptr, false);
    view.AddDrawObject(&shown);
    view.AddDrawObject(&selected);
    view.AddDrawObject(&hidden);
    view.onActivateView(true, &view, nullptr);
    view.SelectObject(&selected, false);

    const QImage img = plat::test::renderWindow(view);
    EXPECT_EQ(log.draws, 2);
    EXPECT_EQ(log.trackers, 1);
    auto at = [&](int lx, int ly) {
        return plat::Color(img.pixel(lx * dpi / 100, ly * dpi / 100) & 0xFFFFFF);
    };
    const plat::Color obj = plat::Color(QColor(200, 30, 40).rgb() & 0xFFFFFF);
    EXPECT_EQ(at(35, 35), obj);
    EXPECT_EQ(at(125, 35), obj);
    EXPECT_NE(at(225, 35), obj);  // hidden: background
    EXPECT_NE(at(80, 80), obj);
    // The memory bitmap is the drawing area plus 10 pixels.
    EXPECT_GE(view.GetMemBitmap()->width(), 400 + kMemBitmapSlack - 1);
}

TEST_F(BaseViewTest, InactiveViewDrawsNoTracker)
{
    DrawLog log;
    TestObject selected({10, 10, 60, 60}, &log);
    view.AddDrawObject(&selected);
    view.SelectObject(&selected, false);
    plat::test::renderWindow(view);
    EXPECT_EQ(log.draws, 1);
    EXPECT_EQ(log.trackers, 0);
}

TEST_F(BaseViewTest, PaintOutsideDrawingRectangleDrawsNothing)
{
    DrawLog log;
    TestObject shown({10, 10, 60, 60}, &log);
    view.AddDrawObject(&shown);
    plat::test::renderWindow(view);
    ASSERT_EQ(log.draws, 1);
    QImage target(400, 300, QImage::Format_RGB32);
    plat::Dc dc(target);
    view.onPrepareDc(dc, nullptr);
    dc.intersectClipRect(plat::Rect{-500, -500, -400, -400});
    view.onDraw(dc);
    EXPECT_EQ(log.draws, 1);
}

TEST_F(BaseViewTest, MemoryBitmapGrowsButNeverShrinks)
{
    plat::test::renderWindow(view);
    const int w = view.GetMemBitmap()->width();
    view.moveWindow(plat::Rect{0, 0, 200, 150});
    plat::test::renderWindow(view);
    EXPECT_EQ(view.GetMemBitmap()->width(), w);
    view.moveWindow(plat::Rect{0, 0, 600, 400});
    plat::test::renderWindow(view);
    EXPECT_EQ(view.GetMemBitmap()->width(), 600 + kMemBitmapSlack);
}

TEST_F(BaseViewTest, CommDataReachesEveryObjectInOrder)
{
    DrawLog log;
    TestObject a({0, 0, 10, 10}, &log), b({0, 0, 10, 10}, &log);
    view.AddDrawObject(&a);
    view.AddDrawObject(&b);
    EXPECT_EQ(view.send(plat::registerMessage("OST Comm Data"), 0, 0), 0);
    EXPECT_EQ(log.data, 2);
}

TEST_F(BaseViewTest, ReleaseLeavesListedObjectsToTheirOwners)
{
    DrawLog log;
    auto owned = std::make_unique<TestObject>(plat::Rect{0, 0, 10, 10}, &log);
    view.AddDrawObject(owned.get());
    view.SelectObject(owned.get(), false);
    view.ReleaseDrawObjects();
    EXPECT_EQ(log.deleted, 0);
    EXPECT_TRUE(view.GetDrawObjectList()->empty());
    EXPECT_TRUE(view.GetSelectedObjectList()->empty());
    owned.reset();
    EXPECT_EQ(log.deleted, 1);
}

TEST_F(BaseViewTest, SelectionInBandAndDeselect)
{
    DrawLog log;
    TestObject a({10, 10, 60, 60}, &log), b({200, 10, 250, 60}, &log);
    view.AddDrawObject(&a);
    view.AddDrawObject(&b);
    const int dpi = Dpi();
    view.SelectObjectsInRect(plat::Rect{0, 0, dpi, dpi}, false);  // device units: one inch
    EXPECT_TRUE(view.IsObjectSelected(&a));
    EXPECT_FALSE(view.IsObjectSelected(&b));
    view.SelectObject(&b, true);
    EXPECT_TRUE(view.IsObjectSelected(&a));
    view.DeselectObject(&a);
    EXPECT_FALSE(view.IsObjectSelected(&a));
    EXPECT_TRUE(view.IsObjectSelected(&b));
}

TEST_F(BaseViewTest, TabStripShowsOnlyWithMoreThanOneTab)
{
    auto strip = std::make_unique<COstCoolTab>();
    plat::CreateParams p;
    p.style = plat::WS_CHILD | plat::WS_VISIBLE;
    p.parent = &view;
    ASSERT_TRUE(strip->create(p));
    strip->InsertItem(0, 0, "A");
    COstCoolTab* raw = strip.get();
    view.SetTabCtrl(std::move(strip));
    view.AddViewStyle(kViewStyleTabStrip | kViewStyleTabTop, false);
    view.LayoutTopBar();
    EXPECT_FALSE(raw->isVisible());
    raw->InsertItem(0, 1, "B");
    view.LayoutTopBar();
    EXPECT_TRUE(raw->isVisible());
    EXPECT_EQ(raw->windowRect().width(), 400);
    view.SetTabCtrl(nullptr);
    view.LayoutTopBar();
    EXPECT_FALSE(view.TestViewStyle(kViewStyleTabStrip));
}

TEST(StaticIntRefTest, KeepsTheLastValue)
{
    int* a = StaticIntRef(5);
    EXPECT_EQ(*a, 5);
    EXPECT_EQ(StaticIntRef(7), a);
    EXPECT_EQ(*a, 7);
}

}  // namespace ktbaseviewtest_local
