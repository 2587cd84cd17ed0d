// Tasks queued for the UI thread run once its loop turns, in the order they were queued, also
// when queued from another thread; a throwing task doesn't stop the others. Idle tasks wait
// until nothing else does.
#include <gtest/gtest.h>

#include "platform/paint/Dc.h"
#include "platform/ui/App.h"
#include "platform/ui/Window.h"
#include "UiTestUtil.h"

#include <stdexcept>
#include <thread>
#include <vector>

namespace posttasktest_local {

TEST(PostTaskTest, TasksRunWhenTheLoopTurnsInTheirOrder) {
  std::vector<int> ran;
  ASSERT_TRUE(plat::App::postTask([&] { ran.push_back(1); }));
  ASSERT_TRUE(plat::App::postTask([] { throw std::runtime_error("task"); }));
  ASSERT_TRUE(plat::App::postTask([&] { ran.push_back(2); }));
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(uitest::waitFor([&] { return ran.size() == 2; }));
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_FALSE(plat::App::postTask(nullptr));
}

TEST(PostTaskTest, ATaskFromAWorkerRunsOnTheUiThread) {
  bool onUi = false;
  bool ran = false;
  std::thread worker([&] {
    plat::App::postTask([&] {
      onUi = plat::App::isUiThread();
      ran = true;
    });
  });
  worker.join();
  EXPECT_TRUE(uitest::waitFor([&] { return ran; }));
  EXPECT_TRUE(onUi);
}

// A task queued behind the paints waits for the tasks queued after it; one it queues in turn
// waits behind the tasks it queues.
TEST(PostTaskTest, ATaskBehindThePaintsRunsOnceWhatWaitsHasBeenHandled) {
  std::vector<int> ran;
  ASSERT_TRUE(plat::App::postTaskAfterPaints([&] {
    ran.push_back(3);
    plat::App::postTaskAfterPaints([&] { ran.push_back(5); });
    plat::App::postTask([&] { ran.push_back(4); });
  }));
  ASSERT_TRUE(plat::App::postTask([&] { ran.push_back(1); }));
  ASSERT_TRUE(plat::App::postTask([&] { ran.push_back(2); }));
  ASSERT_TRUE(plat::App::postTaskAfterPaints([] { throw std::runtime_error("late task"); }));
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(uitest::waitFor([&] { return ran.size() == 5; }));
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_FALSE(plat::App::postTaskAfterPaints(nullptr));
  bool fromWorker = true;
  std::thread worker([&] { fromWorker = plat::App::postTaskAfterPaints([] {}); });
  worker.join();
  EXPECT_FALSE(fromWorker) << "the UI thread's own work only";
}

class CountedPaints : public plat::Window {
 public:
  int paints = 0;

 protected:
  void onPaint(plat::Dc& dc) override {
    ++paints;
    dc.fillSolidRect(plat::Rect{0, 0, 10, 10}, plat::rgb(255, 0, 0));
  }
};

TEST(PostTaskTest, ATaskBehindThePaintsSeesTheWindowPaintedThatAskedBeforeIt) {
  CountedPaints w;
  plat::CreateParams p;
  p.style = plat::WS_POPUP | plat::WS_VISIBLE;
  p.rect = {0, 0, 40, 40};
  ASSERT_TRUE(w.create(p));
  ASSERT_TRUE(uitest::waitFor([&] { return w.paints > 0; }));
  plat::App::processEvents(10);
  const int before = w.paints;
  w.invalidateRect({0, 0, 10, 10}, false);
  int seenByTask = -1;
  int seenBehindPaints = -1;
  ASSERT_TRUE(plat::App::postTaskAfterPaints([&] { seenBehindPaints = w.paints; }));
  ASSERT_TRUE(plat::App::postTask([&] { seenByTask = w.paints; }));
  EXPECT_TRUE(uitest::waitFor([&] { return seenBehindPaints >= 0 && seenByTask >= 0; }));
  EXPECT_EQ(seenByTask, before) << "a task queued after it runs first, before the paint";
  EXPECT_EQ(seenBehindPaints, before + 1);
}

}  // namespace posttasktest_local
