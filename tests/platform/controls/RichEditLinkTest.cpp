// Rich edit links: detection in the text, EN_LINK with the link's range on a press or release,
// the parent's answer deciding whether the edit sees the click.
#include <gtest/gtest.h>

#include "ControlsTestUtil.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/RichEdit.h"
#include "platform/ui/TestSupport.h"

using namespace plat;

namespace {

class RichEditLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.make(500, 300));
    host.onNotifyFn = [this](NotifyHeader* h) -> LParam {
      if (h->code != EN_LINK) return 0;
      links.push_back(*reinterpret_cast<EnLink*>(h));
      return answer;
    };
    ASSERT_TRUE(edit.create(WS_VISIBLE | WS_VSCROLL, Rect{0, 0, 480, 200}, host, 60));
    test::resetInjectedState();
  }
  void TearDown() override {
    edit.destroy();
    host.destroy();
  }
  // A point inside character ch.
  Point inside(int ch) {
    const Point a = edit.posFromChar(ch);
    const Point b = edit.posFromChar(ch + 1);
    return {(a.x + b.x) / 2, a.y + 4};
  }
  ctltest::Host host;
  RichEdit edit;
  std::vector<EnLink> links;
  LParam answer = 1;
};

TEST_F(RichEditLinkTest, DetectsWebMailAndFileAddresses) {
  struct Case {
    const char* text;
    std::vector<CharRange> ranges;
  };
  const std::vector<Case> cases = {
      {"无链接的文字", {}},
      {"看 https://example.com/a?b=1 吧", {{2, 27}}},
      {"http://a.cn\nwww.b.cn x", {{0, 11}, {12, 20}}},
      {"<file:/etc/hosts> mailto:x@y.cn", {{1, 16}, {18, 31}}},
      {"HTTPS://UP.CN", {{0, 13}}},
  };
  for (const Case& c : cases) {
    edit.setText(c.text);
    EXPECT_EQ(edit.linkRanges(), c.ranges) << c.text;
  }
}

TEST_F(RichEditLinkTest, APressOnALinkTellsTheParentItsRange) {
  edit.setText("行情 https://example.com/news 与 file:/etc/hosts 完");
  EXPECT_TRUE(edit.linkRanges().size() == 2);
  edit.setAutoUrlDetect(true);
  App::processEvents(10);
  // A click beside the links sends nothing.
  ASSERT_TRUE(test::injectMouse(edit, WM_LBUTTONDOWN, inside(0)));
  ASSERT_TRUE(test::injectMouse(edit, WM_LBUTTONUP, inside(0)));
  EXPECT_TRUE(links.empty());

  ASSERT_TRUE(test::injectMouse(edit, WM_LBUTTONDOWN, inside(8)));
  ASSERT_TRUE(test::injectMouse(edit, WM_LBUTTONUP, inside(8)));
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[0].msg, WM_LBUTTONDOWN);
  EXPECT_EQ(links[1].msg, WM_LBUTTONUP);
  EXPECT_EQ(links[0].chrg, (CharRange{3, 27}));
  EXPECT_EQ(links[0].hdr.idFrom, 60u);
  EXPECT_EQ(links[0].hdr.from, edit.id());
  // The answer 1 kept the click from the edit: the caret did not move into the link.
  int s = -1, e = -1;
  edit.getSel(&s, &e);
  EXPECT_FALSE(s > 3 && s < 27);

  links.clear();
  ASSERT_TRUE(test::injectMouse(edit, WM_LBUTTONDOWN, inside(34)));
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].chrg, (CharRange{30, 45}));

  // Off again: no notifications.
  links.clear();
  edit.setAutoUrlDetect(false);
  ASSERT_TRUE(test::injectMouse(edit, WM_LBUTTONDOWN, inside(8)));
  EXPECT_TRUE(links.empty());
}

TEST_F(RichEditLinkTest, CharactersAndPointsMeet) {
  edit.setText("abcdef");
  EXPECT_EQ(edit.charFromPos(inside(2)), 2);
  EXPECT_EQ(edit.charFromPos(inside(5)), 5);
  EXPECT_LT(edit.posFromChar(1).x, edit.posFromChar(4).x);
  edit.setText("");
  EXPECT_EQ(edit.charFromPos(Point{5, 5}), -1);
  edit.setText("xyz");
  edit.setSel(0, 2);
  edit.hideSelection(true);
  edit.hideSelection(false);
  edit.scrollCaret();
  EXPECT_EQ(edit.send(EM_HIDESELECTION, 1, 0), 0);
  EXPECT_EQ(edit.send(EM_SCROLLCARET), 1);
  EXPECT_EQ(edit.selectedText(), "xy");  // hiding the highlight keeps the selection
  edit.send(EM_HIDESELECTION, 0, 0);
}

}  // namespace

// The formatting rectangle's inset moves the text in from the left and top, and a new text
// keeps it.
TEST(RichEditInsetTest, TheTextStartsAtTheInsetAndKeepsItForNewText) {
  ctltest::Host host;
  ASSERT_TRUE(host.make(400, 200));
  RichEdit plain, inset;
  ASSERT_TRUE(plain.create(WS_VISIBLE, Rect{0, 0, 300, 80}, host, 61));
  ASSERT_TRUE(inset.create(WS_VISIBLE, Rect{0, 90, 300, 170}, host, 62));
  plain.setText("abc");
  inset.setTextInset(10, 5);
  inset.setText("abc");
  const Point a = plain.posFromChar(0), b = inset.posFromChar(0);
  EXPECT_GE(b.x, 10);
  EXPECT_GE(b.y, 5);
  EXPECT_GT(b.x, a.x);
  inset.setText("new text");
  EXPECT_EQ(inset.posFromChar(0).x, b.x);
  EXPECT_EQ(inset.posFromChar(0).y, b.y);
  inset.destroy();
  plain.destroy();
  host.destroy();
}
