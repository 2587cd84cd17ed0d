// The hot-key control: the combination set, pressed and read back, its text, its message pair
// and its place in dialog templates.
#include <gtest/gtest.h>

#include "ControlsTestUtil.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/HotKeyCtrl.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TestSupport.h"

using namespace plat;

namespace {

class HotKeyCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(host.make(300, 100)); }
  void TearDown() override {
    test::resetInjectedState();
    host.destroy();
  }
  ctltest::Host host;
};

TEST_F(HotKeyCtrlTest, APressedCombinationIsKeptShownAndReadThroughItsMessages) {
  HotKeyCtrl ctrl;
  ASSERT_TRUE(ctrl.create(WS_VISIBLE, Rect{10, 10, 200, 34}, host, 26228));
  EXPECT_EQ(ctrl.text(), "无");
  ctrl.setFocus();

  ASSERT_TRUE(test::injectKey(ctrl, WM_KEYDOWN, VK_F11, MK_CONTROL));
  std::uint32_t vk = 0, mods = 0;
  ctrl.getHotKey(&vk, &mods);
  EXPECT_EQ(vk, VK_F11);
  EXPECT_EQ(mods, HOTKEYF_CONTROL);
  EXPECT_EQ(ctrl.text(), "Ctrl + F11");
  EXPECT_EQ(host.countCommand(26228, EN_CHANGE), 1);
  EXPECT_EQ(ctrl.send(HKM_GETHOTKEY), LParam((HOTKEYF_CONTROL << 8) | VK_F11));
  test::injectKey(ctrl, WM_KEYUP, VK_F11, MK_CONTROL);

  ctrl.send(HKM_SETHOTKEY, WParam(((HOTKEYF_SHIFT | HOTKEYF_ALT) << 8) | 'Q'));
  EXPECT_EQ(ctrl.text(), "Shift + Alt + Q");
  ASSERT_TRUE(test::injectKey(ctrl, WM_KEYDOWN, VK_BACK));
  EXPECT_EQ(ctrl.send(HKM_GETHOTKEY), 0);
}

TEST_F(HotKeyCtrlTest, ADialogTemplateMakesOne) {
  DialogTemplate t;
  t.id = 1;
  t.rect = {0, 0, 120, 40};
  t.add(DlgItemKind::HotKey, 26228, {}, {5, 5, 100, 12});
  Dialog dialog(t);
  ASSERT_TRUE(dialog.createModeless(&host));
  auto* ctrl = dynamic_cast<HotKeyCtrl*>(dialog.childById(26228));
  ASSERT_NE(ctrl, nullptr);
  ctrl->setHotKey(VK_F11, HOTKEYF_CONTROL);
  EXPECT_EQ(ctrl->text(), "Ctrl + F11");
  dialog.destroy();
}

}  // namespace
