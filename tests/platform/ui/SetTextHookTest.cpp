// A window can decline a text change that arrives as WM_SETTEXT while setText still works.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Window.h"
#include "UiTestUtil.h"

namespace settexthooktest_local {

using namespace plat;

class FixedCaption : public Window {
 public:
  ~FixedCaption() override { destroy(); }
  std::string asked;
  bool onSetText(const std::string& text) override {
    asked = text;
    return false;
  }
};

CreateParams popupParams() {
  CreateParams p;
  p.style = WS_POPUP;
  p.rect = Rect{0, 0, 40, 40};
  p.text = "caption";
  return p;
}

}  // namespace settexthooktest_local
using namespace settexthooktest_local;

TEST(SetTextHook, DeclinedMessageLeavesTheTextButSetTextStillWorks) {
  FixedCaption w;
  ASSERT_TRUE(w.create(popupParams()));
  const char other[] = "other";
  EXPECT_EQ(w.send(WM_SETTEXT, 0, LParam(other)), 0);
  EXPECT_EQ(w.asked, "other");
  EXPECT_EQ(w.text(), "caption");
  w.setText("own");
  EXPECT_EQ(w.text(), "own");
}

TEST(SetTextHook, ByDefaultTheMessageChangesTheText) {
  Window w;
  ASSERT_TRUE(w.create(popupParams()));
  const char other[] = "other";
  EXPECT_EQ(w.send(WM_SETTEXT, 0, LParam(other)), 1);
  EXPECT_EQ(w.text(), "other");
  w.destroy();
}
