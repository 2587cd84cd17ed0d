// The UI thread's list of frame windows: frames whose window exists, in the order they were made.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "FrameTestUtil.h"
#include "platform/frame/FrameWindow.h"
#include "platform/frame/MdiChild.h"
#include "platform/frame/MdiFrame.h"

namespace framewindowlisttest_local {

bool listed(plat::FrameWindow* f) {
  const auto all = plat::FrameWindow::frameWindows();
  return std::find(all.begin(), all.end(), f) != all.end();
}

}  // namespace framewindowlisttest_local
using namespace framewindowlisttest_local;

TEST(FrameWindowList, HoldsTheFramesWithWindowsInOrder) {
  plat::MdiFrame main;
  EXPECT_FALSE(listed(&main));  // no window yet
  ASSERT_TRUE(main.createMain("main", plat::Rect{0, 0, 400, 300}));
  auto a = std::make_unique<plat::MdiChild>();
  auto b = std::make_unique<plat::MdiChild>();
  ASSERT_TRUE(a->createChild(main, "A"));
  ASSERT_TRUE(b->createChild(main, "B"));
  const auto all = plat::FrameWindow::frameWindows();
  const auto pa = std::find(all.begin(), all.end(), a.get());
  const auto pb = std::find(all.begin(), all.end(), b.get());
  ASSERT_NE(pa, all.end());
  ASSERT_NE(pb, all.end());
  EXPECT_LT(pa, pb);
  EXPECT_TRUE(listed(&main));
  a->destroy();
  EXPECT_FALSE(listed(a.get()));
  plat::FrameWindow* gone = b.get();
  b.reset();
  EXPECT_FALSE(listed(gone));
  main.destroy();
  frametest::settle();
  EXPECT_FALSE(listed(&main));
}
