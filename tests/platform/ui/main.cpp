// The window-layer tests run on one App created offscreen; "--ipc-peer" runs the peer program
// of the two-program test instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/ui/App.h"
#include "UiTestUtil.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (argc > 1 && std::strcmp(argv[1], "--ipc-peer") == 0) return uitest::runIpcPeer(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  plat::App app(argc, argv);
  return RUN_ALL_TESTS();
}
