// Tasks queued for the UI thread run once its loop turns, in the order they were queued, also
// when queued from another thread; a throwing task doesn't stop the others.
#include <gtest/gtest.h>

#include "platform/ui/App.h"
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

}  // namespace posttasktest_local
