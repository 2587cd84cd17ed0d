// MDI frames: child frames made by class name, activation, cycling, maximising, closing, the
// window list, and the command route view -> document -> child frame -> main frame -> app.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QImage>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

#include "FrameTestUtil.h"
#include "platform/controls/Menu.h"
#include "platform/base/ClassRegistry.h"
#include "platform/frame/DialogBar.h"
#include "platform/frame/Document.h"
#include "platform/frame/FrameIds.h"
#include "platform/frame/MdiChild.h"
#include "platform/frame/MdiClient.h"
#include "platform/frame/MdiFrame.h"
#include "platform/frame/View.h"

namespace {

std::vector<std::string> g_log;

void note(const std::string& s) { g_log.push_back(s); }

class LoggingChild : public plat::MdiChild {
 public:
  void onMdiActivate(bool activate, plat::MdiChild* activated, plat::MdiChild* deactivated) override {
    note((activate ? "activate " : "deactivate ") + text());
  }

 protected:
  void onDestroy() override { note("destroy " + text()); }
  bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override {
    if (id != 100 && id != 102) return false;
    note("child " + text() + " " + std::to_string(id));
    return true;
  }
};

class QuoteView : public plat::View {
 protected:
  bool onCommand(std::uint32_t id, std::uint32_t, plat::WindowId) override {
    if (id != 100) return false;
    note("quote view");
    return true;
  }
};

class ChartView : public plat::View {
 protected:
  bool onCommand(std::uint32_t id, std::uint32_t, plat::WindowId) override {
    if (id != 101) return false;
    note("chart view");
    return true;
  }
};

class TestMain : public plat::MdiFrame {
 protected:
  bool hasCommandHandler(std::uint32_t id) override { return id == 100 || id == 102 || id == 103; }
  bool onCommand(std::uint32_t id, std::uint32_t, plat::WindowId) override {
    if (id != 100 && id != 102 && id != 103) return false;
    note("main " + std::to_string(id));
    return true;
  }
};

class AppTarget : public plat::CmdTarget {
 protected:
  bool onCommand(std::uint32_t id, std::uint32_t, plat::WindowId) override {
    if (id != 104) return false;
    note("app");
    return true;
  }
};

// A page that fills itself with one colour.
class FilledView : public plat::View {
 protected:
  void onDraw(plat::Dc& dc) override { dc.fillSolidRect(clientRect(), colour()); }
  virtual plat::Color colour() const = 0;
};
class RedView : public FilledView {
  plat::Color colour() const override { return plat::rgb(255, 0, 0); }
};
class BlackView : public FilledView {
  plat::Color colour() const override { return plat::rgb(0, 0, 0); }
};

// A page that counts its paints, each view of the class in its own count.
std::map<const plat::View*, int> g_paints;
class CountedView : public FilledView {
 protected:
  void onDraw(plat::Dc& dc) override {
    ++g_paints[this];
    FilledView::onDraw(dc);
  }
  plat::Color colour() const override { return plat::rgb(0, 0, 255); }
};

plat::ClassRegistration<plat::MdiChild, LoggingChild> regChild("CTestChildFrame");
plat::ClassRegistration<plat::View, CountedView> regCounted("CTestCountedView");
plat::ClassRegistration<plat::View, RedView> regRed("CTestRedView");
plat::ClassRegistration<plat::View, BlackView> regBlack("CTestBlackView");
plat::ClassRegistration<plat::View, QuoteView> regQuote("CTestQuoteView");
plat::ClassRegistration<plat::View, ChartView> regChart("CTestChartView");

class MdiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    ASSERT_TRUE(main.createMain("main", plat::Rect{0, 0, 800, 600}));
    a = main.openChildFrame("CTestChildFrame", "CTestQuoteView", "A");
    b = main.openChildFrame("CTestChildFrame", "CTestChartView", "B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    g_log.clear();
  }
  void TearDown() override {
    main.destroy();
    frametest::settle();
    plat::FrameWindow::setAppTarget(nullptr);
  }
  plat::LParam command(std::uint32_t id) { return main.send(plat::WM_COMMAND, plat::makeWParam(id, 0), 0); }
  TestMain main;
  plat::MdiChild* a = nullptr;
  plat::MdiChild* b = nullptr;
};

}  // namespace

TEST_F(MdiTest, ChildFramesByClassNameHoldTheirViews) {
  EXPECT_NE(dynamic_cast<LoggingChild*>(a), nullptr);
  EXPECT_NE(dynamic_cast<QuoteView*>(a->activeView()), nullptr);
  EXPECT_NE(dynamic_cast<ChartView*>(b->activeView()), nullptr);
  EXPECT_EQ(a->activeView()->parentFrame(), a);
  EXPECT_EQ(a->clientWindow(), a->activeView());
  EXPECT_EQ(main.activeChild(), b);  // the last one opened is active
  // Unknown classes make nothing and leave the list alone.
  EXPECT_EQ(main.openChildFrame("CNoSuchFrame", "CTestQuoteView", "X"), nullptr);
  EXPECT_EQ(main.openChildFrame("CTestChildFrame", "CNoSuchView", "Y"), nullptr);
  frametest::settle();
  EXPECT_EQ(main.windowList().size(), 2u);
  EXPECT_TRUE(plat::ClassRegistry::contains<plat::View>("CTestChartView"));
  EXPECT_FALSE(plat::ClassRegistry::contains<plat::MdiChild>("CTestChartView"));
}

TEST_F(MdiTest, ActivateCycleAndCloseNotifyInOrder) {
  main.mdiActivate(a);
  EXPECT_EQ(g_log, (std::vector<std::string>{"deactivate B", "activate A"}));
  EXPECT_EQ(main.activeChild(), a);
  g_log.clear();
  main.mdiActivate(a);  // already active: nothing
  EXPECT_TRUE(g_log.empty());

  main.mdiNext();
  EXPECT_EQ(g_log, (std::vector<std::string>{"deactivate A", "activate B"}));
  g_log.clear();
  main.mdiNext();
  EXPECT_EQ(main.activeChild(), a);
  g_log.clear();
  main.mdiNext(true);
  EXPECT_EQ(main.activeChild(), b);
  g_log.clear();

  // Closing the active frame hands the activation on before it goes.
  b->close();
  EXPECT_EQ(g_log, (std::vector<std::string>{"deactivate B", "activate A", "destroy B"}));
  EXPECT_EQ(main.activeChild(), a);
  ASSERT_EQ(main.windowList().size(), 1u);
  g_log.clear();
  // A frame destroyed directly also leaves the client, which then has none active.
  a->destroy();
  EXPECT_EQ(g_log, (std::vector<std::string>{"destroy A"}));
  EXPECT_EQ(main.activeChild(), nullptr);
  EXPECT_TRUE(main.windowList().empty());
  frametest::settle();  // the client frees the frames it made
}

TEST_F(MdiTest, MaximiseCarriesOverToTheNextActiveChild) {
  const plat::Rect area = main.mdiClient()->clientRect();
  a->moveWindow(plat::Rect{10, 10, 210, 160});
  b->moveWindow(plat::Rect{30, 30, 230, 180});
  main.mdiMaximize(b);
  EXPECT_TRUE(b->isMaximized());
  EXPECT_EQ(b->rectInParent(), area);
  main.mdiActivate(a);
  EXPECT_TRUE(a->isMaximized());
  EXPECT_FALSE(b->isMaximized());
  EXPECT_EQ(b->rectInParent(), (plat::Rect{30, 30, 230, 180}));
  main.mdiRestore(a);
  EXPECT_FALSE(a->isMaximized());
  EXPECT_EQ(a->rectInParent(), (plat::Rect{10, 10, 210, 160}));
}

TEST_F(MdiTest, AFrameMadeMaximisedFollowsItsClientsSize) {
  // Made with the maximise style before the main window had its size (the start page does).
  LoggingChild zoomed;
  ASSERT_TRUE(zoomed.createChild(main, "Z", plat::Rect{}, plat::WS_CHILD | plat::WS_MAXIMIZE));
  EXPECT_TRUE(zoomed.isMaximized());
  main.moveWindow(plat::Rect{0, 0, 1000, 700});
  frametest::settle();
  EXPECT_EQ(zoomed.rectInParent(), main.mdiClient()->clientRect());
  EXPECT_GT(zoomed.rectInParent().width(), 800);
  main.mdiRestore(&zoomed);
  EXPECT_FALSE(zoomed.isMaximized());
  zoomed.destroy();
}

// A frame class that always opens maximised does so however it is made (the page templates
// make frames with the default style), and then follows its client as the main window shrinks.
TEST_F(MdiTest, AFrameClassesOwnStyleMakesItMaximisedThroughTheDefaultStyle) {
  class ZoomingChild : public LoggingChild {
   public:
    std::uint32_t creationStyle(std::uint32_t style) const override { return style | plat::WS_MAXIMIZE; }
  };
  ZoomingChild zoomed;
  ASSERT_TRUE(zoomed.createChild(main, "Z"));
  EXPECT_TRUE(zoomed.isMaximized());
  for (const plat::Rect size : {plat::Rect{0, 0, 1000, 700}, plat::Rect{0, 0, 900, 300}}) {
    main.moveWindow(size);
    frametest::settle();
    EXPECT_EQ(zoomed.rectInParent(), main.mdiClient()->clientRect());
  }
  EXPECT_LT(zoomed.rectInParent().height(), 300);
  zoomed.destroy();
}

TEST_F(MdiTest, CommandsReachTheActiveViewThenItsFrameThenTheMainFrameAndTheApp) {
  AppTarget app;
  plat::FrameWindow::setAppTarget(&app);
  main.mdiActivate(a);
  g_log.clear();
  struct Case {
    std::uint32_t id;
    std::string handler;
  };
  const Case cases[] = {
      {100, "quote view"},  // A's view handles it before A's frame and the main frame
      {102, "child A 102"}, // the child frame before the main frame
      {103, "main 103"},
      {104, "app"},
  };
  for (const Case& c : cases) {
    g_log.clear();
    EXPECT_EQ(command(c.id), 1) << c.id;
    EXPECT_EQ(g_log, std::vector<std::string>{c.handler}) << c.id;
  }
  g_log.clear();
  EXPECT_EQ(command(101), 0);  // B's chart view is not on the route while A is active
  EXPECT_TRUE(g_log.empty());
  main.mdiActivate(b);
  g_log.clear();
  EXPECT_EQ(command(101), 1);
  EXPECT_EQ(command(100), 1);  // B's frame now, its view does not know 100
  EXPECT_EQ(g_log, (std::vector<std::string>{"chart view", "child B 100"}));

  // Command state follows the same route: handled ids stay enabled, the rest are disabled.
  plat::CmdUi on(103), off(999);
  main.routeUpdate(on);
  main.routeUpdate(off);
  EXPECT_TRUE(on.enabled());
  EXPECT_FALSE(off.enabled());
}

TEST_F(MdiTest, WindowListMenuActivatesItsChild) {
  plat::Menu bar;
  plat::Menu window;
  window.appendMenu(plat::MF_STRING, 200, "Cascade");
  bar.appendPopup("&Window", window);
  main.setWindowMenuIndex(0);
  main.setMenu(bar);
  EXPECT_EQ(main.menu()->getSubMenu(0)->getMenuItemCount(), 1);  // the list is added when shown only
  main.mdiActivate(b);
  // The menu bar shows the popup with the children after its own items, the active one checked.
  auto* mw = qobject_cast<QMainWindow*>(main.widget());
  ASSERT_NE(mw, nullptr);
  QMenu* shown = mw->menuBar()->actions().at(0)->menu();
  ASSERT_NE(shown, nullptr);
  const auto items = shown->actions();
  ASSERT_EQ(items.size(), 4);
  EXPECT_TRUE(items[1]->isSeparator());
  EXPECT_EQ(items[2]->text().toStdString(), "&1 A");
  EXPECT_EQ(items[3]->text().toStdString(), "&2 B");
  EXPECT_TRUE(items[3]->isChecked());
  g_log.clear();
  EXPECT_EQ(command(plat::AFX_IDM_FIRST_MDICHILD), 1);
  EXPECT_EQ(main.activeChild(), a);
  EXPECT_EQ(command(plat::AFX_IDM_FIRST_MDICHILD + 5), 1);  // no such child: nothing changes
  EXPECT_EQ(main.activeChild(), a);
}

TEST_F(MdiTest, PlacementGivesAndTakesTheNormalRectangle) {
  a->moveWindow(plat::Rect{10, 20, 310, 220});
  plat::WindowPlacement p = a->windowPlacement();
  EXPECT_EQ(p.length, 44u);
  EXPECT_EQ(p.showCmd, std::uint32_t(plat::SW_SHOWNORMAL));
  EXPECT_EQ(p.normalRect, (plat::Rect{10, 20, 310, 220}));

  p.normalRect = plat::Rect{0, 5, 200, 105};
  EXPECT_TRUE(a->setWindowPlacement(p));
  EXPECT_EQ(a->rectInParent(), (plat::Rect{0, 5, 200, 105}));
  plat::WindowPlacement wrong = p;
  wrong.length = 40;
  wrong.normalRect = plat::Rect{50, 50, 60, 60};
  EXPECT_FALSE(a->setWindowPlacement(wrong));
  EXPECT_EQ(a->rectInParent(), (plat::Rect{0, 5, 200, 105}));

  // A maximised frame keeps its normal rectangle for the restore.
  main.mdiMaximize(a);
  EXPECT_EQ(a->windowPlacement().showCmd, std::uint32_t(plat::SW_SHOWMAXIMIZED));
  EXPECT_EQ(a->windowPlacement().normalRect, (plat::Rect{0, 5, 200, 105}));
  p.normalRect = plat::Rect{1, 2, 101, 102};
  EXPECT_TRUE(a->setWindowPlacement(p));
  main.mdiRestore(a);
  EXPECT_EQ(a->rectInParent(), (plat::Rect{1, 2, 101, 102}));
}

TEST_F(MdiTest, FocusGivenToTheMainFrameGoesOnToTheActiveChildsView) {
  main.show(plat::SW_SHOW);
  frametest::settle();
  // Each row: the child made active, then where the main frame's focus ends up.
  struct Case {
    plat::MdiChild* active;
    plat::View* view;
  } cases[] = {{a, a->activeView()}, {b, b->activeView()}, {a, a->activeView()}};
  for (const Case& c : cases) {
    main.mdiActivate(c.active);
    frametest::settle();
    main.setFocus();
    for (int i = 0; i < 50 && plat::Window::focus() != c.view->id(); ++i) frametest::settle();
    EXPECT_EQ(plat::Window::focus(), c.view->id()) << c.active->text();
  }
  // With no child frame left the frame keeps the focus itself.
  b->close();
  a->destroy();
  frametest::settle();
  ASSERT_EQ(main.activeChild(), nullptr);
  main.setFocus();
  frametest::settle();
  EXPECT_EQ(plat::Window::focus(), main.id());
}

// A child made active before it had a view is activated again once it has one: its view takes
// the keys from the frame it covers, but not from a window in sight over the program.
TEST_F(MdiTest, AChildActivatedAgainOnceItHasAViewTakesTheKeys) {
  main.show(plat::SW_SHOW);
  frametest::settle();
  plat::Window box;
  plat::CreateParams p;
  p.style = plat::WS_POPUP | plat::WS_VISIBLE;
  p.rect = plat::Rect{10, 10, 110, 60};
  ASSERT_TRUE(box.create(p));
  struct Case {
    const char* what;
    plat::Window* holder;  // has the keys when the child is activated again
    bool taken;
  } cases[] = {{"the covered frame's view", a->activeView(), true}, {"a box over the program", &box, false}};
  for (const Case& c : cases) {
    LoggingChild late;
    ASSERT_TRUE(late.createChild(main, "late"));
    main.mdiActivate(a);
    a->activeView()->setFocus();
    main.mdiActivate(&late);  // no view yet: the keys stay where they are
    c.holder->setFocus();
    frametest::settle();
    QuoteView view;
    ASSERT_TRUE(view.createView(late, plat::Rect{0, 0, 100, 100}, plat::AFX_IDW_PANE_FIRST, nullptr));
    late.setActiveView(&view, false);
    main.mdiActivate(&late);
    frametest::settle();
    EXPECT_EQ(plat::Window::focus(), c.taken ? view.id() : c.holder->id()) << c.what;
    late.setActiveView(nullptr, false);
    view.destroy();
    late.destroy();
    frametest::settle();
  }
  box.destroy();
}

// The strip between a child frame's page and a bar docked beside it belongs to that frame: the
// page of the frame below never shows through it (at any size of the main window).
TEST(MdiPaintTest, TheFrameBelowNeverShowsBetweenAPageAndItsDockedBar) {
  TestMain main;
  ASSERT_TRUE(main.createMain("main", plat::Rect{0, 0, 800, 600}));
  plat::MdiChild* below = main.openChildFrame("CTestChildFrame", "CTestRedView", "below");
  plat::MdiChild* above = main.openChildFrame("CTestChildFrame", "CTestBlackView", "above");
  ASSERT_NE(below, nullptr);
  ASSERT_NE(above, nullptr);
  plat::DialogBar bar;
  ASSERT_TRUE(bar.createBar(*above, 30883, 0x4100, 0x1000, plat::Size{200, 200}));
  main.show(plat::SW_SHOW);
  for (const plat::Size size : {plat::Size{800, 600}, plat::Size{1024, 768}, plat::Size{640, 480}}) {
    main.moveWindow(plat::Rect{0, 0, size.cx, size.cy});
    below->maximize();
    above->maximize();
    frametest::settle();
    QWidget* top = main.widget();
    QWidget* page = above->activeView()->widget();
    const QPoint from = page->mapTo(top, QPoint(page->width(), page->height() / 2));
    const QPoint to = bar.widget()->mapTo(top, QPoint(0, page->height() / 2));
    ASSERT_GT(to.x(), from.x()) << size.cx << ": no strip to look at";
    const QImage shot = top->grab().toImage();
    int below = 0;
    for (int x = from.x(); x < to.x(); ++x) below += shot.pixelColor(x, from.y()) == QColor(255, 0, 0) ? 1 : 0;
    EXPECT_EQ(below, 0) << size.cx << ": pixels of the frame below in the strip " << from.x() << ".." << to.x();
  }
  main.destroy();
  frametest::settle();
}

// Going from one maximised page to another paints the page that comes up once and none of the
// pages under it, however often the pages take turns; the one left below paints whole again
// when it comes back.
TEST(MdiPaintTest, ASwitchBetweenMaximisedPagesPaintsOnlyThePageThatComesUp) {
  g_paints.clear();
  TestMain main;
  ASSERT_TRUE(main.createMain("main", plat::Rect{0, 0, 800, 600}));
  plat::MdiChild* pages[3] = {};
  for (plat::MdiChild*& page : pages) {
    page = main.openChildFrame("CTestChildFrame", "CTestCountedView", "page");
    ASSERT_NE(page, nullptr);
    page->maximize();
  }
  main.show(plat::SW_SHOW);
  plat::View* views[3] = {pages[0]->activeView(), pages[1]->activeView(), pages[2]->activeView()};
  ASSERT_TRUE(frametest::waitUntil([&] { return g_paints[views[2]] > 0; })) << "the top page never painted";
  frametest::settle();
  EXPECT_EQ(g_paints[views[0]], 0) << "a page under the top one painted as the main window showed";
  EXPECT_EQ(g_paints[views[1]], 0) << "a page under the top one painted as the main window showed";
  // From the top page to the one made first and back, then to the middle one.
  for (const int up : {0, 2, 1, 0}) {
    frametest::settle();
    g_paints.clear();
    main.mdiActivate(pages[up]);
    ASSERT_TRUE(pages[up]->isMaximized());
    ASSERT_TRUE(frametest::waitUntil([&] { return g_paints[views[up]] > 0; })) << "page " << up << " never painted";
    frametest::settle();
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(g_paints[views[i]], i == up ? 1 : 0) << "page " << i << " on the switch to page " << up;
  }
  main.destroy();
  frametest::settle();
}
