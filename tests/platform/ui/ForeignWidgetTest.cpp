// A widget another module made and owns, shown in a child window: it fills the host, follows
// its size, and outlives the host.
#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>

#include <memory>

#include "platform/ui/Window.h"
#include "UiTestUtil.h"

namespace foreignwidget_local {

struct Hosts {
  plat::Window top;
  plat::Window host;
  bool create() {
    plat::CreateParams p;
    p.style = plat::WS_POPUP | plat::WS_VISIBLE;
    p.rect = {0, 0, 300, 200};
    return top.create(p) && host.createChild(top, {10, 20, 110, 80}, 7);
  }
};

}  // namespace foreignwidget_local

using foreignwidget_local::Hosts;

TEST(ForeignWidget, FillsTheHostAndFollowsItsSize) {
  Hosts h;
  ASSERT_TRUE(h.create());
  auto widget = std::make_unique<QWidget>();
  ASSERT_TRUE(plat::hostForeignWidget(h.host, widget.get()));
  EXPECT_EQ(plat::hostedForeignWidget(h.host), widget.get());
  EXPECT_EQ(widget->parentWidget(), h.host.widget());
  EXPECT_EQ(widget->geometry(), QRect(0, 0, 100, 60));
  h.host.moveWindow({0, 0, 250, 150}, true);
  EXPECT_TRUE(uitest::waitFor([&] { return widget->geometry() == QRect(0, 0, 250, 150); }));
  // One widget per host.
  QWidget second;
  EXPECT_FALSE(plat::hostForeignWidget(h.host, &second));
  EXPECT_FALSE(plat::hostForeignWidget(h.host, nullptr));

  plat::releaseForeignWidget(h.host);
  EXPECT_EQ(widget->parentWidget(), nullptr);
  EXPECT_FALSE(widget->isVisible());
  EXPECT_EQ(plat::hostedForeignWidget(h.host), nullptr);
  plat::releaseForeignWidget(h.host);  // nothing hosted: harmless
}

TEST(ForeignWidget, OutlivesItsHostAndMayGoFirst) {
  QPointer<QWidget> survivor;
  {
    Hosts h;
    ASSERT_TRUE(h.create());
    survivor = new QWidget;
    ASSERT_TRUE(plat::hostForeignWidget(h.host, survivor));
    h.host.destroy();
  }
  ASSERT_FALSE(survivor.isNull());
  EXPECT_EQ(survivor->parentWidget(), nullptr);
  delete survivor.data();

  Hosts h;
  ASSERT_TRUE(h.create());
  auto* early = new QWidget;
  ASSERT_TRUE(plat::hostForeignWidget(h.host, early));
  delete early;  // its maker deletes it while it is shown
  EXPECT_EQ(plat::hostedForeignWidget(h.host), nullptr);
  h.host.moveWindow({0, 0, 50, 50}, true);
  plat::App::processEvents(10);
  // Another widget may come in its place.
  QWidget next;
  EXPECT_TRUE(plat::hostForeignWidget(h.host, &next));
  plat::releaseForeignWidget(h.host);
}
