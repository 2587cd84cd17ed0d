// Helpers of the frame tests: waiting on the event loop and a scratch folder.
#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <functional>
#include <string>

#include "platform/ui/App.h"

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

// Lets deferred deletions and posted messages run.
inline void settle() {
  for (int i = 0; i < 3; ++i) plat::App::processEvents(0);
}

}  // namespace frametest
