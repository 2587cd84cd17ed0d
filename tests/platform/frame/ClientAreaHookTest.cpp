// A strip beside the MDI client: the frame's client-area hook cuts its room off the space inside
// the bars, the client takes the rest, and the strip's own window sits in the room, clickable.
#include <gtest/gtest.h>

#include "FrameTestUtil.h"
#include "platform/frame/MdiChild.h"
#include "platform/frame/MdiClient.h"
#include "platform/frame/MdiFrame.h"
#include "platform/ui/TestSupport.h"

namespace clientareahooktest_local {

class Strip : public plat::Window {
 public:
  int clicks = 0;

 protected:
  void onLButtonDown(std::uint32_t, plat::Point) override { ++clicks; }
};

struct Edge {
  const char* name;
  int top, bottom, left, right;  // what the hook cuts off each side
};

TEST(ClientAreaHook, TheClientTakesWhatTheHookLeavesOnEverySide) {
  const Edge edges[] = {{"top", 34, 0, 0, 0}, {"bottom", 0, 34, 0, 0}, {"left", 0, 0, 24, 0},
                        {"right", 0, 0, 0, 24}, {"none", 0, 0, 0, 0}};
  for (const Edge& e : edges) {
    plat::MdiFrame main;
    ASSERT_TRUE(main.createMain("main", plat::Rect{0, 0, 600, 400}));
    frametest::settle();
    const plat::Rect full = main.clientWindowRect();
    ASSERT_GT(full.width(), 100) << e.name;
    plat::Rect seen;
    main.setClientAreaHook([&](plat::Rect& area) {
      seen = area;
      area.top += e.top;
      area.bottom -= e.bottom;
      area.left += e.left;
      area.right -= e.right;
    });
    frametest::settle();
    EXPECT_EQ(seen, full) << e.name;  // the hook is given the client's whole space
    EXPECT_EQ(main.clientWindowRect(),
              (plat::Rect{full.left + e.left, full.top + e.top, full.right - e.right, full.bottom - e.bottom}))
        << e.name;
    // The client's own size follows, so its children lay out in what it has.
    EXPECT_EQ(main.mdiClient()->clientRect().height(), full.height() - e.top - e.bottom) << e.name;
    main.setClientAreaHook(nullptr);
    frametest::settle();
    EXPECT_EQ(main.clientWindowRect(), full) << e.name;
    main.destroy();
  }
}

TEST(ClientAreaHook, TheRoomFollowsTheFramesSizeAndTheStripInItTakesClicks) {
  plat::MdiFrame main;
  ASSERT_TRUE(main.createMain("main", plat::Rect{0, 0, 600, 400}));
  Strip strip;
  ASSERT_TRUE(strip.createChild(main, plat::Rect{}, 5, plat::WS_CHILD | plat::WS_VISIBLE));
  main.setClientAreaHook([&](plat::Rect& area) {
    strip.moveWindow(plat::Rect{area.left, area.top, area.right, area.top + 30}, true);
    area.top += 30;
  });
  plat::MdiChild* child = main.createChildFrame("", "A");
  ASSERT_NE(child, nullptr);
  main.mdiMaximize(child);
  main.moveWindow(plat::Rect{0, 0, 800, 500}, true);
  frametest::settle();
  const plat::Rect client = main.clientWindowRect();
  EXPECT_EQ(strip.windowRect().bottom, main.mdiClient()->windowRect().top);
  EXPECT_EQ(strip.windowRect().width(), client.width());
  EXPECT_GT(client.width(), 700);  // the new width, not the first one
  // A maximised child fills the client, not the strip's room.
  EXPECT_EQ(child->windowRect().top, main.mdiClient()->windowRect().top);
  // The strip lies above the client's holder: a press in it reaches the strip.
  const plat::Rect onScreen = strip.windowRect();
  EXPECT_EQ(plat::windowFromPoint(plat::Point{onScreen.left + 10, onScreen.top + 10}), strip.id());
  const plat::Point at = main.screenToClient(plat::Point{onScreen.left + 10, onScreen.top + 10});
  ASSERT_TRUE(plat::test::injectMouse(main, plat::WM_LBUTTONDOWN, at));
  EXPECT_EQ(strip.clicks, 1);
  main.setClientAreaHook(nullptr);
  strip.destroy();
  main.destroy();
}

}  // namespace clientareahooktest_local
