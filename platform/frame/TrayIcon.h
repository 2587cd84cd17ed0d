// The tray icon: an icon with a tip in the desktop's notification area, balloons, a menu, and
// mouse events posted to its window as the callback message (wParam the icon id, lParam the
// mouse message).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/paint/Image.h"
#include "platform/ui/Messages.h"

namespace plat {

class Menu;

// Balloon icons.
inline constexpr std::uint32_t NIIF_NONE = 0;
inline constexpr std::uint32_t NIIF_INFO = 1;
inline constexpr std::uint32_t NIIF_WARNING = 2;
inline constexpr std::uint32_t NIIF_ERROR = 3;

class TrayIcon {
 public:
  TrayIcon();
  ~TrayIcon();  // removes the icon
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // Whether the desktop has a notification area (none offscreen).
  static bool isAvailable();

  // Registers the icon; it shows where the desktop has a notification area. False for a
  // window that does not exist or an icon already added.
  bool add(WindowId window, std::uint32_t iconId, MsgId callbackMessage, const Icon& icon, const std::string& tip);
  bool setTip(const std::string& tip);
  bool setIcon(const Icon& icon);
  bool showBalloon(const std::string& title, const std::string& text, std::uint32_t infoFlags = NIIF_INFO,
                   int timeoutMs = 10000);
  // The menu of a right click (chosen items go to the window as WM_COMMAND); empty: none.
  void setMenu(const Menu& menu);
  bool remove();

  bool isAdded() const;
  bool isShown() const;  // on the desktop now
  const std::string& tip() const;
  std::uint32_t iconId() const;
  // The last balloon shown: title and text.
  std::string lastBalloon() const;

  // Tells the window what the mouse did on the icon (WM_LBUTTONDOWN, WM_RBUTTONUP, ...).
  void notify(MsgId mouseMessage);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace plat
