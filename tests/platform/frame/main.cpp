// The frame-layer tests run on one App created offscreen; the browser engine needs its flags
// and shared GL contexts before the application object exists.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ui/App.h"
#include "platform/web/Browser.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu", 1);
  setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
  ::testing::InitGoogleTest(&argc, argv);
  plat::Browser::initBeforeApp({"app"});
  plat::App app(argc, argv);
  return RUN_ALL_TESTS();
}
