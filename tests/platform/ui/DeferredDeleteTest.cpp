// Taking a window down from inside its own handler: it leaves the screen and its id at once and
// is destroyed and freed once the handler has returned to the loop.
#include <gtest/gtest.h>

#include "platform/ui/App.h"
#include "platform/ui/DeferredDelete.h"
#include "platform/ui/Window.h"
#include "UiTestUtil.h"

#include <memory>

namespace deferreddeletetest_local {

using namespace plat;

constexpr MsgId kSelfDelete = WM_USER + 7;

// Counts its destruction; a message makes it hand itself to deleteLater from its handler and
// then read its own members, which must still be there.
class SelfDeleting : public Window {
 public:
  SelfDeleting(int* destroyed, int* freed) : destroyed_(destroyed), freed_(freed) {}
  ~SelfDeleting() override {
    destroy();
    ++*freed_;
  }
  std::unique_ptr<Window>* owner = nullptr;
  int afterHandOver = -1;

 protected:
  void onDestroy() override { ++*destroyed_; }
  LParam onMessage(MsgId msg, WParam w, LParam l) override {
    if (msg != kSelfDelete) return Window::onMessage(msg, w, l);
    deleteLater(std::move(*owner));
    afterHandOver = *destroyed_;  // the object is still whole here
    return exists() ? 1 : 0;
  }

 private:
  int* destroyed_;
  int* freed_;
};

class DeferredDeleteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateParams p;
    p.style = WS_POPUP | WS_VISIBLE;
    p.rect = {0, 0, 200, 100};
    ASSERT_TRUE(top.create(p));
  }
  Window top;
};

TEST_F(DeferredDeleteTest, AWindowDeletedFromItsOwnHandlerLivesUntilTheLoopRuns) {
  int destroyed = 0, freed = 0;
  std::unique_ptr<Window> holder = std::make_unique<SelfDeleting>(&destroyed, &freed);
  auto* w = static_cast<SelfDeleting*>(holder.get());
  w->owner = &holder;
  ASSERT_TRUE(w->createChild(top, Rect{0, 0, 50, 50}, 0xE900));
  const WindowId id = w->id();
  EXPECT_EQ(w->send(kSelfDelete), 1);  // still a window when its handler returned
  EXPECT_EQ(holder, nullptr);
  EXPECT_EQ(w->afterHandOver, 0);
  EXPECT_TRUE(isWindow(id));
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(top.childById(0xE900), nullptr);  // its place is free for a successor
  EXPECT_TRUE(isDeletePending(*w));
  EXPECT_EQ(freed, 0);
  ASSERT_TRUE(uitest::waitFor([&] { return freed == 1; }));
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(isWindow(id));
}

TEST_F(DeferredDeleteTest, DestroyLaterLeavesTheObjectToItsOwner) {
  Window a, b;
  ASSERT_TRUE(a.createChild(top, Rect{0, 0, 10, 10}, 5));
  ASSERT_TRUE(b.createChild(top, Rect{0, 0, 10, 10}, 6));
  destroyLater(a);
  destroyLater(a);  // once only
  destroyLater(b);
  b.destroy();  // gone before the loop: left alone
  EXPECT_TRUE(a.exists());
  EXPECT_EQ(flushDeferredDeletes(), 2);
  EXPECT_FALSE(a.exists());
  EXPECT_FALSE(isDeletePending(a));
  EXPECT_EQ(flushDeferredDeletes(), 0);
}

TEST_F(DeferredDeleteTest, AParentAndItsChildBothHandedOverGoInOneTurn) {
  int destroyed = 0, freed = 0;
  auto parent = std::make_unique<Window>();
  ASSERT_TRUE(parent->createChild(top, Rect{0, 0, 50, 50}, 1));
  std::unique_ptr<Window> child = std::make_unique<SelfDeleting>(&destroyed, &freed);
  ASSERT_TRUE(child->createChild(*parent, Rect{0, 0, 5, 5}, 2));
  deleteLater(std::move(child));
  deleteLater(std::move(parent));
  deleteLater(nullptr);
  EXPECT_EQ(flushDeferredDeletes(), 2);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(freed, 1);
  EXPECT_TRUE(top.children().empty());
}

}  // namespace deferreddeletetest_local
