// The rich edit laid out line by line (source editors) answers as the rich one does, and drops
// from outside the edit are refused when asked.
#include <gtest/gtest.h>

#include "ControlsTestUtil.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/RichEdit.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>

namespace RichEditSourceTest_local {

using namespace plat;

constexpr std::uint32_t kSourceStyle = WS_VISIBLE | ES_MULTILINE | ES_AUTOHSCROLL | WS_HSCROLL;

class RichEditSourceTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.make(300, 200));
    edit.setSourceLayout(GetParam());
    ASSERT_TRUE(edit.create(kSourceStyle, Rect{0, 0, 280, 150}, host, 63));
    edit.setEventMask(ENM_CHANGE | ENM_PROTECTED);
    host.onNotifyFn = [this](NotifyHeader* h) -> LParam {
      if (h->code == EN_PROTECTED) ++notices;
      return 0;
    };
  }
  // A drop of text from no window of this edit at a client point.
  void DropFromOutside(const std::string& text, Point at) {
    auto* area = qobject_cast<QAbstractScrollArea*>(edit.widget());
    ASSERT_NE(area, nullptr);
    QMimeData data;
    data.setText(QString::fromStdString(text));
    const QPointF p(at.x, at.y);
    QDragEnterEvent enter(p.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area->viewport(), &enter);
    QDragMoveEvent move(p.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area->viewport(), &move);
    QDropEvent drop(p, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area->viewport(), &drop);
  }
  ctltest::Host host;
  RichEdit edit;
  int notices = 0;
};

TEST_P(RichEditSourceTest, LinesFormatsPointsAndEditsAnswerAlike) {
  edit.setText("中文 MA(C,5)\nsecond\n");
  EXPECT_EQ(edit.lineCount(), 3);
  EXPECT_EQ(edit.lineIndex(1), 11);
  EXPECT_EQ(edit.lineLength(12), 6);
  EXPECT_EQ(edit.lineFromChar(11), 1);
  EXPECT_EQ(edit.lineText(1), "second");
  EXPECT_EQ(edit.textRange(3, 5), "MA");

  CharFormat blue;
  blue.mask = CFM_COLOR | CFM_BOLD;
  blue.color = rgb(0, 0, 255);
  ASSERT_TRUE(edit.setRangeCharFormat(3, 5, blue));
  EXPECT_TRUE(edit.rangeHasFormat(3, 5, rgb(0, 0, 255), false));
  EXPECT_FALSE(edit.rangeHasFormat(2, 5, rgb(0, 0, 255), false));
  EXPECT_EQ(edit.colorAt(3), rgb(0, 0, 255));

  // A point and its character meet; the second line lies below the first.
  const Point at = edit.posFromChar(13);
  EXPECT_GT(at.y, edit.posFromChar(3).y);
  EXPECT_EQ(edit.charFromPos(Point{at.x + 1, at.y + 2}), 13);

  edit.setSel(11, 17);
  EXPECT_EQ(edit.selectedText(), "second");
  const int before = notices;
  edit.replaceSel("2nd");
  EXPECT_EQ(notices, before + 1);
  EXPECT_EQ(edit.text(), "中文 MA(C,5)\n2nd\n");
  edit.replaceAll("x");
  ASSERT_TRUE(edit.canUndo());
  edit.undo();
  EXPECT_EQ(edit.text(), "中文 MA(C,5)\n2nd\n");
}

TEST_P(RichEditSourceTest, DropsFromOutsideAreRefusedOnlyWhenAsked) {
  edit.setText("abc");
  const Point end = edit.posFromChar(3);
  DropFromOutside("X", Point{end.x + 2, end.y + 2});
  EXPECT_EQ(edit.text(), "abcX");  // taken by default

  edit.refuseOutsideDrops(true);
  edit.setText("abc");
  DropFromOutside("X", Point{end.x + 2, end.y + 2});
  EXPECT_EQ(edit.text(), "abc");
  // Typing and pasting are not drops.
  edit.setSel(3, 3);
  edit.replaceSel("d");
  EXPECT_EQ(edit.text(), "abcd");
}

INSTANTIATE_TEST_SUITE_P(Layouts, RichEditSourceTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Source" : "Rich"; });

}  // namespace RichEditSourceTest_local
