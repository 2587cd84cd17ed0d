// The background colour option of pop-up menus.
#include <gtest/gtest.h>

#include "ControlsTestUtil.h"
#include "platform/controls/Menu.h"

#include <QImage>
#include <QMenu>

using namespace plat;

namespace menupopupbackground_local {

Menu twoItems() {
  Menu m;
  m.appendMenu(MF_STRING, 1, "甲");
  m.appendMenu(MF_STRING, 2, "乙");
  return m;
}

}  // namespace menupopupbackground_local
using namespace menupopupbackground_local;

TEST(MenuPopupBackground, NoColourUntilSetAndCopiesKeepIt) {
  Menu m = twoItems();
  EXPECT_EQ(m.popupBackground(), kNoColor);
  m.setPopupBackground(0x404040);
  const Menu copy(m);
  EXPECT_EQ(copy.popupBackground(), 0x404040u);
  Menu assigned;
  assigned = m;
  EXPECT_EQ(assigned.popupBackground(), 0x404040u);
  Menu moved(std::move(assigned));
  EXPECT_EQ(moved.popupBackground(), 0x404040u);
}

TEST(MenuPopupBackground, TheTrackedMenuCarriesTheColour) {
  Menu m = twoItems();
  m.setPopupBackground(rgb(0x40, 0x40, 0x40));
  Color seen = 0;
  setMenuTrackHook([&](const Menu& shown) {
    seen = shown.popupBackground();
    return 2u;
  });
  EXPECT_EQ(m.trackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, 10, 10, nullptr), 2u);
  setMenuTrackHook(nullptr);
  EXPECT_EQ(seen, rgb(0x40, 0x40, 0x40));
}

TEST(MenuPopupBackground, TheQtPopupPaintsIt) {
  Menu m = twoItems();
  m.setPopupBackground(rgb(0x40, 0x40, 0x40));
  QMenu plain;
  m.fillQMenu(&plain, nullptr, nullptr, nullptr);
  QMenu styled;
  m.fillQMenu(&styled, nullptr, nullptr, nullptr);
  m.stylePopup(&styled);
  styled.resize(styled.sizeHint());
  plain.resize(plain.sizeHint());
  const QImage shot = styled.grab().toImage();
  const QImage other = plain.grab().toImage();
  ASSERT_FALSE(shot.isNull());
  // Right of the texts, half way down: background only.
  const QPoint probe(shot.width() - 4, shot.height() / 2);
  EXPECT_EQ(QColor(shot.pixel(probe)), QColor(0x40, 0x40, 0x40));
  EXPECT_NE(QColor(other.pixel(probe)), QColor(0x40, 0x40, 0x40));
  // Without a colour the Qt menu is left alone.
  Menu none = twoItems();
  QMenu untouched;
  none.stylePopup(&untouched);
  EXPECT_TRUE(untouched.styleSheet().isEmpty());
}
