// The end of a frame's command route: the application target's own route, so a document
// manager the application names keeps its file commands enabled and receives them.
#include <gtest/gtest.h>

#include <vector>

#include "FrameTestUtil.h"
#include "platform/controls/CmdTarget.h"
#include "platform/frame/DocManager.h"
#include "platform/frame/FrameIds.h"
#include "platform/frame/MdiFrame.h"

namespace app_route_test {

using namespace plat;

// An application that hands the route on to its document manager.
class RoutingApp : public CmdTarget {
 public:
  DocManager* docs = nullptr;
  std::vector<CmdTarget*> commandRoute() override {
    std::vector<CmdTarget*> route{this};
    if (docs) route.push_back(docs);
    return route;
  }
};

TEST(AppRoute, TheDocumentManagerOfTheApplicationsRouteKeepsItsCommandsEnabled) {
  MdiFrame frame;
  ASSERT_TRUE(frame.createMain("route", Rect{0, 0, 400, 300}));
  DocManager docs;
  RoutingApp app;
  FrameWindow::setAppTarget(&app);
  struct Case {
    std::uint32_t id;
    bool withManager, enabled;
  };
  for (const Case c : {Case{ID_FILE_NEW, false, false}, Case{ID_FILE_NEW, true, true},
                       Case{ID_FILE_OPEN, true, true}, Case{ID_FILE_MRU_FILE1, true, true},
                       Case{ID_FILE_SAVE, true, false}}) {
    app.docs = c.withManager ? &docs : nullptr;
    CmdUi ui(c.id);
    EXPECT_TRUE(frame.routeUpdate(ui)) << c.id;
    EXPECT_EQ(ui.enabled(), c.enabled) << c.id << " " << c.withManager;
  }
  // The command itself arrives: a new document of no template opens nothing, but is taken.
  app.docs = &docs;
  EXPECT_TRUE(frame.routeCommand(ID_FILE_NEW));
  app.docs = nullptr;
  EXPECT_FALSE(frame.routeCommand(ID_FILE_NEW));
  FrameWindow::setAppTarget(nullptr);
  frame.destroy();
}

}  // namespace app_route_test
