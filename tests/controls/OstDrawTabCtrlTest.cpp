// The tab strips: the self-painted strip's tabs and lines, the system look without owner
// draw, the scroll arrows and the reflected selection change.
#include "controls/OstDrawTabCtrl.h"

#include "ControlTestHost.h"
#include "platform/controls/ControlMessages.h"
#include "platform/ui/App.h"
#include "platform/ui/TestSupport.h"

#include <QImage>

namespace ostdrawtabctrltest_local {

using namespace ctltest;
using plat::rgb;

constexpr plat::Color kStrip = rgb(30, 60, 90);
constexpr plat::Color kTab = rgb(120, 140, 160);
constexpr plat::Color kSel = rgb(240, 230, 20);
constexpr plat::Color kBorder = rgb(200, 20, 40);
constexpr plat::Color kText = rgb(0, 0, 0);

// A strip with its own colours, counting its selection changes.
class ColouredTabs : public COstDrawTabCtrl {
public:
    int selChanges = 0;
    const plat::Color* GetTabTextColor() override { return &kText; }
    const plat::Color* GetTabBkColor() override { return &kTab; }
    const plat::Color* GetStripBkColor() override { return &kStrip; }
    const plat::Color* GetSelTabTextColor() override { return &kText; }
    const plat::Color* GetSelTabBkColor() override { return &kSel; }
    void GetBorderPen(std::optional<plat::Pen>& pen) override { pen = plat::Pen(plat::PS_SOLID, 1, kBorder); }
    void OnSelChange(plat::NotifyHeader* header, plat::LParam* result) override
    {
        ++selChanges;
        COstDrawTabCtrl::OnSelChange(header, result);
    }
};

class NotifyHost : public CommandHost {
public:
    std::vector<int> codes;

protected:
    bool onNotify(plat::WParam, plat::NotifyHeader* h, plat::LParam*) override
    {
        codes.push_back(h->code);
        return true;
    }
};

class TabStripTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        ASSERT_TRUE(host.Make({0, 0, 400, 200}));
    }
    void TearDown() override
    {
        host.destroy();
        ControlTest::TearDown();
    }
    void AddTabs(plat::TabCtrl& tab, int n)
    {
        for (int i = 0; i < n; ++i)
            tab.insertItem(i, "报表" + std::to_string(i));
    }
    plat::Rect Item(plat::TabCtrl& tab, int i)
    {
        plat::Rect r;
        EXPECT_TRUE(tab.getItemRect(i, &r));
        return r;
    }
    NotifyHost host;
};

TEST_F(TabStripTest, OwnCreationPaintsTheStrip)
{
    ColouredTabs tab;
    ASSERT_TRUE(tab.Create(plat::WS_VISIBLE, {0, 0, 300, 30}, host, 700));
    EXPECT_TRUE(tab.style() & plat::TCS_OWNERDRAWFIXED);
    EXPECT_EQ(tab.painter(), &tab);
    AddTabs(tab, 3);
    const plat::Rect t0 = Item(tab, 0);
    const int h = t0.height();
    ASSERT_GT(h, 6);
    QImage img = plat::test::renderWindow(host);

    // Tab 0 selected: no line at the left edge; the selected fill reaches it.
    EXPECT_EQ(At(img, 0, h / 3), kSel);
    // The top line is open above the selected tab and closed above the others.
    EXPECT_EQ(At(img, t0.center().x, 0), kSel);
    EXPECT_EQ(At(img, Item(tab, 2).center().x, 0), kBorder);
    EXPECT_EQ(At(img, Item(tab, 2).center().x, 3), kTab);
    // Beside the tabs the strip's own background.
    ASSERT_LT(Item(tab, 2).right + 10, 295);
    EXPECT_EQ(At(img, 295, h / 2), kStrip);

    // Another tab selected: tab 0 gets the line at the left edge, tab 1 is drawn last and
    // covers the slanted sides of both neighbours.
    tab.setCurSel(1);
    img = plat::test::renderWindow(host);
    EXPECT_EQ(At(img, 0, h / 3), kBorder);
    const plat::Rect t1 = Item(tab, 1);
    EXPECT_EQ(At(img, t1.left - 3, 2), kSel);
    EXPECT_EQ(At(img, t1.right + 3, 2), kSel);
    EXPECT_EQ(At(img, t1.center().x, 0), kSel);
    EXPECT_EQ(At(img, t0.center().x, 0), kBorder);
}

TEST_F(TabStripTest, WithoutOwnerDrawTheSystemLookStays)
{
    // Made as from a dialog template: no OnCreate, no owner-draw style.
    ColouredTabs fromTemplate;
    ASSERT_TRUE(fromTemplate.create(plat::WS_VISIBLE, {0, 0, 300, 30}, host, 701));
    COstTabCtrl plain;
    ASSERT_TRUE(plain.Create(plat::WS_VISIBLE, {0, 40, 300, 70}, host, 702));
    EXPECT_FALSE(fromTemplate.style() & plat::TCS_OWNERDRAWFIXED);
    EXPECT_EQ(fromTemplate.painter(), nullptr);
    EXPECT_EQ(plain.painter(), nullptr);
    AddTabs(fromTemplate, 2);
    const QImage img = plat::test::renderWindow(host);
    const int h = Item(fromTemplate, 0).height();
    for (plat::Point p : {plat::Point{0, h / 3}, plat::Point{Item(fromTemplate, 0).center().x, 0},
                          plat::Point{295, h / 2}}) {
        const plat::Color c = At(img, p.x, p.y);
        EXPECT_NE(c, kSel);
        EXPECT_NE(c, kBorder);
        EXPECT_NE(c, kStrip);
    }
    // A template strip that has the style paints itself.
    ColouredTabs styled;
    ASSERT_TRUE(styled.create(plat::WS_VISIBLE | plat::TCS_OWNERDRAWFIXED, {0, 80, 300, 110}, host, 703));
    EXPECT_EQ(styled.painter(), &styled);
}

TEST_F(TabStripTest, ScrollArrowsMoveInOnlyWithTabs)
{
    plat::TabCtrl reference;
    ASSERT_TRUE(reference.create(plat::WS_VISIBLE, {0, 100, 200, 130}, host, 710));
    ColouredTabs tab;
    ASSERT_TRUE(tab.Create(plat::WS_VISIBLE, {0, 0, 200, 30}, host, 711));
    plat::Rect arrows;
    EXPECT_FALSE(tab.scrollArrowsRect(&arrows));
    tab.PositionScrollArrows(); // no tabs: nothing to move, nothing fails
    AddTabs(reference, 12);
    AddTabs(tab, 12);
    Item(reference, 0);
    Item(tab, 0);
    plat::App::processEvents(20);
    plat::Rect system, moved;
    ASSERT_TRUE(reference.scrollArrowsRect(&system));
    ASSERT_TRUE(tab.scrollArrowsRect(&moved));
    // Shrunk by 8 at the sides and 2 at top and bottom, then 8 to the right.
    EXPECT_EQ(moved.left, system.left + 16);
    EXPECT_EQ(moved.right, system.right);
    EXPECT_EQ(moved.top, system.top + 2);
    EXPECT_EQ(moved.bottom, system.bottom - 2);

    // A strip without owner draw keeps the system's place.
    ColouredTabs fromTemplate;
    ASSERT_TRUE(fromTemplate.create(plat::WS_VISIBLE, {0, 40, 200, 70}, host, 712));
    AddTabs(fromTemplate, 12);
    Item(fromTemplate, 0);
    fromTemplate.PositionScrollArrows();
    plat::App::processEvents(20);
    plat::Rect kept;
    ASSERT_TRUE(fromTemplate.scrollArrowsRect(&kept));
    EXPECT_EQ(kept.left, system.left);
    EXPECT_EQ(kept.right, system.right);
}

TEST_F(TabStripTest, SelectionChangeIsReflectedToTheStrip)
{
    ColouredTabs tab;
    ASSERT_TRUE(tab.Create(plat::WS_VISIBLE, {0, 0, 300, 30}, host, 720));
    AddTabs(tab, 3);
    host.codes.clear();
    EXPECT_TRUE(tab.chooseTab(2));
    EXPECT_EQ(tab.selChanges, 1);
    EXPECT_EQ(host.codes, std::vector<int>{plat::TCN_SELCHANGING});
}

TEST_F(TabStripTest, BaseOperationsAnswerLikeTheStandardControl)
{
    COstTabCtrl tab;
    ASSERT_TRUE(tab.Create(plat::WS_VISIBLE, {0, 0, 300, 30}, host, 730));
    AddTabs(tab, 2);
    plat::Rect r;
    ASSERT_TRUE(tab.GetItemRect(1, r));
    OstTabHitTestInfo info;
    info.pt = r.center();
    EXPECT_EQ(tab.HitTest(info), 1);
    EXPECT_EQ(info.flags, plat::TCHT_ONITEM);
    info.pt = {299, 29};
    EXPECT_EQ(tab.HitTest(info), -1);
    EXPECT_TRUE(tab.HighlightItem(1));
    EXPECT_EQ(tab.getItemState(1), plat::TCIS_HIGHLIGHTED);
    EXPECT_FALSE(tab.GetItemRect(5, r));
    plat::Point offset{3, 4};
    tab.GetTabOffset(offset);
    EXPECT_EQ(offset, (plat::Point{0, 0}));

    QImage img(50, 20, QImage::Format_RGB32);
    plat::Dc dc(img);
    EXPECT_TRUE(tab.OnEraseBkgnd(dc));
    EXPECT_EQ(At(img, 10, 10), kTestFace);
}

}  // namespace ostdrawtabctrltest_local
using namespace ostdrawtabctrltest_local;
