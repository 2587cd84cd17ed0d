// Owner-drawn pop-ups: the records carry their menu, a typed character reaches the owner as
// WM_MENUCHAR and its answer is acted on, menu objects can be tested for life, and a pop-up
// tracked without notifications keeps its items' state.
#include <gtest/gtest.h>

#include "ControlsTestUtil.h"
#include "platform/controls/CmdTarget.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Menu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include <memory>
#include <vector>

namespace menuchar_test {

using namespace plat;

constexpr std::uint32_t kFirst = 40001;
constexpr std::uint32_t kSecond = 40002;

// Measures and draws owner-drawn items and answers WM_MENUCHAR with a fixed answer.
class Owner : public Window, public CmdTarget {
 public:
  LParam answer = 0;
  std::vector<WParam> menuChars;
  std::vector<Menu*> charMenus, measuredMenus, drawnMenus, initMenus;

 protected:
  LParam onMessage(MsgId msg, WParam w, LParam l) override {
    switch (msg) {
      case WM_MENUCHAR:
        menuChars.push_back(w);
        charMenus.push_back(reinterpret_cast<Menu*>(l));
        return answer;
      case WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<MeasureItemStruct*>(l);
        measuredMenus.push_back(mis->menu);
        mis->itemWidth = 100;
        mis->itemHeight = 20;
        return 1;
      }
      case WM_DRAWITEM:
        drawnMenus.push_back(reinterpret_cast<DrawItemStruct*>(l)->menu);
        return 1;
      case WM_INITMENUPOPUP:
        initMenus.push_back(reinterpret_cast<Menu*>(w));
        return 0;
      default:
        return 0;
    }
  }
};

class MenuCharTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setMenuTrackHook(nullptr);
    ASSERT_TRUE(owner.createPopup(0, Rect{100, 100, 300, 200}, WS_POPUP | WS_VISIBLE));
    menu.appendMenu(MF_OWNERDRAW, kFirst, "一");
    menu.appendMenu(MF_OWNERDRAW, kSecond, "二");
  }
  void TearDown() override { owner.destroy(); }

  // Tracks the menu; once it shows, a key with text is typed into it.
  std::uint32_t trackTyping(const QString& text, std::uint32_t flags = TPM_RETURNCMD | TPM_NONOTIFY) {
    QTimer::singleShot(50, [text] {
      auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!open) return;
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
      QApplication::sendEvent(open, &press);
      QTimer::singleShot(50, [open] {
        if (QApplication::activePopupWidget() == open) open->close();
      });
    });
    return menu.trackPopupMenu(flags, 300, 300, &owner);
  }

  Owner owner;
  Menu menu;
};

TEST_F(MenuCharTest, ExecuteAnswerChoosesTheItemAtThePosition) {
  owner.answer = LParam((MNC_EXECUTE << 16) | 1);
  EXPECT_EQ(trackTyping("b"), kSecond);
  ASSERT_EQ(owner.menuChars.size(), 1u);
  EXPECT_EQ(loWord(owner.menuChars[0]), std::uint32_t('b'));
  EXPECT_EQ(hiWord(owner.menuChars[0]), MF_POPUP);
  EXPECT_EQ(owner.charMenus, std::vector<Menu*>{&menu});
  // The items were measured and drawn with their menu in the records.
  ASSERT_FALSE(owner.measuredMenus.empty());
  EXPECT_EQ(owner.measuredMenus.front(), &menu);
}

TEST_F(MenuCharTest, IgnoreAndCloseAnswers) {
  owner.answer = 0;
  EXPECT_EQ(trackTyping("z"), 0u);  // nothing chosen (the test closes the menu)
  EXPECT_EQ(owner.menuChars.size(), 1u);
  owner.answer = LParam(MNC_CLOSE << 16);
  EXPECT_EQ(trackTyping("z"), 0u);
  owner.answer = LParam((MNC_EXECUTE << 16) | 7);  // no such position
  EXPECT_EQ(trackTyping("z"), 0u);
}

TEST_F(MenuCharTest, MenusWithoutOwnerDrawnItemsKeepTheirOwnKeys) {
  Menu plain;
  plain.appendMenu(MF_STRING, kFirst, "&A 一");
  owner.answer = LParam((MNC_EXECUTE << 16) | 0);
  QTimer::singleShot(50, [] {
    auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!open) return;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, "q");
    QApplication::sendEvent(open, &press);
    open->close();
  });
  plain.trackPopupMenu(TPM_RETURNCMD, 300, 300, &owner);
  EXPECT_TRUE(owner.menuChars.empty());
}

TEST_F(MenuCharTest, MenuObjectsCanBeTestedForLife) {
  EXPECT_TRUE(isMenu(&menu));
  EXPECT_FALSE(isMenu(nullptr));
  auto made = std::make_unique<Menu>();
  Menu* raw = made.get();
  EXPECT_TRUE(isMenu(raw));
  Menu copy(*made);
  Menu moved(std::move(copy));
  EXPECT_TRUE(isMenu(&copy));
  EXPECT_TRUE(isMenu(&moved));
  made.reset();
  EXPECT_FALSE(isMenu(raw));
  // Sub-menus are objects of their own, alive with their parent.
  Menu sub;
  sub.appendMenu(MF_STRING, kFirst, "一");
  Menu* kept = menu.appendPopup("子", sub);
  EXPECT_TRUE(isMenu(kept));
}

TEST_F(MenuCharTest, NoNotifyLeavesTheStateAndSendsNoInitMessage) {
  Menu m;
  m.appendMenu(MF_STRING, kFirst, "一");  // no handler on the owner's route
  std::uint32_t seen = 0;
  setMenuTrackHook([&](const Menu& shown) {
    seen = shown.getMenuState(kFirst, MF_BYCOMMAND);
    return kFirst;
  });
  EXPECT_EQ(m.trackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, 0, 0, &owner), kFirst);
  EXPECT_EQ(seen & MF_GRAYED, 0u);
  EXPECT_TRUE(owner.initMenus.empty());
  // With notifications the route disables what nobody handles.
  EXPECT_EQ(m.trackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), 0u);
  EXPECT_NE(seen & MF_GRAYED, 0u);
  EXPECT_EQ(owner.initMenus, std::vector<Menu*>{&m});
}

}  // namespace menuchar_test
