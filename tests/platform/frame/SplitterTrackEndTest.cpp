// The splitter's hooks for its users: the end of an accepted bar move, and a grid size the
// caller sets.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/frame/MdiChild.h"
#include "platform/frame/MdiFrame.h"
#include "platform/frame/SplitterWindow.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/Window.h"
#include "FrameTestUtil.h"

namespace splittertrackendtest_local {

// Takes the end of a bar move itself and records it.
class EndHooked : public plat::SplitterWindow {
 public:
  std::vector<std::pair<bool, int>> ends;
  using plat::SplitterWindow::setGridSize;

 protected:
  void onTrackEnd(bool rowBar, int bar, int at) override { ends.push_back({rowBar, at}); }
};

class SplitterTrackEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(main.createMain("main", plat::Rect{0, 0, 800, 600}));
    child = main.createChildFrame("", "split");
    ASSERT_NE(child, nullptr);
  }
  void TearDown() override {
    main.destroy();
    frametest::settle();
  }
  plat::MdiFrame main;
  plat::MdiChild* child = nullptr;
};

TEST_F(SplitterTrackEndTest, AnAcceptedMoveEndsInTheHookAndNothingElseSizes) {
  auto* split = child->adopt(std::make_unique<EndHooked>());
  ASSERT_TRUE(split->createStatic(*child, 1, 2));
  split->setColumnInfo(0, 200, 0);
  split->moveWindow(plat::Rect{0, 0, 600, 400});
  split->recalcLayout();
  ASSERT_TRUE(split->startKeyboardTracking(false, 0));
  plat::test::injectKeyStroke(*split, plat::VK_RIGHT);
  plat::test::injectKeyStroke(*split, plat::VK_RETURN);
  ASSERT_EQ(split->ends.size(), 1u);
  EXPECT_FALSE(split->ends[0].first);
  EXPECT_EQ(split->ends[0].second, 200 + plat::SplitterWindow::kKeyboardStep);
  EXPECT_EQ(split->idealColumnSize(0), 200);  // the hook did not size it
}

TEST_F(SplitterTrackEndTest, TheCallerSetsTheGridSizeKeepingTheLinesLeft) {
  auto* split = child->adopt(std::make_unique<EndHooked>());
  ASSERT_TRUE(split->createStatic(*child, 2, 3));
  split->setColumnInfo(0, 120, 30);
  split->setGridSize(2, 2);
  EXPECT_EQ(split->columnCount(), 2);
  EXPECT_EQ(split->idealColumnSize(0), 120);
  EXPECT_EQ(split->pane(0, 2), nullptr);
  split->setGridSize(2, 40);  // at most 16
  EXPECT_EQ(split->columnCount(), plat::SplitterWindow::kMaxPanes);
}

}  // namespace splittertrackendtest_local
