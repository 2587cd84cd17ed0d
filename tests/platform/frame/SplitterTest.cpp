// Static splitters: panes by row and column, sizes, nesting, dragging a bar; and scroll views.
#include <gtest/gtest.h>

#include <QImage>
#include <QTimer>

#include "FrameTestUtil.h"
#include "platform/base/ClassRegistry.h"
#include "platform/frame/MdiChild.h"
#include "platform/frame/MdiFrame.h"
#include "platform/frame/ScrollView.h"
#include "platform/frame/SplitterWindow.h"
#include "platform/frame/View.h"
#include "platform/paint/Dc.h"
#include "platform/ui/TestSupport.h"

namespace {

class PaneView : public plat::View {
 public:
  int commands = 0;

 protected:
  void onDraw(plat::Dc& dc) override { dc.fillSolidRect(clientRect(), plat::rgb(0, 128, 0)); }
};

class Tracked : public plat::SplitterWindow {
 public:
  int inverts = 0;

 protected:
  void onInvertTracker(const plat::Rect& r) override {
    ++inverts;
    SplitterWindow::onInvertTracker(r);
  }
};

// A long list drawn at its document position.
class ListView : public plat::ScrollView {
 public:
  void onInitialUpdate() override { setScrollSizes(plat::MM_TEXT, plat::Size{300, 2000}, {}, plat::Size{10, 20}); }
  void onDraw(plat::Dc& dc) override {
    dc.fillSolidRect(plat::Rect{0, 0, 300, 1000}, plat::rgb(255, 255, 255));
    dc.fillSolidRect(plat::Rect{0, 1000, 300, 2000}, plat::rgb(0, 0, 255));
  }
};

plat::ClassRegistration<plat::View, PaneView> regPane("CTestPaneView");
plat::ClassRegistration<plat::View, ListView> regList("CTestListView");

class SplitterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(main.createMain("main", plat::Rect{0, 0, 800, 600}));
    child = main.createChildFrame("", "split");
    ASSERT_NE(child, nullptr);
    child->maximize();
  }
  void TearDown() override {
    main.destroy();
    frametest::settle();
  }
  plat::MdiFrame main;
  plat::MdiChild* child = nullptr;
};

}  // namespace

TEST_F(SplitterTest, PanesTakeIdealSizesAndTheLastGetsTheRest) {
  auto* split = child->adopt(std::make_unique<plat::SplitterWindow>());
  ASSERT_TRUE(split->createStatic(*child, 2, 2));
  EXPECT_EQ(child->clientWindow(), split);
  ASSERT_NE(split->createView(0, 0, "CTestPaneView", plat::Size{200, 150}), nullptr);
  ASSERT_NE(split->createView(0, 1, "CTestPaneView", plat::Size{0, 0}), nullptr);
  ASSERT_NE(split->createView(1, 0, "CTestPaneView", plat::Size{0, 0}), nullptr);
  EXPECT_EQ(split->createView(0, 0, "CTestPaneView", plat::Size{1, 1}), nullptr);  // taken
  EXPECT_EQ(split->createView(2, 0, "CTestPaneView", plat::Size{1, 1}), nullptr);  // outside
  split->setRowInfo(0, 150, 10);
  split->setColumnInfo(0, 200, 10);
  split->recalcLayout();
  const plat::Rect area = split->clientRect();
  const int bar = plat::SplitterWindow::kBarSize;
  EXPECT_EQ(split->pane(0, 0)->rectInParent(), (plat::Rect{0, 0, 200, 150}));
  EXPECT_EQ(split->pane(0, 1)->rectInParent(), (plat::Rect{200 + bar, 0, area.width(), 150}));
  EXPECT_EQ(split->pane(1, 0)->rectInParent(), (plat::Rect{0, 150 + bar, 200, area.height()}));
  EXPECT_EQ(split->pane(1, 1), nullptr);
  EXPECT_EQ(split->pane(0, 1)->controlId(), split->idFromRowCol(0, 1));
  EXPECT_EQ(split->idFromRowCol(1, 0), plat::AFX_IDW_PANE_FIRST + 16);
  int row = -1, col = -1;
  EXPECT_TRUE(split->isChildPane(split->pane(1, 0), &row, &col));
  EXPECT_EQ(row, 1);
  EXPECT_EQ(col, 0);
  int cur = 0, min = 0;
  ASSERT_TRUE(split->getRowInfo(1, &cur, &min));
  EXPECT_EQ(cur, area.height() - 150 - bar);

  // Below its minimum a pane is not shown at all.
  split->setColumnInfo(0, 5, 10);
  split->recalcLayout();
  ASSERT_TRUE(split->getColumnInfo(0, &cur, nullptr));
  EXPECT_EQ(cur, 0);
  EXPECT_FALSE(split->pane(0, 0)->isVisible());
  EXPECT_EQ(split->pane(0, 1)->rectInParent().left, bar);
}

TEST_F(SplitterTest, NestedSplitterFillsItsPaneAndBarsDragWithATracker) {
  auto* outer = child->adopt(std::make_unique<Tracked>());
  ASSERT_TRUE(outer->createStatic(*child, 1, 2));
  outer->setColumnInfo(0, 300, 20);
  auto* inner = child->adopt(std::make_unique<plat::SplitterWindow>());
  outer->recalcLayout();
  ASSERT_TRUE(inner->createStatic(*outer, 2, 1, plat::WS_CHILD | plat::WS_VISIBLE, outer->idFromRowCol(0, 1)));
  ASSERT_NE(outer->createView(0, 0, "CTestPaneView", plat::Size{300, 0}), nullptr);
  ASSERT_NE(inner->createView(0, 0, "CTestPaneView", plat::Size{0, 100}), nullptr);
  ASSERT_NE(inner->createView(1, 0, "CTestPaneView", plat::Size{0, 0}), nullptr);
  outer->recalcLayout();
  EXPECT_EQ(outer->pane(0, 1), inner);
  const plat::Rect area = outer->clientRect();
  EXPECT_EQ(inner->rectInParent(), (plat::Rect{300 + 7, 0, area.width(), area.height()}));
  EXPECT_EQ(inner->pane(1, 0)->rectInParent().top, 107);

  // Drag the column bar 50 pixels left: the tracker is drawn while it moves, the panes follow.
  const plat::Rect barRect = outer->columnBarRect(0);
  const plat::Point grip{barRect.left + 3, 40};
  EXPECT_EQ(outer->columnBarAt(grip), 0);
  plat::test::resetInjectedState();
  plat::Point path[] = {{grip.x - 20, 40}, {grip.x - 50, 40}};
  bool ended = false;
  // The drag runs its own loop; the later input arrives through posted events.
  QTimer::singleShot(0, [&] {
    for (const plat::Point& p : path) plat::test::injectMouse(*outer, plat::WM_MOUSEMOVE, p, plat::MK_LBUTTON);
    plat::test::injectMouse(*outer, plat::WM_LBUTTONUP, path[1]);
    ended = true;
  });
  plat::test::injectMouse(*outer, plat::WM_LBUTTONDOWN, grip);
  EXPECT_TRUE(frametest::waitUntil([&] { return ended; }));
  frametest::settle();
  EXPECT_GE(outer->inverts, 4);  // shown, moved (off and on), removed
  EXPECT_EQ(outer->inverts % 2, 0);
  EXPECT_EQ(outer->pane(0, 0)->rectInParent(), (plat::Rect{0, 0, 250, outer->clientRect().height()}));
  EXPECT_EQ(inner->rectInParent().left, 257);
}

TEST_F(SplitterTest, ScrollViewShowsTheDocumentFromItsPosition) {
  plat::View* v = child->onCreateClient("CTestListView", nullptr);
  ASSERT_NE(v, nullptr);
  v->onInitialUpdate();
  auto* list = dynamic_cast<ListView*>(v);
  const int h = list->clientRect().height();
  ASSERT_GT(h, 0);
  EXPECT_EQ(list->maxScrollPosition(), (plat::Point{0, 2000 - h}));
  list->scrollToPosition(plat::Point{0, 990});
  const QImage shot = plat::test::renderWindow(*list);
  EXPECT_EQ(shot.pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(shot.pixel(5, 15) & 0xFFFFFF, 0x0000FFu);  // the blue half starts 10 pixels down
  list->scrollToPosition(plat::Point{-5, 99999});
  EXPECT_EQ(list->scrollPosition(), list->maxScrollPosition());
  list->scrollToPosition(plat::Point{0, 0});
  list->send(plat::WM_MOUSEWHEEL, plat::makeWParam(0, std::uint32_t(-plat::WHEEL_DELTA)), 0);
  EXPECT_EQ(list->scrollPosition().y, 60);  // three lines of 20
}

namespace {

// A splitter that records what it is asked to paint and where its bars are dragged.
class Painted : public plat::SplitterWindow {
 public:
  std::vector<std::pair<SplitType, plat::Rect>> drawn;
  std::vector<std::pair<int, int>> columnTracks;  // (x, column)

 protected:
  void onDrawSplitter(plat::Dc* dc, SplitType type, const plat::Rect& r) override {
    drawn.push_back({type, r});
    if (dc) dc->fillSolidRect(r, plat::rgb(255, 0, 0));
  }
  void trackColumnSize(int x, int col) override {
    columnTracks.push_back({x, col});
    SplitterWindow::trackColumnSize(x, col);
  }
};

}  // namespace

TEST_F(SplitterTest, GapsBordersAndTheBarPainterAreTheDerivedClasses) {
  auto* split = child->adopt(std::make_unique<Painted>());
  ASSERT_TRUE(split->createStatic(*child, 2, 2));
  split->setSplitterSizes(2, 2, 2, 2);
  split->setClientBorder(1);
  split->setPaneStyle(plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) ASSERT_NE(split->createView(r, c, "CTestPaneView", plat::Size{100, 80}), nullptr);
  split->recalcLayout();
  EXPECT_EQ(split->pane(0, 0)->rectInParent(), (plat::Rect{1, 1, 101, 81}));
  EXPECT_EQ(split->pane(1, 1)->rectInParent().left, 103);
  EXPECT_EQ(split->pane(1, 1)->rectInParent().top, 83);
  EXPECT_TRUE(split->pane(0, 0)->style() & plat::WS_BORDER);
  EXPECT_EQ(split->columnBarRect(0), (plat::Rect{101, 1, 103, split->clientRect().height() - 1}));
  split->drawn.clear();
  QImage img = plat::test::renderWindow(*split);
  int bars = 0, crossings = 0, borders = 0;
  for (auto& [type, r] : split->drawn) {
    bars += type == plat::SplitterWindow::kSplitBar;
    crossings += type == plat::SplitterWindow::kSplitIntersection;
    borders += type == plat::SplitterWindow::kSplitBorder;
  }
  EXPECT_EQ(bars, 2);
  EXPECT_EQ(crossings, 1);
  EXPECT_EQ(borders, 1);
  EXPECT_EQ(img.pixelColor(102, 40), QColor(255, 0, 0));
}

TEST_F(SplitterTest, KeyboardTrackingMovesTheTrackerAndReturnPlacesTheBar) {
  auto* split = child->adopt(std::make_unique<Painted>());
  ASSERT_TRUE(split->createStatic(*child, 1, 2));
  ASSERT_NE(split->createView(0, 0, "CTestPaneView", plat::Size{200, 0}), nullptr);
  ASSERT_NE(split->createView(0, 1, "CTestPaneView", plat::Size{0, 0}), nullptr);
  EXPECT_FALSE(split->startKeyboardTracking(true, 0));  // no row bar
  ASSERT_TRUE(split->startKeyboardTracking(false, 0));
  EXPECT_TRUE(split->isTracking());
  plat::test::injectKeyStroke(*split, plat::VK_RIGHT);
  plat::test::injectKeyStroke(*split, plat::VK_RIGHT);
  plat::test::injectKeyStroke(*split, plat::VK_LEFT);
  plat::test::injectKeyStroke(*split, plat::VK_RETURN);
  EXPECT_FALSE(split->isTracking());
  ASSERT_EQ(split->columnTracks.size(), 1u);
  EXPECT_EQ(split->columnTracks[0], (std::pair<int, int>{200 + plat::SplitterWindow::kKeyboardStep, 0}));
  EXPECT_EQ(split->pane(0, 0)->rectInParent().width(), 208);
  // Esc leaves the bar where it was.
  ASSERT_TRUE(split->startKeyboardTracking(false, 0));
  plat::test::injectKeyStroke(*split, plat::VK_LEFT);
  plat::test::injectKeyStroke(*split, plat::VK_ESCAPE);
  EXPECT_EQ(split->columnTracks.size(), 1u);
  EXPECT_EQ(split->pane(0, 0)->rectInParent().width(), 208);
}

TEST_F(SplitterTest, AReplacedPaneHoldsThePlaceAndTheActivePaneHasTheFocus) {
  auto* split = child->adopt(std::make_unique<plat::SplitterWindow>());
  ASSERT_TRUE(split->createStatic(*child, 1, 2));
  ASSERT_NE(split->createView(0, 0, "CTestPaneView", plat::Size{150, 0}), nullptr);
  ASSERT_NE(split->createView(0, 1, "CTestPaneView", plat::Size{0, 0}), nullptr);
  plat::Window* old = split->pane(0, 1);
  plat::Window other;
  ASSERT_TRUE(other.createChild(*child, plat::Rect{0, 0, 10, 10}, 77));
  EXPECT_FALSE(split->replacePane(other, other));
  ASSERT_TRUE(split->replacePane(*old, other));
  EXPECT_EQ(other.parent(), split);
  EXPECT_EQ(split->pane(0, 1), &other);
  EXPECT_EQ(other.controlId(), split->idFromRowCol(0, 1));
  EXPECT_EQ(old->controlId(), split->idFromRowCol(0, 1));  // the caller hides or destroys it
  plat::Window stranger;
  ASSERT_TRUE(stranger.createChild(*child, plat::Rect{0, 0, 10, 10}, 78));
  EXPECT_FALSE(split->replacePane(stranger, other));
  old->show(plat::SW_HIDE);
  split->recalcLayout();
  EXPECT_EQ(other.rectInParent().left, 150 + split->gapX());

  split->setActivePane(0, 0);
  int r = -1, c = -1;
  EXPECT_EQ(split->getActivePane(&r, &c), split->pane(0, 0));
  EXPECT_EQ(c, 0);
  other.destroy();
}
