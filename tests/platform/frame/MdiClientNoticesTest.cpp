// The MDI client's notices of children created, activated and destroyed, and its border.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <string>
#include <vector>

#include "FrameTestUtil.h"
#include "platform/frame/MdiChild.h"
#include "platform/frame/MdiClient.h"
#include "platform/frame/MdiFrame.h"
#include "platform/paint/Color.h"
#include "platform/ui/TestSupport.h"

namespace mdiclientnoticestest_local {

class Recorder : public plat::MdiClientListener {
 public:
  void mdiCreated(plat::MdiChild* c) override { log.push_back("create " + c->text()); }
  void mdiActivated(plat::MdiChild* c) override { log.push_back("activate " + c->text()); }
  void mdiDestroyed(plat::MdiChild* c) override { log.push_back("destroy " + c->text()); }
  std::vector<std::string> log;
};

TEST(MdiClientNotices, CreateActivateAndDestroyReachTheListenerInOrder) {
  plat::MdiFrame main;
  ASSERT_TRUE(main.createMain("main", plat::Rect{0, 0, 600, 400}));
  Recorder rec;
  main.mdiClient()->setListener(&rec);
  plat::MdiChild* a = main.createChildFrame("", "A");
  plat::MdiChild* b = main.createChildFrame("", "B");
  ASSERT_TRUE(a && b);
  main.mdiActivate(a);
  main.mdiActivate(a);  // already active: no notice
  rec.log.erase(std::remove_if(rec.log.begin(), rec.log.end(),
                               [](const std::string& s) { return s == "activate B"; }),
                rec.log.end());
  a->destroy();
  frametest::settle();
  // The destroyed child is told before the next one comes up.
  EXPECT_EQ(rec.log, (std::vector<std::string>{"create A", "create B", "activate A", "destroy A", "activate B"}));
  main.mdiClient()->setListener(nullptr);
  b->destroy();
  frametest::settle();
  EXPECT_EQ(rec.log.size(), 5u);  // no listener, no notice
  main.destroy();
}

TEST(MdiClientNotices, TheBorderPaintsTheOuterLineAndTheInnerOneInsideIt) {
  plat::MdiFrame main;
  ASSERT_TRUE(main.createMain("main", plat::Rect{0, 0, 600, 400}));
  plat::MdiClient* client = main.mdiClient();
  client->setBorderColors(plat::rgb(212, 208, 200), plat::rgb(128, 0, 0));
  frametest::settle();
  const QImage img = plat::test::renderWindow(*client);
  ASSERT_GT(img.width(), 10);
  auto at = [&](int x, int y) { return img.pixelColor(x, y); };
  EXPECT_EQ(at(0, 0), QColor(212, 208, 200));
  EXPECT_EQ(at(img.width() - 1, img.height() - 1), QColor(212, 208, 200));
  EXPECT_EQ(at(1, 1), QColor(128, 0, 0));
  EXPECT_EQ(at(img.width() - 2, 5), QColor(128, 0, 0));
  EXPECT_NE(at(5, 5), QColor(128, 0, 0));
  client->setBorderColors(plat::kNoColor, plat::kNoColor);
  frametest::settle();
  EXPECT_NE(plat::test::renderWindow(*client).pixelColor(0, 0), QColor(212, 208, 200));
  main.destroy();
}

}  // namespace mdiclientnoticestest_local
