// Collected window moves: applied together at the end, the last move of a window counts, and a
// window gone meanwhile is skipped.
#include <gtest/gtest.h>

#include "platform/ui/DeferWindowPos.h"
#include "platform/ui/Window.h"

namespace deferwindowpostest_local {

using namespace plat;

class DeferWindowPosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateParams p;
    p.style = WS_POPUP | WS_VISIBLE;
    p.rect = {0, 0, 300, 200};
    ASSERT_TRUE(top.create(p));
    for (Window* w : {&a, &b}) {
      CreateParams c;
      c.style = WS_CHILD | WS_VISIBLE;
      c.parent = &top;
      c.rect = {0, 0, 10, 10};
      ASSERT_TRUE(w->create(c));
    }
  }
  void TearDown() override { top.destroy(); }
  Rect Placed(Window& w) { return Rect{0, 0, w.clientRect().width(), w.clientRect().height()}; }
  Window top, a, b;
};

TEST_F(DeferWindowPosTest, MovesWaitForTheEndAndTheLastOneCounts) {
  DeferredWindowPos batch = beginDeferWindowPos(3);
  EXPECT_TRUE(deferWindowPos(batch, a, Rect{0, 0, 100, 50}));
  EXPECT_TRUE(deferWindowPos(batch, b, Rect{100, 0, 300, 50}));
  EXPECT_TRUE(deferWindowPos(batch, a, Rect{0, 0, 90, 40}));
  EXPECT_EQ(batch.moves().size(), 2u);
  EXPECT_EQ(a.clientRect().width(), 10);  // nothing moved yet
  EXPECT_EQ(endDeferWindowPos(batch), 2);
  EXPECT_EQ(a.clientRect().width(), 90);
  EXPECT_EQ(a.clientRect().height(), 40);
  EXPECT_EQ(b.clientRect().width(), 200);
  EXPECT_TRUE(batch.moves().empty());
}

TEST_F(DeferWindowPosTest, GoneAndMissingWindowsAreSkipped) {
  Window never;
  DeferredWindowPos batch = beginDeferWindowPos(-1);
  EXPECT_FALSE(deferWindowPos(batch, never, Rect{0, 0, 5, 5}));
  EXPECT_TRUE(deferWindowPos(batch, a, Rect{0, 0, 20, 20}));
  EXPECT_TRUE(deferWindowPos(batch, b, Rect{0, 0, 30, 30}));
  a.destroy();
  EXPECT_EQ(endDeferWindowPos(batch), 1);
  EXPECT_EQ(b.clientRect().width(), 30);
}

}  // namespace deferwindowpostest_local
