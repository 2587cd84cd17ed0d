// Small helpers shared by the window-layer tests.
#pragma once

#include <QApplication>
#include <QWidget>

#include <chrono>
#include <functional>
#include <string>

#include "platform/ui/App.h"

namespace uitest {

// Runs the UI thread's events until pred holds or timeoutMs passes; returns pred().
inline bool waitFor(const std::function<bool()>& pred, int timeoutMs = 3000) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return pred();
    plat::App::processEvents(5);
  }
  return true;
}

// Makes a top-level widget the active window and waits (half a second at most) until it is.
inline void activate(QWidget* top) {
  top->activateWindow();
  QApplication::setActiveWindow(top);
  waitFor([&] { return QApplication::activeWindow() == top; }, 500);
}

// The peer mode of this test program (the two-program IPC test starts itself with it).
int runIpcPeer(int argc, char** argv);
std::string selfPath();

}  // namespace uitest
