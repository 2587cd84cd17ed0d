// Another program's top-level window shown inside one of ours: embedded by its X11 window id
// and given back to the desktop on release.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace plat {

class Window;

class ForeignWindow {
 public:
  ForeignWindow();
  ~ForeignWindow();  // releases the window
  ForeignWindow(const ForeignWindow&) = delete;
  ForeignWindow& operator=(const ForeignWindow&) = delete;

  // Whether the display can hold other programs' windows (X11); why says what is missing.
  static bool available(std::string* why = nullptr);
  // The native id of one of our windows, for another program to embed (0 where there is none).
  static std::uint64_t nativeId(Window& w);

  // Puts the window with that id into host's client area, following its size. False (with why)
  // where the display can't, for an id of no window, or when something is embedded already.
  bool embed(std::uint64_t nativeId, Window& host, std::string* why = nullptr);
  // The window becomes a top-level window of the desktop again.
  void release();
  bool isEmbedded() const;
  // Shows or hides the embedded window with its holder (a native window inside a hidden one
  // may stay on the screen where the holder was).
  void setShown(bool shown);
  std::uint64_t embeddedId() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace plat

// --- other programs' top-level windows on the display ---
#include <vector>

#include "platform/paint/Geometry.h"

namespace plat {

struct NativeTopWindow {
  std::uint64_t id = 0;  // the X11 window id, for ForeignWindow::embed
  std::string title;     // UTF-8
};

// The shown top-level windows of a process (by the _NET_WM_PID the programs set), titled ones
// first; empty where the display is not X11 or for pid <= 0.
std::vector<NativeTopWindow> nativeTopWindowsOf(std::int64_t pid);

// Brings the first titled shown top-level window of another process to the front (stacked on
// top, and asked of the window manager as the active window). False, with why, where the
// display is not X11 or the process shows no such window.
bool raiseTopWindowOf(std::int64_t pid, std::string* why = nullptr);
// The same, and that window takes the keyboard: with a window manager through the active-window
// request, without one the input focus is set on it here.
bool focusTopWindowOf(std::int64_t pid, std::string* why = nullptr);

}  // namespace plat
