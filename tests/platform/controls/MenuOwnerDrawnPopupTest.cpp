// Owner-drawn entries that open sub-menus: drawn by the menu's handlers with their item data
// and opening their sub-menu as the pointer comes.
#include <gtest/gtest.h>

#include "ControlsTestUtil.h"
#include "platform/controls/Menu.h"
#include "platform/paint/Dc.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QWidgetAction>

namespace MenuOwnerDrawnPopupTest_local {

using namespace plat;

TEST(MenuOwnerDrawnPopup, TheEntryIsDrawnByTheHandlersAndCarriesItsSubMenu) {
  Menu sub;
  sub.appendMenu(MF_STRING, 7, "seven");
  Menu m;
  m.appendMenu(MF_STRING, 1, "one");
  m.appendPopup("more", sub);
  ASSERT_TRUE(m.modifyMenu(1, MF_BYPOSITION | MF_OWNERDRAW, 0, "more"));
  ASSERT_TRUE(m.setMenuItemData(1, MF_BYPOSITION, 0x55));
  ASSERT_NE(m.getSubMenu(1), nullptr);
  std::vector<std::uintptr_t> drawn;
  std::vector<const Menu*> subMenus;
  m.setOwnerDraw([](MeasureItemStruct& mis) { mis.itemWidth = 60, mis.itemHeight = 18; },
                 [&](DrawItemStruct& dis) {
                   drawn.push_back(dis.itemData);
                   subMenus.push_back(dis.subMenu);
                   dis.dc->fillSolidRect(dis.rcItem, rgb(0, 200, 0));
                 });
  QMenu q;
  m.fillQMenu(&q, nullptr, nullptr, nullptr);
  ASSERT_EQ(q.actions().size(), 2);
  auto* wa = qobject_cast<QWidgetAction*>(q.actions()[1]);
  ASSERT_NE(wa, nullptr);
  ASSERT_NE(wa->menu(), nullptr);
  QWidget* item = wa->defaultWidget();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->size(), QSize(60, 18));
  const QImage img = item->grab().toImage();
  EXPECT_EQ(img.pixelColor(5, 5), QColor(0, 200, 0));
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back(), 0x55u);
  // The handler learns which sub-menu the entry opens (its command id is 0), and the arrow of
  // a sub-menu entry is drawn after the handler, at the right end, vertically centred.
  EXPECT_EQ(subMenus.back(), m.getSubMenu(1));
  EXPECT_NE(img.pixelColor(50, 9), QColor(0, 200, 0)) << "the sub-menu arrow";
  EXPECT_EQ(img.pixelColor(50, 2), QColor(0, 200, 0)) << "above the arrow";
}

TEST(MenuOwnerDrawnPopup, APlainOwnerDrawnEntryHasNoArrowAndNoSubMenu) {
  Menu m;
  m.appendMenu(MF_OWNERDRAW, 3, "three");
  std::vector<const Menu*> subMenus;
  m.setOwnerDraw([](MeasureItemStruct& mis) { mis.itemWidth = 60, mis.itemHeight = 18; },
                 [&](DrawItemStruct& dis) {
                   subMenus.push_back(dis.subMenu);
                   dis.dc->fillSolidRect(dis.rcItem, rgb(0, 200, 0));
                 });
  QMenu q;
  m.fillQMenu(&q, nullptr, nullptr, nullptr);
  ASSERT_EQ(q.actions().size(), 1);
  auto* wa = qobject_cast<QWidgetAction*>(q.actions()[0]);
  ASSERT_NE(wa, nullptr);
  const QImage img = wa->defaultWidget()->grab().toImage();
  for (int x = 40; x < 60; ++x)
    EXPECT_EQ(img.pixelColor(x, 9), QColor(0, 200, 0)) << x;
  ASSERT_FALSE(subMenus.empty());
  EXPECT_EQ(subMenus.back(), nullptr);
}

}  // namespace MenuOwnerDrawnPopupTest_local
