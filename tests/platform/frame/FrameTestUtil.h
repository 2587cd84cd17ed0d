// Helpers of the frame tests: waiting on the event loop and a scratch folder.
#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <functional>
#include <string>

#include "platform/ui/App.h"
#include "platform/ui/Window.h"
#include "platform/web/Browser.h"

namespace frametest {

// Runs the loop until pred holds or ms pass; the last value of pred.
inline bool waitUntil(const std::function<bool()>& pred, int ms = 5000) {
  QElapsedTimer t;
  t.start();
  while (!pred()) {
    if (t.elapsed() > ms) return pred();
    plat::App::processEvents(10);
  }
  return true;
}

// Whether the browser engine runs here (it may not on a machine without what it needs); the
// first call finds out.
inline bool engineWorks() {
  static int state = -1;
  if (state >= 0) return state == 1;
  plat::Window host;
  host.create(plat::CreateParams{"", "", plat::WS_VISIBLE, 0, plat::Rect{0, 0, 200, 100}});
  plat::Browser b;
  b.createBrowser(host, host.clientRect());
  b.loadHtml("<html><body>x</body></html>");
  std::string r;
  state = b.waitForDocument(15000) && b.runScriptAndWait("1+1", &r, 10000) && r == "2" ? 1 : 0;
  return state == 1;
}

// Lets deferred deletions and posted messages run.
inline void settle() {
  for (int i = 0; i < 3; ++i) plat::App::processEvents(0);
}

}  // namespace frametest
